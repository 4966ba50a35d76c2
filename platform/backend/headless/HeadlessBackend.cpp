// The headless backend: a virtual clock, scripted input and message-box answers.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "platform/Cp932.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/MmTimer.h"
#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/HeadlessDialogs.h"
#include "platform/core/DialogScript.h"
#include "platform/core/MenuData.h"
#include "platform/core/WindowData.h"
#include "platform/ddraw/Faults.h"
#include "platform/mm/MciDevices.h"
#include "platform/mm/MoviePlayback.h"

namespace nuv::core {
// Defined in another part of the program; Reset and SetMinPeriod write it directly, so it is
// shared state and not owned by the backend.
extern UINT g_timerMinPeriod;
}

namespace nuv::backend {
namespace {

// Script times count from here: a script line that begins with 250 is due when the clock reads
// 1000250.
constexpr DWORD kClockStart = 1000000;
// A loop that polls without sleeping (the engine's default message loop) would never see
// virtual time pass; after this many empty polls in a row the clock moves on by 1 ms.
constexpr int kIdlePollsPerMs = 64;

// Gives the button that plain Enter would choose, from the button set and the default-button bits
// of the type. MB_YESNOCANCEL with MB_DEFBUTTON2 gives IDNO; with no default bits it gives IDYES.
// A two-button box marked MB_DEFBUTTON3 matches neither test for its set and falls back to the
// first button.
int DefaultAnswer(UINT type) {
    int second = (type & MB_DEFMASK) == MB_DEFBUTTON2;
    int third = (type & MB_DEFMASK) == MB_DEFBUTTON3;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_ABORTRETRYIGNORE: return third ? IDIGNORE : second ? IDRETRY : IDABORT;
    case MB_YESNOCANCEL: return third ? IDCANCEL : second ? IDNO : IDYES;
    case MB_YESNO: return second ? IDNO : IDYES;
    case MB_RETRYCANCEL: return second ? IDCANCEL : IDRETRY;
    default: return IDOK;
    }
}

// Tells whether a box of this type has the button at all. RunMessageBox uses it so that a scripted
// "yes" cannot be returned from a box that only has OK and Cancel. Types not listed count as
// having OK alone, which agrees with DefaultAnswer.
bool Offers(UINT type, int id) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return id == IDOK || id == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return id == IDABORT || id == IDRETRY || id == IDIGNORE;
    case MB_YESNOCANCEL: return id == IDYES || id == IDNO || id == IDCANCEL;
    case MB_YESNO: return id == IDYES || id == IDNO;
    case MB_RETRYCANCEL: return id == IDRETRY || id == IDCANCEL;
    default: return id == IDOK;
    }
}

// Returns 0 for an unknown name. That works as a failure value because none of the button ids in
// the table is 0. Names must be in lower case, as the lookup is exact.
int AnswerByName(const std::string& s) {
    static const std::map<std::string, int> names = {{"ok", IDOK},       {"cancel", IDCANCEL}, {"yes", IDYES},
                                                     {"no", IDNO},       {"abort", IDABORT},   {"retry", IDRETRY},
                                                     {"ignore", IDIGNORE}};
    auto it = names.find(s);
    return it == names.end() ? 0 : it->second;
}

class HeadlessBackend : public Backend {
public:
    HeadlessBackend() {
        // The record path is handed to the dialog side as well, so message boxes and dialogs
        // append to the same file in the order they happen.
        if (const char* record = std::getenv("NUV_RECORD")) m_recordPath = record;
        headless_dialogs::SetRecordPath(m_recordPath);
        if (const char* input = std::getenv("NUV_INPUT")) {
            // A script that cannot be read ends the process with code 2, so a run does not go on
            // with half of its input.
            if (!LoadScript(input)) std::exit(2);
        }
    }

    const char* Name() const override { return "headless"; }

    DWORD Now() override { return m_now; }

    // Returns without any real waiting: the clock jumps by the whole amount in one step and then
    // the timers due at the new time are run. The clock must move first, because RunDueTimers is
    // given the time to compare with.
    void SleepFor(DWORD ms) override {
        m_idlePolls = 0;
        m_now += ms;
        nuv::mm::RunDueTimers(m_now);
    }

    SIZE Desktop() override { return m_desktop; }

