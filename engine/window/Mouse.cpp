/*
 * Records the cursor position in state shared by all CMouse objects, so GetPosition needs no
 * instance; constructing one resets it to 0. Register does nothing until the application object
 * exists.
 */
#include "engine/window/Mouse.h"

#include "engine/app/NUVApp.h"
#include "platform/Window.h"

namespace {
uint32_t g_mouseX;
uint32_t g_mouseY;
}  // namespace

CMouse::CMouse() {
    SetReceiverName("CMouse");
    g_mouseX = 0;
    g_mouseY = 0;
}

LRESULT CMouse::EventProc(HWND hwnd, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        g_mouseX = LOWORD(static_cast<uintptr_t>(lParam));
        g_mouseY = HIWORD(static_cast<uintptr_t>(lParam));
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // Capture brings the release here even outside the window. Moves left of the client area
        // then give negative coordinates, stored unsigned: -5 becomes 65531.
        SetCapture(hwnd);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        ReleaseCapture();
        break;
    default:
        break;
    }
    return 0;
}

void CMouse::GetPosition(uint32_t* x, uint32_t* y) {
    if (x) *x = g_mouseX;
    if (y) *y = g_mouseY;
}

void CMouse::Register() {
    if (g_pApp) g_pApp->GetWindow()->GetReceiverList()->Add(this, kKindEngine);
}
