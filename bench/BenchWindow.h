// A window of the game's style on the headless platform, for the benchmarks whose display or
// dialogs need one.
#pragma once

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

}  // namespace bench