    void Poll() override {
        core::WindowData* w = core::FirstTopLevel();
        // With no window yet the events stay queued. Going on would lose them, since Deliver drops
        // an event that has no window to go to.
        if (!w) return;
        // The signed difference tells past from future even where the 32-bit clock wraps. An event
        // for 1000050 looked at when the clock reads 1000100 gives -50 and is due; one for 1000150
        // gives 50 and ends the loop.
        while (!m_scheduled.empty() && static_cast<int32_t>(m_scheduled.begin()->first - m_now) <= 0) {
            // The event is copied and taken out before it is delivered. If handling it leads back
            // into Poll or clears the schedule, it is neither delivered twice nor read after its
            // entry is gone.
            headless::Event e = m_scheduled.begin()->second;
            m_scheduled.erase(m_scheduled.begin());
            Deliver(e);
        }
    }

    // Does not deliver anything itself: it moves the clock to the first scheduled event, so that
    // the next Poll finds it due. An event already overdue leaves the clock alone, as time must
    // not run backwards here.
    void WaitForEvent() override {
        if (!m_scheduled.empty()) {
            DWORD next = m_scheduled.begin()->first;
            if (static_cast<int32_t>(next - m_now) > 0) m_now = next;
            return;
        }
        // With nothing scheduled no input could ever arrive, so the message loop is told to quit
        // instead of hanging the run.
        std::fprintf(stderr, "headless: waiting for input, but none is scripted; quitting\n");
        PostQuitMessage(0);
    }

    void OnPeek(bool found) override {
        if (found) {
            // A found message breaks the run of empty polls, so the clock creeps only while the
            // program really idles. 640 empty polls in a row add 10 ms.
            m_idlePolls = 0;
        } else if (++m_idlePolls >= kIdlePollsPerMs) {
            m_idlePolls = 0;
            ++m_now;
        }
    }

    // Nothing is shown on a screen, so changes to windows need no work here; presents are counted
    // for the tests that ask.
    void WindowCreated(core::WindowData&) override {}
    void WindowDestroyed(core::WindowData&) override {}
    void WindowShown(core::WindowData&) override {}
    void WindowGeometry(core::WindowData&) override {}
    void WindowMenuChanged(core::WindowData&) override {}
    void WindowToFront(core::WindowData&) override {}
    void WindowPresent(core::WindowData&, const RECT&) override { ++m_presents; }
    void WindowFullScreen(core::WindowData&, bool) override {}

    // Picks the answer, lets pending messages run, and only then stores the box, applies drive
    // changes and writes the record line. The order matters: the number of stored boxes, this one
    // included, selects the drive lines that apply.
    int RunMessageBox(core::WindowData* owner, const std::string& text, const std::string& caption,
                      UINT type) override {
        int answer = DefaultAnswer(type);
        if (!m_answers.empty()) {
            int scripted = m_answers.front();
            // A scripted answer is used up even when the box does not offer it. The default is
            // then returned, and the next box takes the next answer.
            m_answers.pop_front();
            if (Offers(type, scripted)) answer = scripted;
        }
        core::PumpModal();
        m_boxes.push_back({owner ? owner->handle : nullptr, text, caption, type, answer});
        // A disc put in while the box was up: the drive table reads NUV_DRIVES at every call.
        auto drives = m_drivesAfterBox.equal_range(static_cast<int>(m_boxes.size()));
        // The key is the count of boxes so far, starting at 1, so "drive 1 ..." takes effect after
        // the first box. Several lines for the same box are applied in the order they were added.
        for (auto it = drives.first; it != drives.second; ++it) {
            const char* old = std::getenv("NUV_DRIVES");
            // New drives are appended with a semicolon: "D:=a" followed by "E:=b" gives
            // "D:=a;E:=b". An unset or empty variable takes the new entry alone, without a leading
            // separator.
            std::string list = old && *old ? std::string(old) + ";" + it->second : it->second;
            setenv("NUV_DRIVES", list.c_str(), 1);
        }
        if (!m_recordPath.empty()) {
            // Opened for appending and closed again for each box, so lines already written survive
            // if the run ends abruptly later. Binary mode keeps the line ends as they are written.
            std::ofstream out(m_recordPath, std::ios::app | std::ios::binary);
            char typeText[16];
            std::snprintf(typeText, sizeof typeText, "0x%X", type);
            out << "messagebox\t" << Cp932ToUtf8(caption) << '\t' << Cp932ToUtf8(text) << '\t' << typeText << '\t'
                << answer << '\n';
        }
        return answer;
    }

