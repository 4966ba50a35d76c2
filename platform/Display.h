// The virtual screen: what each window's client area shows, the display mode the game sets (full
// screen is emulated: the mode becomes the virtual desktop size and the real window goes full screen,
// showing that virtual screen scaled with its aspect kept), z-order and redrawing.
#pragma once

#include <cstdint>

#include "platform/Win32.h"

namespace nuv {

// The pixels of a window's client area, 0x00RRGGBB, rows top-down, `stride` pixels apart. Valid on
// the user-interface thread until the client size changes. New pixels are black.
struct WindowImage {
    uint32_t* pixels;
    int width;
    int height;
    int stride;
};
bool LockWindowImage(HWND hwnd, WindowImage* image);
// The given client rectangle changed: the backend shows it (clipped to the client area).
void PresentWindowImage(HWND hwnd, const RECT& rect);

// The emulated display mode: while set, SM_CXSCREEN/SM_CYSCREEN are its size and the windows are
// shown full screen. Nothing is sent: no WM_DISPLAYCHANGE.
void SetVirtualDisplayMode(int width, int height, int bitsPerPixel);
void RestoreVirtualDisplayMode();
bool VirtualDisplayModeSet();
int DisplayBitsPerPixel();

}  // namespace nuv

inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;

// Placement and z-order (HWND_TOPMOST / HWND_NOTOPMOST keep the window above others or not).
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);

constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_UPDATENOW = 0x0100;
// Marks the client area for painting (RDW_INVALIDATE); the frame is the backend's.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, void* region, UINT flags);

// Display settings of GDI full screen, emulated as above.
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
constexpr DWORD CDS_FULLSCREEN = 0x00000004;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_BADMODE = -2;

// The fields of a display mode the game reads and sets.
struct DEVMODEA {
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

// ENUM_CURRENT_SETTINGS gives the current (virtual) mode; numbered modes list 640x480, 800x600
// and the desktop's size.
BOOL EnumDisplaySettingsA(const char* device, DWORD mode, DEVMODEA* out);
// A mode with width and height sets the virtual mode; null goes back to the desktop's.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);
