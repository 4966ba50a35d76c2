// Control of the headless backend (NUV_PLATFORM=headless): the virtual clock, scripted input and
// message-box answers, and the record of every message box. Tests and the end-to-end runs use it;
// the game never does.
//
// Scripted input also comes from the file named by NUV_INPUT, one event per line, times in virtual
// milliseconds after the clock's start, positions in client coordinates:
//     100 move 400 300          200 ldown 400 300      210 lup 400 300
//     220 rdown 10 10           230 rup 10 10          300 wheel 1 400 300   (notches, + is away)
//     400 keydown 13            410 keyup 13           420 keydown 13 alt
//     500 deactivate            600 activate           900 close          (the window's close box)
//     700 menu 40047            (a menu command chosen)
//     800 capture shot.bmp      (the first window's client image as a 24-bit BMP)
//     box cancel                (the next message box's answer: ok cancel yes no abort retry ignore)
//     drive 2 Q:=/media/disc    (after the 2nd message box the drive appears, as a disc put in)
//     dialog 114 select 1065 0         (dialog lines: what the player does in the next opening of
//     dialog 114 click 1067             dialog 114, in order; a control is "id" or "page/id";
//     dialog 109 type 113/1044 300      see AddDialogLine below for every action)
//     color 00FF80                      (the next colour chooser's answer, RRGGBB, or "color cancel")
// NUV_RECORD names a file that gets one line per message box, dialog and About box shown:
//     messagebox<TAB>caption<TAB>text<TAB>type as 0x%X<TAB>answer   (UTF-8)
//     dialog<TAB>resource id<TAB>caption at the end<TAB>result
//     about<TAB>title<TAB>text
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Gdi.h"
#include "platform/Win32.h"

namespace nuv::headless {

// True when the headless backend runs (chosen on first use from NUV_PLATFORM).
bool Active();

// Forgets every window, class, queued message, capture, scripted event and record, and sets the
// clock back to its start. Tests call it first.
void Reset();

void SetTime(DWORD ms);
void Advance(DWORD ms);
// What timeGetDevCaps reports as the minimum period (1 unless set).
void SetTimerMinPeriod(UINT ms);

enum class Input { Move, LeftDown, LeftUp, RightDown, RightUp, Wheel, KeyDown, KeyUp, Close, Activate, Deactivate, Menu, Capture };
struct Event {
    Input input;
    int x = 0, y = 0;   // client coordinates (mouse, wheel)
    int value = 0;      // wheel notches, the virtual key or the menu command
    bool alt = false;   // keys held with Alt
    std::string path{};  // where a capture goes
};
// Delivered to the first top-level window now, or when the virtual clock reaches `at`.
void Inject(const Event& e);
void Schedule(DWORD at, const Event& e);
// Reads a NUV_INPUT file; false (with a line on stderr) when a line cannot be read.
bool LoadScript(const std::string& path);

// The player picks a menu command of the first window's menu bar (or its system menu): posts
// WM_COMMAND (WM_SYSCOMMAND) unless the item is greyed or a modal box runs.
void ChooseMenu(UINT id);

void QueueAnswer(int id);
struct MessageBoxRecord {
    HWND owner;
    std::string text;     // CP932, as given
    std::string caption;  // CP932, as given
    UINT type;
    int answer;
};
const std::vector<MessageBoxRecord>& MessageBoxes();

// Dialogs. Each modal dialog that opens runs the next hook given here (the test works it through
// platform/DialogInput.h and usually ends it); without one, the NUV_INPUT dialog lines for its
// resource id run in order. When nothing is left it gets Esc, and a dialog that stays open then is
// ended with IDCANCEL (with a line on stderr), so no run waits for ever.
void OnDialog(std::function<void(HWND dialog)> hook);
// One NUV_INPUT dialog action for a later opening of dialog `resource`:
//     click C | check C 0|1 | type C text | select C r[,r...] | rowcheck C r | dblclick C r |
//     key C vk | tab C index | track C position | pick C index | close
// where C is a control id or "page/id" (key takes 0 for the dialog itself). False when unreadable.
bool AddDialogLine(WORD resource, const std::string& action);
struct DialogRecord {
    WORD resource;
    std::string caption;  // CP932
    intptr_t result;
};
const std::vector<DialogRecord>& Dialogs();
// The next colour chooser's answer (cancel when none is queued).
void QueueColour(COLORREF colour);
void QueueColourCancel();
struct AboutRecord {
    HWND owner;
    std::string title;  // CP932
    std::string text;
    HICON icon;
};
const std::vector<AboutRecord>& AboutBoxes();

// DirectDraw faults (platform/DDraw.h), which never happen on their own. LoseSurfaces makes every
// surface that exists now lost until its Restore; FailDirectDraw makes the next `count` calls of
// that kind answer `code` (a DDERR_ value). Reset forgets the pending failures.
enum class DirectDrawCall { Lock, CreateSurface, Restore };
void LoseSurfaces();
void FailDirectDraw(DirectDrawCall call, int count, int32_t code);

// Movies (platform/Movie.h): on (the default after Reset), a stream sample's Update waits until
// the worker has the due frame and the clock starts only with the sound; off, the real program's
// way: nothing waits.
void SetMovieSynchronous(bool on);

// MCI faults (platform/Mci.h): the next `count` commands of the kind fail as a refusing device
// would: Open (MCIERR_CANNOT_LOAD_DRIVER), TimeFormat (the MCI_SET of the time format), NoDevice
// (the open succeeds without a device id, and the next command to device 0 answers success), Play.
enum class MciFault { Open, TimeFormat, NoDevice, Play };
void FailMci(MciFault fault, int count);

// How many times a window image was presented since the reset.
int PresentCount();
// The first window's client image as a 24-bit bottom-up BMP file; false when it cannot be written.
bool CaptureWindow(const std::string& path);

}  // namespace nuv::headless
