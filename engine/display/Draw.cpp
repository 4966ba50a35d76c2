/*
 * Presents the back surface once per frame, paces the frame and switches between window and full
 * screen. Init creates the surfaces, and Flip then runs as the phase 0 handler: it blits to the
 * primary surface, or through GDI when the pixel format is 0, and waits. Window messages enter at
 * EventProc and can trigger a mode switch or a rebuild of the surfaces. The backup image carries
 * the picture across such events, and m_switching keeps the class from reacting to display changes
 * it causes itself.
 */
#include "engine/display/Draw.h"

#include <cstdio>

#include "engine/display/DirectDrawManager.h"
#include "engine/log/ErrorLog.h"
#include "engine/window/NUVWindow.h"
#include "platform/Display.h"
#include "platform/Menu.h"
#include "platform/Time.h"
#include "platform/Window.h"

namespace {

// Null for a code outside the table; BltToPrimary then logs only the hexadecimal value.
const char* FlipErrorName(HRESULT r) {
    switch (r) {
    case DDERR_INVALIDCLIPLIST: return "DDERR_INVALIDCLIPLIST";
    case DDERR_INVALIDPARAMS: return "DDERR_INVALIDPARAMS";
    case DDERR_UNSUPPORTED: return "DDERR_UNSUPPORTED";
    case DDERR_GENERIC: return "DDERR_GENERIC";
    case DDERR_INVALIDOBJECT: return "DDERR_INVALIDOBJECT";
    case DDERR_INVALIDRECT: return "DDERR_INVALIDRECT";
    case DDERR_NOALPHAHW: return "DDERR_NOALPHAHW";
    case DDERR_NOCLIPLIST: return "DDERR_NOCLIPLIST";
    case DDERR_NOMIRRORHW: return "DDERR_NOMIRRORHW";
    case DDERR_NORASTEROPHW: return "DDERR_NORASTEROPHW";
    case DDERR_NOROTATIONHW: return "DDERR_NOROTATIONHW";
    case DDERR_NOSTRETCHHW: return "DDERR_NOSTRETCHHW";
    case DDERR_NOZBUFFERHW: return "DDERR_NOZBUFFERHW";
    case DDERR_SURFACEBUSY: return "DDERR_SURFACEBUSY";
    case DDERR_SURFACELOST: return "DDERR_SURFACELOST";
    case DDERR_NODDROPSHW: return "DDERR_NODDROPSHW";
    default: return nullptr;
    }
}

// Also serves as the filter in WndProc: a message with a name here is one that calls for
// rebuilding the surfaces.
const char* DisplayChangeName(UINT message) {
    switch (message) {
    case WM_DISPLAYCHANGE: return "WM_DISPLAYCHANGE";
    case WM_DEVMODECHANGE: return "WM_DEVMODECHANGE";
    case WM_SYSCOLORCHANGE: return "WM_SYSCOLORCHANGE";
    case WM_QUERYNEWPALETTE: return "WM_QUERYNEWPALETTE";
    case WM_PALETTECHANGED: return "WM_PALETTECHANGED";
    case WM_PALETTEISCHANGING: return "WM_PALETTEISCHANGING";
    default: return nullptr;
    }
}

// The engine receivers join the list of the window that owns the handle.
void RegisterReceiver(HWND hwnd, CEventReceiver* receiver) {
    // The window object is found through a property on the handle; without that property the
    // receiver is not added.
    if (auto* window = static_cast<CNUVWindow*>(GetPropA(hwnd, CNUVWindow::kPropertyName)))
        window->GetReceiverList()->Add(receiver, CEventReceiver::kKindEngine);
}

DWORD BitsPerPixel(const CDirectDrawSurface& s) { return s.GetSurfaceDesc().ddpfPixelFormat.dwRGBBitCount; }

}  // namespace

CDraw::CDraw() {
    SetName("CDraw::Flip");
    SetHandler(0, &CDraw::Flip);
    SetReceiverName("CDraw");
}

CDraw::~CDraw() = default;

