// What a backend provides to the platform core. One backend runs per process, chosen on first use
// by NUV_PLATFORM (gtk, the default, or headless).
#pragma once

#include <string>

#include "platform/Gdi.h"
#include "platform/Resources.h"
#include "platform/Win32.h"

namespace nuv::core {
struct WindowData;
}

namespace nuv::backend {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;

    virtual DWORD Now() = 0;
    virtual void SleepFor(DWORD ms) = 0;
    virtual SIZE Desktop() = 0;

    // Moves native events into the queue; never waits.
    virtual void Poll() = 0;
    // Waits until an event may have arrived (GetMessageA on an empty queue).
    virtual void WaitForEvent() = 0;
    // A PeekMessageA found nothing (found == false) or something.
    virtual void OnPeek(bool found) { (void)found; }

    // Native side of top-level windows. Handlers look windows up by handle: the data may be gone.
    virtual void WindowCreated(core::WindowData& w) = 0;
    virtual void WindowDestroyed(core::WindowData& w) = 0;
    virtual void WindowShown(core::WindowData& w) = 0;
    virtual void WindowGeometry(core::WindowData& w) = 0;
    // The window's menu was set, or one of its items changed.
    virtual void WindowMenuChanged(core::WindowData& w) = 0;
    virtual void WindowToFront(core::WindowData& w) = 0;
    // The client image changed in `rect` (client coordinates, inside the image).
    virtual void WindowPresent(core::WindowData& w, const RECT& rect) = 0;
    // The emulated display mode was set (on) or given back.
    virtual void WindowFullScreen(core::WindowData& w, bool on) = 0;
    // SetCursorPos over the window's client point (x, y); backends that cannot move the real
    // pointer leave it.
    virtual void WarpPointer(core::WindowData& w, int x, int y) { (void)w, (void)x, (void)y; }

    // Runs a modal message box and returns the chosen button. Text and caption are CP932.
    virtual int RunMessageBox(core::WindowData* owner, const std::string& text, const std::string& caption,
                              UINT type) = 0;

    // Dialogs (platform/Dialog.h). A dialog, page or control changed (model, text, visibility,
    // enabling, geometry, focus) or is gone.
    virtual void DialogChanged(HWND hwnd) { (void)hwnd; }
    virtual void DialogGone(HWND hwnd) { (void)hwnd; }
    // The modal run: returns once EndDialog has ended the dialog (or it is destroyed). The owner is
    // disabled already; the loop pumps the queue between the player's actions.
    virtual void RunModalDialog(HWND dialog) = 0;
    virtual void DialogEnded(HWND dialog, const DialogResource& resource, intptr_t result) {
        (void)dialog, (void)resource, (void)result;
    }
    // The colour chooser, modal: true with *colour set when confirmed; `custom` has 16 colours.
    virtual bool RunChooseColor(core::WindowData* owner, COLORREF* colour, COLORREF* custom) = 0;
    virtual void RunAbout(core::WindowData* owner, const std::string& title, const std::string& other,
                          HICON icon) = 0;
};

Backend& Current();
// Whether Current() has been chosen and is the headless one, without choosing it.
bool HeadlessChosen();

}  // namespace nuv::backend
