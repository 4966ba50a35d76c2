// Dialogs in the headless backend: the modal loop runs the test's hook or the scripted actions,
// then Esc, then ends the dialog, so no run waits for a player.
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/Cp932.h"
#include "platform/Dialog.h"
#include "platform/DialogInput.h"
#include "platform/Window.h"
#include "platform/backend/headless/HeadlessDialogs.h"
#include "platform/core/DialogData.h"
#include "platform/core/DialogScript.h"
#include "platform/core/Queue.h"
#include "platform/core/WindowData.h"

namespace nuv::backend::headless_dialogs {
namespace {

// What the dialog side keeps between calls: hooks still to be run, the records that tests read
// back, and the file that lines are appended to.
struct State {
    std::deque<std::function<void(HWND)>> hooks;
    std::vector<headless::DialogRecord> dialogs;
    std::vector<headless::AboutRecord> abouts;
    std::string recordPath;
};

State& S() {
    static State s;
    return s;
}

void Record(const std::string& line) {
    if (S().recordPath.empty()) return;
    std::ofstream out(S().recordPath, std::ios::app | std::ios::binary);
    out << line << '\n';
}

// A dialog that no longer exists counts as ended, so the modal loop also stops when a hook
// destroys it.
bool Ended(HWND dialog) {
    core::DialogData* d = core::FindDialog(dialog);
    return !d || d->ended;
}

}  // namespace

void Reset() {
    core::script::Reset();
    // Copied out first, because assigning a fresh State clears it. Recording thus goes on in the
    // same file after a reset.
    std::string path = S().recordPath;
    S() = State{};
    S().recordPath = path;
}

void SetRecordPath(const std::string& path) { S().recordPath = path; }

// Each pass does one thing, in this order: a hook, a scripted action, one Esc, and finally a
// forced IDCANCEL. Messages are pumped after each, so that its effects are seen before the dialog
// is tested again.
void RunModal(HWND dialog) {
    const WORD id = dialog::ResourceOf(dialog);
    bool escaped = false;
    core::PumpModal();
    while (!Ended(dialog)) {
        if (!S().hooks.empty()) {
            // Taken off the queue before it runs, so a hook that opens another dialog leaves the
            // next hook to that one and is not run twice.
            auto hook = std::move(S().hooks.front());
            S().hooks.pop_front();
            hook(dialog);
        } else if (core::script::HasLine(id)) {
            core::script::PerformNext(dialog);
        } else if (!escaped) {
            escaped = true;
            // Esc goes to the control with the focus, as a real key would, or to the dialog if
            // nothing has it.
            dialog::Key(GetFocus() ? GetFocus() : dialog, VK_ESCAPE);
        } else {
            std::fprintf(stderr, "headless: dialog %u stays open; ended with IDCANCEL\n", id);
            EndDialog(dialog, IDCANCEL);
        }
        core::PumpModal();
    }
}

void Ended(const DialogResource& resource, HWND dialog, intptr_t result) {
    char caption[256];
    GetWindowTextA(dialog, caption, sizeof caption);
    S().dialogs.push_back({resource.id, caption, result});
    Record("dialog\t" + std::to_string(resource.id) + "\t" + Cp932ToUtf8(caption) + "\t" + std::to_string(result));
}

// Returns false and leaves the colour alone if no answer is given.
bool ChooseColour(COLORREF* colour) {
    std::optional<COLORREF> answer;
    core::script::TakeColour(&answer);
    core::PumpModal();
    char text[16] = "cancel";
    // A COLORREF holds red in its low byte, so red and blue change places for the usual RRGGBB
    // form: RGB(255, 128, 0) is 0x0080FF and is written as FF8000.
    if (answer) std::snprintf(text, sizeof text, "%06X", (*answer & 0xFF) << 16 | (*answer & 0xFF00) | (*answer >> 16 & 0xFF));
    Record(std::string("color\t") + text);
    if (!answer) return false;
    *colour = *answer;
    return true;
}

void About(HWND owner, const std::string& title, const std::string& other, HICON icon) {
    core::script::TakeAbout();  // it closes at once in any case
    core::PumpModal();
    S().abouts.push_back({owner, title, other, icon});
    Record("about\t" + Cp932ToUtf8(title) + "\t" + Cp932ToUtf8(other));
}

}  // namespace nuv::backend::headless_dialogs

namespace nuv::headless {

namespace hd = backend::headless_dialogs;

void OnDialog(std::function<void(HWND dialog)> hook) { hd::S().hooks.push_back(std::move(hook)); }
bool AddDialogLine(WORD resource, const std::string& action) {
    // Builds the text of a script line without its leading word, so tests and script files share
    // one parser.
    return core::script::AddDialogLine(std::to_string(resource) + " " + action);
}
const std::vector<DialogRecord>& Dialogs() { return hd::S().dialogs; }
void QueueColour(COLORREF colour) { core::script::QueueColour(colour); }
// An empty optional stands for a chooser closed without a choice.
void QueueColourCancel() { core::script::QueueColour(std::nullopt); }
const std::vector<AboutRecord>& AboutBoxes() { return hd::S().abouts; }

}  // namespace nuv::headless
