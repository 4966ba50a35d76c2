// Windows, the message queue, message boxes and resources.
// All of it runs on the user-interface thread; PostMessageA may also be called from other threads.
#pragma once

#include "platform/Win32.h"

// Classes. RegisterClassA keeps a copy of the record (the class-name text is copied);
// registering a name twice fails with 0.
ATOM RegisterClassA(const WNDCLASSA* wc);
BOOL UnregisterClassA(const char* className, HINSTANCE instance);

// Creates a top-level window of a registered class. Sent synchronously, in this order:
// WM_GETMINMAXINFO, WM_NCCREATE (0 fails the creation) and WM_CREATE (-1 fails it), both with
// lParam pointing at the CREATESTRUCTA whose lpCreateParams is `param`. The window starts hidden.
// Handles are never reused, so a stale handle stays dead.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     void* param);

// Default handling: WM_SYSCOMMAND SC_CLOSE sends WM_CLOSE; WM_CLOSE destroys the window;
// WM_PAINT validates the window; WM_NCCREATE gives TRUE; Alt+F4 sends SC_CLOSE; everything else 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sends WM_DESTROY and WM_NCDESTROY, then the handle is dead: its queued messages are dropped,
// calls on it fail harmlessly. A second call returns FALSE and sends nothing.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

// SW_SHOW and the other showing commands show the window and, when the program is not yet
// active, activate it: WM_ACTIVATEAPP (TRUE) then WM_ACTIVATE (WA_ACTIVE) are sent. The first
// show invalidates the client area. SW_HIDE hides it. Returns whether it was visible before.
BOOL ShowWindow(HWND hwnd, int command);

// Geometry on the virtual screen: the window rectangle is the outer frame; the client area lies
// inside the frame (CXFIXEDFRAME), the caption (CYCAPTION) and the menu row (CYMENU) when the
// window has a menu.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// The pointer on the virtual screen: where the last mouse message put it, or the last
// SetCursorPos. SetCursorPos moves the real pointer where the desktop allows it and, when the
// point lies in a window's client area (or the window has the capture), posts the WM_MOUSEMOVE
// that Windows would.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
// Outer rectangle for a client rectangle: fixed frame 3 (WS_DLGFRAME without WS_THICKFRAME),
// sizing frame 4 (WS_THICKFRAME), border 1 (WS_BORDER alone), caption 18, menu 19, client edge 2.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
// SM_CXSCREEN/SM_CYSCREEN: the virtual desktop; the frame metrics are fixed numbers.
int GetSystemMetrics(int index);

// While captured, mouse messages reach the window also outside its client area, with
// coordinates packed to 16 bits (-1 arrives as 65535). Returns the previous capture window.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Named properties of a window (the owning object of the main window is one).
BOOL SetPropA(HWND hwnd, const char* name, HANDLE data);
HANDLE GetPropA(HWND hwnd, const char* name);
HANDLE RemovePropA(HWND hwnd, const char* name);

// GWL_STYLE, GWL_EXSTYLE, GWL_USERDATA; index 4 is the dialog-procedure slot: non-zero only for
// dialogs. Anything else gives 0.
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);

HMENU GetMenu(HWND hwnd);
// Sets the menu handle that the window's metrics count (the menu row); the client size is not
// kept by the platform: the caller resizes the window as it needs.
BOOL SetMenu(HWND hwnd, HMENU menu);

// The whole client area is marked for painting; WM_PAINT arrives when the queue is otherwise empty.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// Sends WM_PAINT at once when the window needs painting.
BOOL UpdateWindow(HWND hwnd);

// The queue. Posted and input messages come in order; at most one WM_MOUSEMOVE is pending (the
// latest position); WM_QUIT comes when no posted or input message is left; WM_PAINT last.
// Sent messages (activation, display changes) are delivered inside Peek/Get and are not returned.
LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Never waits. The filter (window, first, last) with 0, 0, 0 takes everything.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT first, UINT last, UINT remove);
// Waits for a message; FALSE for WM_QUIT (whose wParam is the exit code).
BOOL GetMessageA(MSG* msg, HWND hwnd, UINT first, UINT last);
// Posts WM_CHAR (WM_SYSCHAR with Alt) for a key-down of a printable key.
BOOL TranslateMessage(const MSG* msg);
// Calls the window procedure of msg->hwnd; a dead window gives 0.
LRESULT DispatchMessageA(const MSG* msg);

// Modal: while it runs, the owner (when given) gets no mouse or key input, paint and sent messages
// still reach it, and messages are dispatched from the same queue; no frame runs. Honours the
// button set, the icon, MB_DEFBUTTON2/3 and Esc as Cancel where the box has one. Returns the ID of
// the button chosen. Text and caption are CP932.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

// From the resource module that `instance` stands for: string-table entries (copied, cut to
// max - 1 bytes and terminated; the length is returned, 0 when missing) and icons by number.
int LoadStringA(HINSTANCE instance, UINT id, char* buffer, int max);
HICON LoadIconA(HINSTANCE instance, const char* name);

// The standard cursors (IDC_ARROW); the window shows the arrow whatever is set.
inline const char* const IDC_ARROW = reinterpret_cast<const char*>(static_cast<uintptr_t>(32512));
HCURSOR LoadCursorA(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
