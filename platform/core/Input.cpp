// Input from the backends turned into window messages, as Windows forms them.
#include <array>

#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/core/Queue.h"
#include "platform/core/WindowData.h"

namespace nuv::core {
namespace {

struct InputState {
    bool left = false, right = false, middle = false;
    std::array<bool, 256> keys{};
    POINT cursor{};  // on the virtual screen
};

InputState& S() {
    static InputState s;
    return s;
}

WPARAM MouseFlags() {
    WPARAM f = 0;
    if (S().left) f |= MK_LBUTTON;
    if (S().right) f |= MK_RBUTTON;
    if (S().middle) f |= MK_MBUTTON;
    if (S().keys[VK_SHIFT]) f |= MK_SHIFT;
    if (S().keys[VK_CONTROL]) f |= MK_CONTROL;
    return f;
}

// Windows packs client coordinates into two 16-bit halves.
LPARAM Pack(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Outside the client area, mouse messages reach only the window that has the capture.
bool Reaches(HWND hwnd, int x, int y) {
    if (CaptureWindow() == hwnd) return true;
    RECT c{};
    if (!GetClientRect(hwnd, &c)) return false;
    return x >= 0 && y >= 0 && x < c.right && y < c.bottom;
}

}  // namespace

void ResetInputState() { S() = InputState{}; }

void MouseMove(HWND hwnd, int x, int y) {
    POINT p{x, y};
    if (ClientToScreen(hwnd, &p)) S().cursor = p;
    if (!Reaches(hwnd, x, y)) return;
    PostInput(hwnd, WM_MOUSEMOVE, MouseFlags(), Pack(x, y));
}

void MouseButton(HWND hwnd, Button button, bool down, int x, int y) {
    WindowData* w = Find(hwnd);
    if (!w || w->disabled > 0) return;
    // A release outside the window still ends the press for the next messages.
    bool reaches = Reaches(hwnd, x, y);
    if (!down || reaches) {
        switch (button) {
        case Button::Left: S().left = down; break;
        case Button::Right: S().right = down; break;
        case Button::Middle: S().middle = down; break;
        }
    }
    if (!reaches) return;
    UINT message = 0;
    switch (button) {
    case Button::Left: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case Button::Right: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case Button::Middle: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    }
    PostInput(hwnd, message, MouseFlags(), Pack(x, y));
}

void MouseWheel(HWND hwnd, int notches, int x, int y) {
    if (notches == 0) return;
    // Screen coordinates, and +-120 per notch in the high word.
    POINT p{x, y};
    if (!ClientToScreen(hwnd, &p)) return;
    short delta = static_cast<short>(notches * WHEEL_DELTA);
    PostInput(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<WORD>(MouseFlags()), static_cast<WORD>(delta)),
              Pack(p.x, p.y));
}

void Key(HWND hwnd, WPARAM vk, bool down, bool alt) {
    WindowData* w = Find(hwnd);
    if (!w || w->disabled > 0 || vk == 0 || vk > 0xFF) return;
    bool wasDown = S().keys[vk];
    S().keys[vk] = down;
    bool sys = alt || vk == VK_MENU;
    UINT message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    // Repeat count 1; bit 29 Alt held; bit 30 the key was down before; bit 31 released.
    DWORD flags = 1;
    if (alt) flags |= 1u << 29;
    if (wasDown || !down) flags |= 1u << 30;
    if (!down) flags |= 1u << 31;
    PostInput(hwnd, message, vk, static_cast<LPARAM>(flags));
}

void CloseBox(HWND hwnd) { PostInput(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

void SetVirtualCursor(POINT p) { S().cursor = p; }

}  // namespace nuv::core

BOOL GetCursorPos(POINT* point) {
    if (!point) return FALSE;
    *point = nuv::core::S().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    using namespace nuv::core;
    S().cursor = POINT{x, y};
    for (HWND h : TopLevelWindows()) {
        WindowData* w = Find(h);
        if (!w) continue;
        const RECT c = ClientRectOnScreen(*w);
        const bool inside = x >= c.left && y >= c.top && x < c.right && y < c.bottom;
        if (!inside && CaptureWindow() != h) continue;
        nuv::backend::Current().WarpPointer(*w, x - c.left, y - c.top);
        MouseMove(h, x - c.left, y - c.top);
        // The moves of the real pointer come back as the same position.
        S().cursor = POINT{x, y};
        break;
    }
    return TRUE;
}
