// Owns the DirectDraw device, decides the pixel format code every surface is created in (from
// the primary surface), creates the primary with its clipper and the off-screen surfaces, and
// rebuilds every registered surface after display changes. In GDI mode (code 0) every surface
// lives in its DIB.
#pragma once

#include <cstdint>

#include "engine/window/EventReceiver.h"
#include "platform/DDraw.h"

class CArchive;
class CDirectDrawSurface;

class CDirectDrawManager : public CEventReceiver {
public:
    CDirectDrawManager();
    ~CDirectDrawManager() override;
    CDirectDrawManager(const CDirectDrawManager&) = delete;
    CDirectDrawManager& operator=(const CDirectDrawManager&) = delete;

    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // 0 with a device, 1 for GDI drawing, else the DirectDraw error.
    HRESULT Init(HWND hwnd, uint32_t fullScreen, uint32_t useDIB);
    // 8888, 888, 565 or 555 for the layouts the blits know; 0 for any other and in GDI mode.
    uint32_t GetPixelFormatCode(const DDPIXELFORMAT& format) const;
    uint32_t GetPixelFormat() const { return m_pixelFormat; }
    void SetPixelFormat(uint32_t code) { m_pixelFormat = code; }
    void SetArchive(CArchive* archive) { m_archive = archive; }
    CArchive* GetArchive() const { return m_archive; }
    IDirectDraw* GetDirectDraw() const { return m_device; }

    // 0, else non-zero: 1 without a device or when the surface holds one already.
    HRESULT CreatePrimarySurface(CDirectDrawSurface* surface);
    // A blank surface in the current code, registered on success; 0 or the surface's error.
    int CreateSurface(CDirectDrawSurface* surface, int width, int height, uint32_t caps);
    // Loads and registers the picture; 0.
    int CreateSurfaceFromFile(CDirectDrawSurface* surface, const char* name, uint32_t caps, CArchive* archive);
    // Recreates every registered surface: loaded ones from their file, blank ones empty.
    void Reload();
    // Restores every registered surface, rebuilding those that cannot be restored.
    void CheckSurfaceLost();

    static void AddSurface(CDirectDrawSurface* surface);
    static void RemoveSurface(CDirectDrawSurface* surface);
    // Forgets every entry; the surfaces are not touched.
    static void ClearSurfaceList();

private:
    uint32_t m_gdiMode = 0;
    CArchive* m_archive = nullptr;
    HWND m_hwnd = nullptr;
    uint32_t m_pixelFormat = 0;
    IDirectDraw* m_device = nullptr;
    IDirectDrawClipper* m_clipper = nullptr;
};

extern CDirectDrawManager g_directDrawManager;
CDirectDrawManager* GetDirectDrawManager();