uint32_t CDraw::Init(HWND hwnd, int width, int height, uint32_t fullScreen, uint32_t caps, uint32_t useDIB) {
    CDirectDrawManager* manager = GetDirectDrawManager();
    // Comes first because it records the desktop size, which must be read before the mode changes
    // below.
    Setup(hwnd, width, height, fullScreen);
    if (manager->Init(hwnd, fullScreen, useDIB) != 0) g_errorLog.Print("DirectDrawManagerの初期化に失敗");
    RegisterReceiver(hwnd, manager);
    if (manager->CreatePrimarySurface(&m_primary) != 0) g_errorLog.Print("PrimarySurfaceの作成に失敗");
    // If this fails, pixel format 0 is set on the manager and the primary surface, which is what
    // SetFullscreen and BltToPrimary test to choose the GDI path. The back surface is then
    // requested again under that setting.
    if (int r = manager->CreateSurface(&m_back, width, height, caps); r != 0) {
        g_errorLog.Print("SecondarySurfaceの作成に失敗");
        char text[64];
        std::snprintf(text, sizeof text, "SecondarySurfaceの作成に失敗%d", r);
        MessageBoxA(nullptr, text, nullptr, MB_OK);
        // From now on everything draws through GDI.
        manager->SetPixelFormat(0);
        m_primary.SetPixelFormat(0);
        manager->CreateSurface(&m_back, width, height, caps);
    }
    m_back.SetBackBuffer(1);
    // The receiver is passed as its CDisplayMode base, but EventProc is virtual, so messages still
    // arrive in CDraw.
    RegisterReceiver(hwnd, static_cast<CDisplayMode*>(this));
    m_frameRate.SetFps(30);
    // Has to follow the creation of the surfaces, since the switch saves and restores the back
    // picture.
    if (fullScreen) SetFullscreen(fullScreen);
    m_backup.Create(width, height, 1, 24);
    return 1;
}

uint32_t CDraw::Flip() {
    if (!m_skipFlip) BltToPrimary();
    LARGE_INTEGER before{}, after{};
    // The two readings enclose only the wait, so the time spent blitting is not counted as pacing.
    QueryPerformanceCounter(&before);
    m_frameRate.Wait();
    QueryPerformanceCounter(&after);
    m_pacedNs += after.QuadPart - before.QuadPart;
    return 0;
}

void CDraw::BltDIBToWindow() {
    HDC window = GetDC(m_hwnd);
    HDC back = nullptr;
    m_back.GetDC(&back);
    BitBlt(window, 0, 0, m_back.GetWidth(), m_back.GetHeight(), back, 0, 0, SRCCOPY);
    m_back.ReleaseDC(back);
    ReleaseDC(m_hwnd, window);
}

// The primary surface covers the whole screen, so the dirty rectangle is moved by the client
// area's origin: with the client at (100, 50), source x 10 to 20 lands on 110 to 120. In a window
// with nothing dirty no blit is made and the result stays DD_OK.
void CDraw::BltToPrimary() {
    if (m_primary.GetPixelFormat() == 0) {
        BltDIBToWindow();
        return;
    }
    POINT origin{0, 0};
    ClientToScreen(m_hwnd, &origin);
    IDirectDrawSurface* primary = m_primary.GetSurface();
    IDirectDrawSurface* back = m_back.GetSurface();
    HRESULT r = DD_OK;
    // A missing surface is treated as a failed blit, so that it reaches the same logging below.
    if (!primary || !back) {
        r = DDERR_INVALIDOBJECT;
    } else if (m_fullScreen && m_menuOffset != 0) {
        RECT rect{0, m_menuOffset, m_back.GetWidth(), m_back.GetHeight()};
        r = primary->Blt(&rect, back, &rect, DDBLT_WAIT, nullptr);
    } else if (m_fullScreen || m_back.HasDirtyRect()) {
        RECT src;
        m_back.GetDirtyRect(&src.left, &src.top, &src.right, &src.bottom);
        RECT dst{src.left + origin.x, src.top + origin.y, src.right + origin.x, src.bottom + origin.y};
        r = primary->Blt(&dst, back, &src, DDBLT_WAIT, nullptr);
    }
    m_back.ClearDirtyRect();
    if (r == DD_OK) return;
    if (const char* name = FlipErrorName(r)) g_errorLog.Print("flip %s", name);
    g_errorLog.Print("Flip %x", static_cast<unsigned>(r));
    if (r == DDERR_SURFACELOST) {
        m_primary.Restore();
        m_back.Restore();
    }
}

// The order matters: copy out, change the mode, have the manager check for lost surfaces, copy
// back. The copy is asked for in system memory because a mode change can cost surfaces in video
// memory their contents. The colour depth stays that of the back surface, and the caller releases
// temp.
void CDraw::ChangeModeKeepingPicture(CDirectDrawSurface* temp, int width, int height) {
    GetDirectDrawManager()->CreateSurface(temp, m_back.GetWidth(), m_back.GetHeight(), CDirectDrawSurface::kSystemMemory);
    if (temp->GetSurface() && m_back.GetSurface()) temp->GetSurface()->Blt(nullptr, m_back.GetSurface(), nullptr, DDBLT_WAIT, nullptr);
    if (IDirectDraw* device = GetDirectDrawManager()->GetDirectDraw())
        device->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height), BitsPerPixel(m_back));
    GetDirectDrawManager()->CheckSurfaceLost();
    if (temp->GetSurface() && m_back.GetSurface()) m_back.GetSurface()->Blt(nullptr, temp->GetSurface(), nullptr, DDBLT_WAIT, nullptr);
}

