/*
 * Works out where the game window stands and how far it is pushed past the screen edges. Setup
 * stores the window, its client size and the desktop size, and the placement methods build on
 * these, so it has to run first. CalcFullScreenRect supplies the outer rectangle for both
 * centering and full screen. Messages arrive in EventProc, which passes plain mouse moves on to
 * OnMouseMove; that keeps m_menuOffset and the global g_menuHidden in step with the window's
 * position.
 */
#include "engine/display/DisplayMode.h"

#include "engine/log/ErrorLog.h"
#include "platform/Display.h"
#include "platform/Window.h"

uint32_t g_menuHidden = 0;

CDisplayMode::CDisplayMode() { SetReceiverName("CDisplayMode"); }

CDisplayMode::~CDisplayMode() = default;

LRESULT CDisplayMode::EventProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxSize = POINT{1024, 1024};
        info->ptMaxTrackSize = POINT{1024, 1024};
    } else if (message == WM_MOUSEMOVE && wParam == 0) {
        OnMouseMove(LOWORD(static_cast<uintptr_t>(lParam)), HIWORD(static_cast<uintptr_t>(lParam)));
    }
    return 0;
}

void CDisplayMode::Setup(HWND hwnd, int width, int height, uint32_t fullScreen) {
    m_hwnd = hwnd;
    m_clientWidth = width;
    m_clientHeight = height;
    m_fullScreen = fullScreen;
    // Taken before any mode change, because CDraw later uses these two values to put the desktop
    // resolution back.
    m_screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m_screenHeight = GetSystemMetrics(SM_CYSCREEN);
}

void CDisplayMode::CalcFullScreenRect(RECT* rect) const {
    RECT r{0, 0, m_clientWidth, m_clientHeight};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_EXSTYLE)));
    // Only the size comes from AdjustWindowRectEx; the corner is built from system metrics. With a
    // border of 1 and an edge of 2, left is -3, and an outer width of 806 then gives right = 803.
    rect->left = -(GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE));
    rect->top = -(GetSystemMetrics(SM_CYEDGE) + GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYBORDER) +
                  GetSystemMetrics(SM_CYCAPTION));
    rect->right = rect->left + (r.right - r.left);
    rect->bottom = rect->top + (r.bottom - r.top);
}

void CDisplayMode::CenterWindow() {
    RECT r;
    CalcFullScreenRect(&r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    // Reads the current screen size, not the one stored by Setup, so it is right after a mode
    // change too: a window 806 wide on a 1280 desktop goes to x = 237.
    MoveWindow(m_hwnd, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2,
               width, height, TRUE);
}

void CDisplayMode::MoveKeepingClientValid(int shift) {
    RECT r;
    CalcFullScreenRect(&r);
    MoveWindow(m_hwnd, r.left, r.top + shift, r.right - r.left, r.bottom - r.top, FALSE);
    // The move itself repaints nothing. Frame and client are invalidated together, then the client
    // area is validated again, because the picture comes from the next blit and not from painting.
    RedrawWindow(m_hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
    ValidateRect(m_hwnd, nullptr);
}

void CDisplayMode::OnMouseMove(int, int y) {
    if (GetSystemMetrics(SM_CXSCREEN) != m_clientWidth) return;
    const int menuHeight = GetSystemMetrics(SM_CYMENU);
    if (y < menuHeight && g_menuHidden) {
        g_errorLog.Print("menu on");
        m_menuOffset = menuHeight;
        g_menuHidden = 0;
        MoveKeepingClientValid(menuHeight);
    } else if (!g_menuHidden) {
        g_errorLog.Print("menu off");
        m_menuOffset = 0;
        g_menuHidden = 1;
        MoveKeepingClientValid(0);
    }
}