    void RunModalDialog(HWND dialog) override { headless_dialogs::RunModal(dialog); }
    void DialogEnded(HWND dialog, const DialogResource& resource, intptr_t result) override {
        headless_dialogs::Ended(resource, dialog, result);
    }
    // The custom colours are left untouched; only the chosen colour comes from the script.
    bool RunChooseColor(core::WindowData*, COLORREF* colour, COLORREF*) override {
        return headless_dialogs::ChooseColour(colour);
    }
    void RunAbout(core::WindowData* owner, const std::string& title, const std::string& other, HICON icon) override {
        headless_dialogs::About(owner ? owner->handle : nullptr, title, other, icon);
    }

    // Control.
    void Reset() {
        headless_dialogs::Reset();
        m_now = kClockStart;
        core::g_timerMinPeriod = 1;
        m_idlePolls = 0;
        m_scheduled.clear();
        m_answers.clear();
        m_boxes.clear();
        m_drivesAfterBox.clear();
        m_presents = 0;
    }
    int Presents() const { return m_presents; }

    // Writes the first top-level window as an uncompressed 24-bit BMP, built whole in memory.
    // Fails if there is no window or its image cannot be locked.
    bool Capture(const std::string& path) {
        core::WindowData* w = core::FirstTopLevel();
        WindowImage image{};
        if (!w || !LockWindowImage(w->handle, &image)) return false;
        // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes: 15 + 3 =
        // 18, and clearing the low two bits gives 16. The vector starts zeroed, so the padding
        // needs no writing.
        uint32_t rowBytes = (static_cast<uint32_t>(image.width) * 3 + 3) & ~3u;
        uint32_t dataSize = rowBytes * static_cast<uint32_t>(image.height);
        // The pixel data starts after a 14-byte file header and a 40-byte info header, 54 bytes in
        // all. Header fields not set below stay 0.
        std::vector<uint8_t> file(54 + dataSize, 0);
        // BMP numbers are little-endian; writing them byte by byte keeps the file independent of
        // the byte order and struct padding of the host.
        auto put16 = [&](size_t at, uint32_t v) { file[at] = v & 0xFF; file[at + 1] = (v >> 8) & 0xFF; };
        auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF); put16(at + 2, v >> 16); };
        file[0] = 'B';
        file[1] = 'M';
        put32(2, static_cast<uint32_t>(file.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<uint32_t>(image.width));
        put32(22, static_cast<uint32_t>(image.height));
        put16(26, 1);
        put16(28, 24);
        put32(34, dataSize);
        for (int y = 0; y < image.height; ++y) {
            // A positive height in the header means the bottom row comes first, so file row 0 is
            // taken from the last row of the image. The stride is counted in pixels, since it is
            // added to a pointer to 32-bit values.
            const uint32_t* src = image.pixels + static_cast<size_t>(image.height - 1 - y) * image.stride;
            uint8_t* dst = file.data() + 54 + static_cast<size_t>(y) * rowBytes;
            for (int x = 0; x < image.width; ++x) {
                // The file wants blue, green, red. They lie in that order from the low byte of the
                // pixel up, and the top byte is dropped.
                dst[x * 3] = src[x] & 0xFF;
                dst[x * 3 + 1] = (src[x] >> 8) & 0xFF;
                dst[x * 3 + 2] = (src[x] >> 16) & 0xFF;
            }
        }
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        return static_cast<bool>(out);
    }
    // Sets the clock without running timers, and may also move it back; Advance is the call that
    // runs what has become due.
    void SetTime(DWORD ms) { m_now = ms; }
    void Advance(DWORD ms) { SleepFor(ms); }
    void SetMinPeriod(UINT ms) { core::g_timerMinPeriod = ms; }
    // Takes an absolute clock value, unlike the script, whose times ParseLine adds to kClockStart.
    void Schedule(DWORD at, const headless::Event& e) { m_scheduled.emplace(at, e); }
    void QueueAnswer(int id) { m_answers.push_back(id); }
    const std::vector<headless::MessageBoxRecord>& Boxes() const { return m_boxes; }

    // Sends one event at once to the first top-level window, whatever the clock says. Without a
    // window the event is dropped, and that includes activation and captures.
    void Deliver(const headless::Event& e) {
        core::WindowData* w = core::FirstTopLevel();
        if (!w) return;
        HWND h = w->handle;
        using headless::Input;
        switch (e.input) {
        case Input::Move: core::MouseMove(h, e.x, e.y); break;
        case Input::LeftDown: core::MouseButton(h, core::Button::Left, true, e.x, e.y); break;
        case Input::LeftUp: core::MouseButton(h, core::Button::Left, false, e.x, e.y); break;
        case Input::RightDown: core::MouseButton(h, core::Button::Right, true, e.x, e.y); break;
        case Input::RightUp: core::MouseButton(h, core::Button::Right, false, e.x, e.y); break;
        case Input::Wheel: core::MouseWheel(h, e.value, e.x, e.y); break;
        case Input::KeyDown: core::Key(h, static_cast<WPARAM>(e.value), true, e.alt); break;
        case Input::KeyUp: core::Key(h, static_cast<WPARAM>(e.value), false, e.alt); break;
        case Input::Close: core::CloseBox(h); break;
        case Input::Activate: core::SetAppActive(true); break;
        case Input::Deactivate: core::SetAppActive(false); break;
        case Input::Menu: core::ChooseMenuCommand(h, static_cast<UINT>(e.value)); break;
        case Input::Capture:
            if (!Capture(e.path)) std::fprintf(stderr, "headless: cannot write the capture %s\n", e.path.c_str());
            break;
        }
    }

    // Stops at the first line it cannot read and names it. Lines before it have already taken
    // effect and are not undone. Blank and comment lines count in the number, so it matches what
    // an editor shows.
    bool LoadScript(const std::string& path) {
        std::ifstream in(path);
        if (!in) {
            std::fprintf(stderr, "NUV_INPUT: cannot open %s\n", path.c_str());
            return false;
        }
        std::string line;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!ParseLine(line)) {
                std::fprintf(stderr, "NUV_INPUT %s:%d: cannot read \"%s\"\n", path.c_str(), number, line.c_str());
                return false;
            }
        }
        return true;
    }

