// Keeps the last mouse position for the screens' button tests and captures the mouse while a
// button is held. Never consumes a message.
#pragma once

#include <cstdint>

#include "engine/window/EventReceiver.h"

class CMouse : public CEventReceiver {
public:
    CMouse();
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The low and high 16 bits of the last WM_MOUSEMOVE, unsigned (65535 for -1).
    static void GetPosition(uint32_t* x, uint32_t* y);
    void Register();
};

class CMouseGlobal : public CMouse {};

extern CMouseGlobal g_mouse;
