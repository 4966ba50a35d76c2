// Window images, presenting, the emulated display mode and z-order.
#include <algorithm>

#include "platform/Display.h"
#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/core/WindowData.h"
#include "platform/ddraw/DisplayFormat.h"

namespace nuv::core {
namespace {

// The desktop's depth is the one the software display reports (NUV_DISPLAY_BPP).
int DesktopBitsPerPixel() {
    DWORD bits = ddraw::ReadDisplayFormat().described.dwRGBBitCount;
    return static_cast<int>(bits);
}

// With modeSet false, mode means nothing and VirtualDesktop asks the backend instead. The depth is
// kept apart from that flag, so it is usable in both states and starts as the desktop's.
struct DisplayState {
    bool modeSet = false;
    SIZE mode{};
    int bitsPerPixel = DesktopBitsPerPixel();
};

// Built on first use, so the display format is read then and not during static initialization.
DisplayState& D() {
    static DisplayState d;
    return d;
}

// Handles that no longer have window data are skipped. The callback is a plain function pointer,
// so a lambda passed here can't capture anything.
void ForEachTopLevel(void (*f)(WindowData&)) {
    for (HWND h : TopLevelWindows())
        if (WindowData* w = Find(h)) f(*w);
}

}  // namespace

// The desktop size is asked for on each call and not kept, so only an emulated mode can override
// it.
SIZE VirtualDesktop() {
    if (D().modeSet) return D().mode;
    return backend::Current().Desktop();
}

// Brings the image to the size of the client area, keeping the overlapping top left part and
// filling the rest with 0. Going from 100x80 to 120x60 copies 60 rows of 100 pixels and leaves 20
// zero columns on the right. A resize replaces the buffer, so pointers into the old one must not
// be used afterwards.
void ResizeImage(WindowData& w) {
    RECT c = ClientRectOnScreen(w);
    int width = c.right - c.left, height = c.bottom - c.top;
    // An unchanged size keeps the buffer, so repeated locks return the same pixels.
    if (width == w.imageWidth && height == w.imageHeight) return;
    std::vector<uint32_t> image(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    int rows = std::min(height, w.imageHeight), cols = std::min(width, w.imageWidth);
    // Copied row by row because the row length differs: row y starts at y * imageWidth in the old
    // image and at y * width in the new one.
    for (int y = 0; y < rows; ++y)
        std::copy_n(w.image.begin() + static_cast<long>(y) * w.imageWidth, cols, image.begin() + static_cast<long>(y) * width);
    w.image.swap(image);
    w.imageWidth = width;
    w.imageHeight = height;
}

// Constructing a new state reads the depth again. The windows are not told, unlike in
// RestoreVirtualDisplayMode.
void ResetDisplay() { D() = DisplayState{}; }

}  // namespace nuv::core

namespace nuv {

using namespace core;

bool LockWindowImage(HWND hwnd, WindowImage* image) {
    WindowData* w = Find(hwnd);
    if (!w || !image) return false;
    // The size is settled before the pointer is handed out. The pixels stay the window's and the
    // pointer holds until the next resize. Rows have no padding, so the width is passed a second
    // time as the last field.
    ResizeImage(*w);
    *image = WindowImage{w->image.data(), w->imageWidth, w->imageHeight, w->imageWidth};
    return true;
}

void PresentWindowImage(HWND hwnd, const RECT& rect) {
    WindowData* w = Find(hwnd);
    if (!w) return;
    // Clips to the image as it was last sized. For a 640x480 image, {-10, -10, 700, 100} becomes
    // {0, 0, 640, 100}.
    RECT r{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, w->imageWidth),
           std::min<LONG>(rect.bottom, w->imageHeight)};
    if (r.left >= r.right || r.top >= r.bottom) return;
    backend::Current().WindowPresent(*w, r);
}

// The state is stored before the windows are told, so a backend that asks for the desktop size
// while switching gets the new mode. Windows without a native counterpart are passed over.
void SetVirtualDisplayMode(int width, int height, int bitsPerPixel) {
    D().modeSet = true;
    D().mode = SIZE{width, height};
    D().bitsPerPixel = bitsPerPixel;
    ForEachTopLevel([](WindowData& w) {
        if (w.native) backend::Current().WindowFullScreen(w, true);
    });
}

void RestoreVirtualDisplayMode() {
    if (!D().modeSet) return;
    D().modeSet = false;
    D().bitsPerPixel = DesktopBitsPerPixel();
    ForEachTopLevel([](WindowData& w) {
        if (w.native) backend::Current().WindowFullScreen(w, false);
    });
}

bool VirtualDisplayModeSet() { return D().modeSet; }

int DisplayBitsPerPixel() { return D().bitsPerPixel; }

}  // namespace nuv

