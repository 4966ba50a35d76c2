// Scripted dialog actions, colour answers and About boxes closed.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Cp932.h"
#include "platform/Dialog.h"
#include "platform/DialogInput.h"
#include "platform/Window.h"
#include "platform/core/DialogScript.h"

namespace nuv::core::script {
namespace {

// Keeps queues of scripted answers and hands them out first in, first out. Lines are checked for
// their outer form when they are added, but a dialog action stays text until PerformNext takes it
// and Perform parses it against the open dialog. An action that cannot be carried out is reported
// on stderr and the script goes on. All functions share the one State behind S().
struct State {
    // A resource keeps its entry after its last line is taken, so readers test for an empty queue
    // as well as a missing key.
    std::map<WORD, std::deque<std::string>> lines;
    // An empty optional is a scripted cancel, which is different from having no answer queued.
    std::deque<std::optional<COLORREF>> colours;
    int abouts = 0;  // About boxes to be closed with OK once drawn
};

State& S() {
    // Built on first use, so lines can be queued even during static initialisation elsewhere.
    static State s;
    return s;
}

// "id" or "page/id".
HWND ControlRef(HWND dialog, const std::string& ref) {
    int page = 0, id = 0;
    // The two-number form must be tried first, since "%d" alone would read "5/12" as control 5.
    if (std::sscanf(ref.c_str(), "%d/%d", &page, &id) == 2) return dialog::Control(dialog, id, static_cast<WORD>(page));
    // Id 0 names the dialog itself, which suits "key" when no control is meant.
    if (std::sscanf(ref.c_str(), "%d", &id) == 1) return id == 0 ? dialog : GetDlgItem(dialog, id);
    return nullptr;
}

// Tested when a line is queued, so a misspelt verb is refused at once and not when its dialog
// opens.
bool Known(const std::string& verb) {
    static const char* const verbs[] = {"click", "check", "type", "select", "rowcheck", "dblclick",
                                        "key", "tab", "track", "pick", "close"};
    for (const char* v : verbs)
        if (verb == v) return true;
    return false;
}

// Runs one scripted action; a line on stderr when it cannot act.
void Perform(HWND dialog, const std::string& line) {
    std::istringstream s(line);
    std::string verb, ref;
    s >> verb;
    // Takes no control reference, and its result is not reported.
    if (verb == "close") {
        dialog::CloseBox(dialog);
        return;
    }
    s >> ref;
    HWND c = ControlRef(dialog, ref);
    bool done = false;
    if (verb == "click") {
        done = dialog::Click(c);
    } else if (verb == "check") {
        int want = 0;
        s >> want;
        // Clicks only when the state differs from the wanted one. "check 12 1" on a ticked box
        // sends no BN_CLICKED and still counts as done.
        done = IsWindow(c) && (static_cast<int>(SendMessageA(c, BM_GETCHECK, 0, 0)) == want || dialog::Click(c));
    } else if (verb == "type") {
        std::string text;
        std::getline(s, text);
        // Only the separating space goes; further leading spaces belong to the text, so two spaces
        // before "ab" type " ab".
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        done = dialog::Type(c, Utf8ToCp932(text));
    } else if (verb == "select") {
        std::string list;
        s >> list;
        std::vector<int> rows;
        std::istringstream parts(list);
        // "0,2,3" selects three rows and gives the focus to row 3. Without a list the vector stays
        // empty, which clears the selection.
        for (std::string part; std::getline(parts, part, ',');) rows.push_back(std::atoi(part.c_str()));
        done = dialog::SelectRows(c, rows);
    } else {
        int value = 0;
        s >> value;
        if (verb == "rowcheck") done = dialog::ClickRowCheck(c, value);
        if (verb == "dblclick") done = dialog::DoubleClickRow(c, value);
        if (verb == "key") done = dialog::Key(c, static_cast<WPARAM>(value));
        if (verb == "tab") done = dialog::SelectTab(c, value);
        if (verb == "track") done = dialog::MoveTrackbar(c, value);
        if (verb == "pick") done = dialog::PickItem(c, value);
    }
    if (!done) std::fprintf(stderr, "headless: dialog %u: \"%s\" did nothing\n", dialog::ResourceOf(dialog), line.c_str());
}

}  // namespace

bool AddDialogLine(const std::string& rest) {
    std::istringstream s(rest);
    unsigned id = 0;
    std::string verb;
    // The id becomes a WORD key, so a value above 0xFFFF would be cut down to some other dialog's
    // id.
    if (!(s >> id >> verb) || id == 0 || id > 0xFFFF || !Known(verb)) return false;
    std::string action;
    std::getline(s, action);
    // The rest keeps its leading space, so "101 click 5" is stored under 101 as "click 5".
    S().lines[static_cast<WORD>(id)].push_back(verb + action);
    return true;
}

bool AddColourLine(const std::string& rest) {
    std::istringstream s(rest);
    std::string value;
    if (!(s >> value)) return false;
    if (value == "cancel") {
        S().colours.push_back(std::nullopt);
        return true;
    }
    unsigned rgb = 0;
    // The length is tested because "%6x" would also accept fewer digits. "FF8000" gives red 255,
    // green 128 and blue 0.
    if (value.size() != 6 || std::sscanf(value.c_str(), "%6x", &rgb) != 1) return false;
    S().colours.push_back(RGB(static_cast<BYTE>(rgb >> 16), static_cast<BYTE>(rgb >> 8), static_cast<BYTE>(rgb)));
    return true;
}


void QueueColour(std::optional<COLORREF> colour) { S().colours.push_back(colour); }

// True with an empty optional means cancel; false leaves the answer untouched.
bool TakeColour(std::optional<COLORREF>* answer) {
    if (S().colours.empty()) return false;
    *answer = S().colours.front();
    S().colours.pop_front();
    return true;
}

bool AddAboutLine(const std::string& rest) {
    std::istringstream s(rest);
    std::string answer;
    if (!(s >> answer) || answer != "ok") return false;
    ++S().abouts;
    return true;
}

bool TakeAbout() {
    if (S().abouts == 0) return false;
    --S().abouts;
    return true;
}

bool HasLine(WORD resource) {
    // find, unlike operator[], adds no empty entry for a resource that is merely asked about.
    auto it = S().lines.find(resource);
    return it != S().lines.end() && !it->second.empty();
}

void PerformNext(HWND dialog) {
    auto it = S().lines.find(dialog::ResourceOf(dialog));
    if (it == S().lines.end() || it->second.empty()) return;
    std::string line = it->second.front();
    // Removed before it runs: the action may open another dialog whose modal loop comes back here,
    // and the same line must not run twice. A line that fails is used up too.
    it->second.pop_front();
    Perform(dialog, line);
}

// Stops at the first line it cannot read; the lines before it stay queued. Blank lines and those
// starting with '#' are skipped but still counted, so the reported number matches the file.
bool LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "dialog script: cannot open %s\n", path.c_str());
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream s(line);
        std::string first, rest;
        if (!(s >> first) || first[0] == '#') continue;
        std::getline(s, rest);
        bool ok = first == "dialog"  ? AddDialogLine(rest)
                  : first == "color" ? AddColourLine(rest)
                  : first == "about" ? AddAboutLine(rest)
                                     : false;
        if (!ok) {
            std::fprintf(stderr, "dialog script %s:%d: cannot read \"%s\"\n", path.c_str(), number, line.c_str());
            return false;
        }
    }
    return true;
}

void Reset() { S() = State{}; }

}  // namespace nuv::core::script
