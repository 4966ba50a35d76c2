// A window of the game's style on the headless platform, for the benchmarks whose display or
// dialogs need one.
#pragma once

#include <cstdlib>

#include "platform/Headless.h"
#include "platform/Window.h"

namespace bench {

inline LRESULT DefaultProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

// Registers `className` with the default procedure and makes a w x h window of it.
inline HWND MakeWindow(const char* className, int w, int h) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefaultProc;
    wc.lpszClassName = className;
    RegisterClassA(&wc);
    return CreateWindowExA(0, className, "bench", 0x00CA0000, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
}

// A fresh headless backend and a window of `className` with an 800x600 client, so no other
// benchmark's reset matters.
inline HWND FreshClientWindow(const char* className) {
    setenv("NUV_PLATFORM", "headless", 1);
    nuv::headless::Reset();
    HWND h = MakeWindow(className, 100, 100);
    if (!h) return nullptr;
    RECT r{0, 0, 800, 600};
    AdjustWindowRectEx(&r, 0x00CA0000, FALSE, 0);
    MoveWindow(h, 0, 0, r.right - r.left, r.bottom - r.top, FALSE);
    return h;
}

}  // namespace bench