int CDraw::SetFullscreen(uint32_t on) {
    if (GetDirectDrawManager()->GetPixelFormat() == 0) return SetFullscreenDIB(on);
    m_fullScreen = on;
    // The mode change below sends WM_DISPLAYCHANGE to this window; while the flag is 1, WndProc
    // does not answer it with a reload.
    m_switching = 1;
    // Either way the window ends at the rectangle without the menu.
    m_menuOffset = 0;
    g_menuHidden = 1;
    CDirectDrawSurface temp;
    if (on) {
        SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        DeleteMenu(GetSystemMenu(m_hwnd, FALSE), static_cast<UINT>(SC_MOVE), MF_BYCOMMAND);
        RECT r;
        // Depends on the client size and the window styles, not on the screen resolution, so it
        // can be computed before the mode changes.
        CalcFullScreenRect(&r);
        g_errorLog.Print("setdisplaymode fullscreen");
        ChangeModeKeepingPicture(&temp, m_clientWidth, m_clientHeight);
        MoveWindow(m_hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    } else {
        SetWindowPos(m_hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // With TRUE the system menu goes back to its default, which returns the Move item deleted
        // on entering full screen.
        GetSystemMenu(m_hwnd, TRUE);
        ChangeModeKeepingPicture(&temp, m_screenWidth, m_screenHeight);
        CenterWindow();
        // A desktop no wider than the game keeps the game in full screen.
        if (GetSystemMetrics(SM_CXSCREEN) == m_clientWidth) SetFullscreen(1);
    }
    temp.Release();
    m_switching = 0;
    return 0;
}

// The same switch for GDI drawing, through ChangeDisplaySettings. No picture is saved here,
// because the back image is a DIB and does not depend on the display mode.
int CDraw::SetFullscreenDIB(uint32_t on) {
    m_switching = 1;
    m_fullScreen = on;
    m_menuOffset = 0;
    g_menuHidden = 1;
    if (on) {
        SetWindowPos(m_hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
        mode.dmPelsWidth = static_cast<DWORD>(m_clientWidth);
        mode.dmPelsHeight = static_cast<DWORD>(m_clientHeight);
        // Only width and height are marked as valid, so the call requests no change of depth or
        // refresh rate.
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        RECT r;
        CalcFullScreenRect(&r);
        ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
        MoveWindow(m_hwnd, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    } else {
        SetWindowPos(m_hwnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // A null mode returns to the desktop settings stored in the registry.
        ChangeDisplaySettingsA(nullptr, 0);
        CenterWindow();
        // The nested call takes the other branch, so this goes one level deep at most.
        if (GetSystemMetrics(SM_CXSCREEN) == m_clientWidth) SetFullscreenDIB(1);
    }
    m_switching = 0;
    return 0;
}

void CDraw::CopyBackToBackup() {
    HDC back = nullptr;
    // Anything but 0 means no DC was obtained; the earlier backup then stays as it was.
    if (m_back.GetDC(&back) != 0) return;
    BitBlt(m_backup.GetDC(), 0, 0, m_backup.GetWidth(), m_backup.GetHeight(), back, 0, 0, SRCCOPY);
    m_back.ReleaseDC(back);
}

void CDraw::CopyBackupToBack() {
    HDC back = nullptr;
    if (m_back.GetDC(&back) != 0) return;
    BitBlt(back, 0, 0, m_backup.GetWidth(), m_backup.GetHeight(), m_backup.GetDC(), 0, 0, SRCCOPY);
    m_back.ReleaseDC(back);
}

LRESULT CDraw::EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return WndProc(hwnd, message, wParam, lParam);
}

LRESULT CDraw::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The base class sees each message first, for the size limits and the menu; its result is not
    // used.
    CDisplayMode::EventProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_ACTIVATEAPP:
        if (wParam == 0) {
            // wParam 0 means the application is losing activation. The picture is saved before
            // full screen is left, while the back surface has not yet been through the mode
            // change.
            CopyBackToBackup();
            if (m_fullScreen) SetFullscreen(0);
        }
        break;
    case WM_DESTROY:
        // The desktop mode is restored before the surface list is cleared, because the switch
        // still works with the surfaces.
        if (m_fullScreen) SetFullscreen(0);
        CDirectDrawManager::ClearSurfaceList();
        break;
    default:
        if (const char* name = DisplayChangeName(message)) {
            g_errorLog.Print("CDraw::WndProcに");
            g_errorLog.Print("%s", name);
            g_errorLog.Print("が来たよ");
            if (m_switching != 1) {
                // Reload comes first, so that the backup is drawn into the back surface as it
                // stands after the rebuild.
                GetDirectDrawManager()->Reload();
                CopyBackupToBack();
            }
        }
        break;
    }
    return 0;
}
