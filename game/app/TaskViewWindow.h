// A debug window that would list the tasks; nothing ever creates its window, so its calls act on
// no window.
#pragma once

#include <cstdint>

#include "platform/Win32.h"

class CTaskViewWindow {
public:
    CTaskViewWindow() = default;
    virtual ~CTaskViewWindow();
    // Moves the window, size kept (there is none to move).
    void MoveTo(int x, int y);
    // Records this object as the program's task viewer; 0.
    uint32_t SetInstance();
    static CTaskViewWindow* Instance();

private:
    HWND m_window = nullptr;
};
