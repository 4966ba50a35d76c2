// The platform's record of one window.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Win32.h"

namespace nuv::core {

struct WindowData {
    HWND handle = nullptr;
    // The parent of a child window (its rect is then in the parent's client coordinates) or the
    // owner of a pop-up; owned and child windows are destroyed with it.
    HWND parent = nullptr;
    WNDPROC proc = nullptr;
    std::string className;
    std::string title;  // CP932
    DWORD style = 0;
    DWORD exStyle = 0;
    LONG userData = 0;
    LONG dialogProc = 0;
    HICON icon = nullptr;
    HMENU menu = nullptr;
    RECT rect{};  // outer frame on the virtual screen
    bool visible = false;
    bool shownOnce = false;
    bool needsPaint = false;
    bool destroying = false;
    int disabled = 0;  // modal boxes owned by it
    bool topmost = false;
    std::vector<uint32_t> image;  // the client area, 0x00RRGGBB
    int imageWidth = 0;
    int imageHeight = 0;
    std::map<std::string, HANDLE> props;
    void* native = nullptr;  // the backend's
};

// Frame thickness around the client area, for a style.
struct FrameMetrics {
    int side;     // left, right and bottom
    int top;      // above the client area
};
FrameMetrics FrameFor(DWORD style, DWORD exStyle, bool menu);

WindowData* Find(HWND hwnd);
// The first live top-level window, or null.
WindowData* FirstTopLevel();
std::vector<HWND> TopLevelWindows();
// The desktop the game sees: the emulated display mode while one is set.
SIZE VirtualDesktop();
// Keeps the client image the size of the client area.
void ResizeImage(WindowData& w);
void ResetDisplay();
RECT ClientRectOnScreen(const WindowData& w);
// The window whose menu bar is `menu`, or null.
HWND WindowShowingMenu(HMENU menu);

// Calls the window procedure when the window is alive.
LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Input from a backend, in client coordinates. Applies the capture rule, the disabled state
// and the mouse-move coalescing.
enum class Button { Left, Right, Middle };
void MouseMove(HWND hwnd, int x, int y);
void MouseButton(HWND hwnd, Button button, bool down, int x, int y);
void MouseWheel(HWND hwnd, int notches, int x, int y);
void Key(HWND hwnd, WPARAM vk, bool down, bool alt);
void CloseBox(HWND hwnd);
// Where GetCursorPos says the pointer is, without a message (a click inside a dialog's control).
void SetVirtualCursor(POINT p);
// The process gained or lost the foreground: WM_ACTIVATEAPP and WM_ACTIVATE are sent to every
// top-level window at the next Peek/Get. Nothing when nothing changes.
void SetAppActive(bool active);
bool AppActive();

// Delivers pending sent messages and posted messages without taking WM_QUIT: the loop of a
// modal box, between its own events.
void PumpModal();

// Forgets every window, class and message (headless reset).
void ResetAll();

}  // namespace nuv::core