using namespace nuv::core;

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    // Only the two topmost values change anything here; with another insertAfter the window's
    // topmost flag stays as it was.
    if (!(flags & SWP_NOZORDER) && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
        w->topmost = insertAfter == HWND_TOPMOST;
        if (w->native) nuv::backend::Current().WindowGeometry(*w);
    }
    // Entered when a move or a resize is wanted; the half that is suppressed comes from the
    // current rectangle. With SWP_NOSIZE, a window at {10, 10, 110, 60} and x = 30, y = 40, this
    // calls MoveWindow with 30, 40, 100, 50.
    if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) {
        RECT r = w->rect;
        int width = (flags & SWP_NOSIZE) ? r.right - r.left : cx;
        int height = (flags & SWP_NOSIZE) ? r.bottom - r.top : cy;
        int left = (flags & SWP_NOMOVE) ? r.left : x;
        int top = (flags & SWP_NOMOVE) ? r.top : y;
        MoveWindow(hwnd, left, top, width, height, (flags & SWP_NOREDRAW) ? FALSE : TRUE);
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT flags) {
    if (!Find(hwnd)) return FALSE;
    if (flags & RDW_INVALIDATE) InvalidateRect(hwnd, rect, FALSE);
    if (flags & RDW_UPDATENOW) UpdateWindow(hwnd);
    return TRUE;
}

BOOL EnumDisplaySettingsA(const char*, DWORD mode, DEVMODEA* out) {
    if (!out) return FALSE;
    SIZE size{};
    // ENUM_CURRENT_SETTINGS is the largest DWORD, so it has to be handled before the range check
    // below would turn it away.
    if (mode == ENUM_CURRENT_SETTINGS) {
        size = VirtualDesktop();
    } else {
        const SIZE listed[] = {{640, 480}, {800, 600}, nuv::backend::Current().Desktop()};
        // Indexes 0 to 2 are valid. FALSE from 3 on is what ends a caller's enumeration loop.
        if (mode >= 3) return FALSE;
        size = listed[mode];
    }
    out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    out->dmBitsPerPel = static_cast<DWORD>(nuv::DisplayBitsPerPixel());
    out->dmPelsWidth = static_cast<DWORD>(size.cx);
    out->dmPelsHeight = static_cast<DWORD>(size.cy);
    out->dmDisplayFrequency = 60;
    return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
    if (!mode) {
        nuv::RestoreVirtualDisplayMode();
        return DISP_CHANGE_SUCCESSFUL;
    }
    if (!(mode->dmFields & DM_PELSWIDTH) || !(mode->dmFields & DM_PELSHEIGHT) || mode->dmPelsWidth == 0 ||
        mode->dmPelsHeight == 0)
        return DISP_CHANGE_BADMODE;
    // Asking for the desktop's own size counts as leaving the emulated mode, so the windows go
    // back from full screen. Another size sets a mode and keeps the current depth.
    SIZE desk = nuv::backend::Current().Desktop();
    if (static_cast<LONG>(mode->dmPelsWidth) == desk.cx && static_cast<LONG>(mode->dmPelsHeight) == desk.cy)
        nuv::RestoreVirtualDisplayMode();
    else
        nuv::SetVirtualDisplayMode(static_cast<int>(mode->dmPelsWidth), static_cast<int>(mode->dmPelsHeight),
                                   nuv::DisplayBitsPerPixel());
    return DISP_CHANGE_SUCCESSFUL;
}