private:
    // Lines that begin with a word set up drives, dialogs, colours, About boxes or message-box
    // answers; the others begin with a time in milliseconds and schedule an event. Blank lines and
    // those starting with # are accepted and ignored.
    bool ParseLine(const std::string& line) {
        std::istringstream s(line);
        std::string first;
        if (!(s >> first) || first[0] == '#') return true;
        if (first == "drive") {
            int after = 0;
            std::string drive;
            // The shortest drive accepted has four characters, such as "D:=x": a letter, the two
            // separators and at least one character of value. The box number starts at 1.
            if (!(s >> after >> drive) || after < 1 || drive.size() < 4 || drive[1] != ':' || drive[2] != '=')
                return false;
            m_drivesAfterBox.emplace(after, drive);
            return true;
        }
        if (first == "dialog" || first == "color" || first == "about") {
            std::string rest;
            std::getline(s, rest);
            return first == "dialog"  ? core::script::AddDialogLine(rest)
                   : first == "color" ? core::script::AddColourLine(rest)
                                      : core::script::AddAboutLine(rest);
        }
        if (first == "box") {
            std::string name;
            int id = (s >> name) ? AnswerByName(name) : 0;
            if (!id) return false;
            m_answers.push_back(id);
            return true;
        }
        char* end = nullptr;
        unsigned long at = std::strtoul(first.c_str(), &end, 10);
        // The whole word must be a number: for "12x" the parse stops at the x and the line is
        // refused.
        if (!end || *end) return false;
        std::string what;
        if (!(s >> what)) return false;
        headless::Event e{};
        using headless::Input;
        static const std::map<std::string, Input> pointer = {
            {"move", Input::Move},       {"ldown", Input::LeftDown}, {"lup", Input::LeftUp},
            {"rdown", Input::RightDown}, {"rup", Input::RightUp}};
        if (auto it = pointer.find(what); it != pointer.end()) {
            e.input = it->second;
            if (!(s >> e.x >> e.y)) return false;
        } else if (what == "wheel") {
            e.input = Input::Wheel;
            if (!(s >> e.value >> e.x >> e.y)) return false;
        } else if (what == "keydown" || what == "keyup") {
            e.input = what == "keydown" ? Input::KeyDown : Input::KeyUp;
            if (!(s >> e.value)) return false;
            std::string alt;
            // The only word allowed after the key code is "alt"; another one makes the line an
            // error instead of being passed over.
            if (s >> alt) {
                if (alt != "alt") return false;
                e.alt = true;
            }
        } else if (what == "menu") {
            e.input = Input::Menu;
            if (!(s >> e.value)) return false;
        } else if (what == "capture") {
            e.input = Input::Capture;
            // Read as a single word, so the path cannot contain blanks.
            if (!(s >> e.path)) return false;
        } else if (what == "close") {
            e.input = Input::Close;
        } else if (what == "activate") {
            e.input = Input::Activate;
        } else if (what == "deactivate") {
            e.input = Input::Deactivate;
        } else {
            return false;
        }
        Schedule(kClockStart + static_cast<DWORD>(at), e);
        return true;
    }

    // Read by the threads of the platform (timers, movie workers); moved by the user-interface thread.
    std::atomic<DWORD> m_now{kClockStart};
    // Empty polls since the last found message, sleep or clock step; stays below kIdlePollsPerMs.
    int m_idlePolls = 0;
    SIZE m_desktop = ReadDesktop();
    // Ordered by due time; events with the same time keep the order in which they were added.
    std::multimap<DWORD, headless::Event> m_scheduled;
    // Answers for the coming message boxes, taken from the front, one per box.
    std::deque<int> m_answers;
    std::multimap<int, std::string> m_drivesAfterBox;
    std::vector<headless::MessageBoxRecord> m_boxes;
    std::string m_recordPath;
    int m_presents = 0;

    // Accepts a size such as "1280x720". Anything that does not parse, or has a zero or negative
    // side, leaves 1024 by 768.
    static SIZE ReadDesktop() {
        SIZE size{1024, 768};
        if (const char* d = std::getenv("NUV_DESKTOP")) {
            int w = 0, h = 0;
            if (std::sscanf(d, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) size = SIZE{w, h};
        }
        return size;
    }
};

