/*
 * Creates and sizes the main window and passes its messages to the receiver list. WndProc finds
 * the owning object through a window property, which Create sets once the window exists and which
 * is dropped at destruction. The object lists itself as a receiver too, but its EventProc returns
 * 0 and so consumes nothing.
 */
#include "engine/window/NUVWindow.h"

#include "engine/app/NUVApp.h"
#include "platform/Window.h"

CNUVWindow::CNUVWindow() { SetReceiverName("CNUVWindow"); }

CNUVWindow::~CNUVWindow() = default;

LRESULT CNUVWindow::EventProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

uint32_t CNUVWindow::Create() {
    m_wndClass = WNDCLASSA{};
    m_wndClass.style = 0;
    m_wndClass.lpfnWndProc = &CNUVWindow::WndProc;
    m_wndClass.hInstance = g_hInstance;
    m_wndClass.hIcon = g_hAppIcon;
    m_wndClass.hCursor = nullptr;  // the application sets the arrow itself on WM_SETCURSOR
    m_wndClass.hbrBackground = nullptr;
    m_wndClass.lpszMenuName = nullptr;
    m_wndClass.lpszClassName = g_classNameBuffer;
    if (!RegisterClassA(&m_wndClass)) return 0;
    // Passing this lets WndProc find the object in WM_NCCREATE and WM_CREATE, which arrive before
    // this call returns and the property is set.
    m_hWnd = CreateWindowExA(0, g_classNameBuffer, g_titleBuffer, kStyle, 0, 0, 400, 400, nullptr, nullptr,
                             g_hInstance, this);
    if (!m_hWnd) return 0;
    m_receivers.Add(this, kKindEngine);
    SetPropA(m_hWnd, kPropertyName, this);
    return 1;
}

LRESULT CNUVWindow::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CNUVWindow*>(GetPropA(hwnd, kPropertyName));
    if (!self) {
        if (message == WM_NCCREATE || message == WM_CREATE)
            self = static_cast<CNUVWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        else if (message == WM_INITDIALOG)
            self = reinterpret_cast<CNUVWindow*>(lParam);
        if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    if (self->m_ignoredMessage != 0 && message == self->m_ignoredMessage) return 0;
    LRESULT result = self->m_receivers.Dispatch(hwnd, message, wParam, lParam);
    // Removed after the dispatch, so the receivers still see WM_DESTROY; a later WM_NCDESTROY goes
    // to the default procedure.
    if (message == WM_DESTROY) RemovePropA(hwnd, kPropertyName);
    return result;
}

void CNUVWindow::Destroy() {
    if (!m_hWnd) return;
    // With the property gone, WndProc gives the messages sent by DestroyWindow to the default
    // procedure, and the receivers do not see them.
    RemovePropA(m_hWnd, kPropertyName);
    DestroyWindow(m_hWnd);
    m_hWnd = nullptr;
}

void CNUVWindow::Show(int command) { ShowWindow(m_hWnd, command); }

void CNUVWindow::Move(int x, int y, int width, int height, BOOL repaint) {
    if (m_hWnd) MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CNUVWindow::CenterOnScreen() {
    RECT r{};
    if (!GetWindowRect(m_hWnd, &r)) return;
    int width = r.right - r.left;
    int height = r.bottom - r.top;
    Move((GetSystemMetrics(SM_CXSCREEN) - width) / 2, (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
         TRUE);
}

void CNUVWindow::SetClientSize(int width, int height) {
    if (!m_hWnd) return;
    RECT r{0, 0, width, height};
    // Grows the client rectangle to the outer one. Left and top turn negative, so for a width of
    // 640 edges at -3 and 643 give 646.
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE)), GetMenu(m_hWnd) != nullptr,
                       static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE)));
    RECT now{};
    GetWindowRect(m_hWnd, &now);
    Move(now.left, now.top, r.right - r.left, r.bottom - r.top, TRUE);
}

HMENU CNUVWindow::SetMenu(HMENU menu) {
    HMENU previous = GetMenu(m_hWnd);
    ::SetMenu(m_hWnd, menu);
    // A menu bar takes its height from the client area, so the window is resized around the
    // application's size.
    uint32_t width = 0, height = 0;
    if (g_pApp) g_pApp->GetSize(&width, &height);
    SetClientSize(static_cast<int>(width), static_cast<int>(height));
    return previous;
}