// Does not own the backend: the caller of MakeHeadless holds it. Stays null when another backend
// is in use.
HeadlessBackend* g_headless = nullptr;

// Entry point for the control functions below. Current() is called before the pointer is tested,
// because only MakeHeadless sets it. A test that runs on another backend is stopped here with a
// message instead of going through a null pointer.
HeadlessBackend& H() {
    Current();
    if (!g_headless) {
        std::fprintf(stderr, "headless control used while NUV_PLATFORM is not headless\n");
        std::abort();
    }
    return *g_headless;
}

}  // namespace

std::unique_ptr<Backend> MakeHeadless() {
    auto b = std::make_unique<HeadlessBackend>();
    g_headless = b.get();
    return b;
}

}  // namespace nuv::backend

namespace nuv::headless {

using backend::H;

bool Active() {
    backend::Current();
    return backend::HeadlessChosen();
}

void Reset() {
    // Called first for its check alone, so that nothing is reset when the backend is not the
    // headless one.
    H();
    nuv::mm::ResetMci();  // its pictures are GDI objects
    core::ResetAll();
    nuv::mm::ResetTimers();
    // Comes after the timers are gone, so the clock can jump back to its start without any old
    // timer seeing it.
    H().Reset();
    ddraw::ClearFaults();
    nuv::mm::SetMovieSynchronous(true);
}

void SetTime(DWORD ms) { H().SetTime(ms); }
void Advance(DWORD ms) { H().Advance(ms); }
void SetTimerMinPeriod(UINT ms) { H().SetMinPeriod(ms); }
void Inject(const Event& e) { H().Deliver(e); }
void Schedule(DWORD at, const Event& e) { H().Schedule(at, e); }
bool LoadScript(const std::string& path) { return H().LoadScript(path); }
void QueueAnswer(int id) { H().QueueAnswer(id); }
// Acts at once, like Inject; the two zeros are the pointer position, which a menu command does not
// use.
void ChooseMenu(UINT id) { H().Deliver({Input::Menu, 0, 0, static_cast<int>(id)}); }
// Refers to the live list: another box may move its elements and Reset empties it, so copy what
// has to last.
const std::vector<MessageBoxRecord>& MessageBoxes() { return H().Boxes(); }
void LoseSurfaces() {
    H();
    ddraw::LoseAllSurfaces();
}
void FailDirectDraw(DirectDrawCall call, int count, int32_t code) {
    H();
    // The cast carries the number over, so both enumerations must list their calls with the same
    // values.
    ddraw::InjectFaults(static_cast<ddraw::FaultKind>(call), count, code);
}
void SetMovieSynchronous(bool on) { nuv::mm::SetMovieSynchronous(on); }
void FailMci(MciFault fault, int count) { nuv::mm::InjectMciFault(static_cast<nuv::mm::MciFaultKind>(fault), count); }
int PresentCount() { return H().Presents(); }
bool CaptureWindow(const std::string& path) { return H().Capture(path); }

}  // namespace nuv::headless
