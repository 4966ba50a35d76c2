// The drawable image everything draws into: an off-screen DirectDraw surface in the display's
// pixel format (codes 555, 565, 888, 8888), or, with code 0, the picture of its CDIB base. It
// also keeps a dirty rectangle for the display, an alpha plane (the base's) and the name of the
// picture it was loaded from, so the DirectDraw manager can rebuild it.
#pragma once

#include <cstdint>
#include <string>

#include "engine/image/DIB.h"
#include "platform/DDraw.h"

class CArchive;

class CDirectDrawSurface : public CDIB {
public:
    static constexpr uint32_t kSystemMemory = DDSCAPS_SYSTEMMEMORY;
    static constexpr uint32_t kVideoMemory = DDSCAPS_VIDEOMEMORY;

    CDirectDrawSurface();
    ~CDirectDrawSurface() override;

    // WM_PAINT: the display's back buffer marks itself wholly dirty and the display presents at
    // once; any other surface of the DirectDraw form does nothing. Never consumes a message.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Frees the image, the alpha plane and the DirectDraw surface and leaves the manager's list.
    int Release() override;

    // A blank image: 0; 1 when one exists already; else the DirectDraw error (code 0: the result
    // of CDIB::Create). Video memory that cannot be had is retried in system memory.
    int CreateSurface(IDirectDraw* directDraw, int width, int height, uint32_t caps, uint32_t format);
    // CreateSurface with the manager's device and code; registers the surface. 0, else 1.
    int Create(int width, int height, uint32_t caps);
    // A BMP picture into a new image of its size: 0 (also for a missing picture in the DirectDraw
    // form, which then stays without image), 1 when an image exists, the DirectDraw error when no
    // surface can be made; code 0: the result of CDIB::Read.
    int LoadFile(IDirectDraw* directDraw, const char* name, uint32_t caps, uint32_t format, CArchive* archive);
    // LoadFile in system memory with the manager's device and code; registers the surface.
    // 0, else 1.
    int Load(const char* name, CArchive* archive);
    // Adopts a DirectDraw surface made elsewhere (movie frames); it is released like our own.
    int Attach(IDirectDrawSurface* surface);

    IDirectDrawSurface* GetSurface() const { return m_surface; }
    // The contents are lost; the registration stays.
    void ReleaseSurface();
    // IDirectDrawSurface::Restore's result (its failures logged); 1 without a surface.
    HRESULT Restore();

    uint32_t GetPixelFormat() const { return m_pixelFormat; }
    void SetPixelFormat(uint32_t code) { m_pixelFormat = code; }
    uint32_t GetMemoryCaps() const { return m_pixelFormat ? m_memoryCaps : kSystemMemory; }
    void SetMemoryCaps(uint32_t caps) { m_memoryCaps = caps; }
    void SetBackBuffer(uint32_t flag) { m_backBuffer = flag; }
    uint32_t IsBackBuffer() const { return m_backBuffer; }
    uint32_t IsPrimary() const { return m_primary; }
    void SetPrimary(uint32_t flag) { m_primary = flag; }
    const DDSURFACEDESC& GetSurfaceDesc() const { return m_desc; }
    std::string GetFileName() const;

    // From the kept description in the DirectDraw form, from the CDIB base with code 0.
    int GetWidth() const;
    int GetHeight() const;
    int GetPitch() const;

    // The first pixel of row 0, or null. System-memory surfaces give the pointer kept from
    // creation without asking DirectDraw; only video memory is locked and unlocked.
    uint8_t* Lock();
    int Unlock();
    // 0 with a DC over the image; 1 without a surface.
    int GetDC(HDC* dc);
    int ReleaseDC(HDC dc);

    // Grows the dirty rectangle (right and bottom exclusive) to enclose the given one; an empty
    // (all zero) rectangle is replaced by it.
    void AddDirtyRect(int left, int top, int right, int bottom);
    void ClearDirtyRect();
    uint32_t HasDirtyRect() const;
    void GetDirtyRect(int* left, int* top, int* right, int* bottom) const;

    // The geometric blits. With code 0 each is the CDIB operation of the same name; the source is
    // read in this surface's pixel layout.
    // The display system's scaling copy of (sx, sy, sw, sh) onto (dx, dy, dw, dh), which it marks
    // dirty; its result (0 success).
    int StretchBlt(int dx, int dy, int dw, int dh, CDirectDrawSurface* source, int sx, int sy, int sw, int sh);
    // 0; 1 zoomed width 0 or this surface not lockable; 2 zoomed height 0 or the source not
    // lockable; 3 nothing left after clipping. The dirty rectangle is left to the caller.
    int SmoothZoomBlt(int x, int y, CDirectDrawSurface* source, int scale);
    // Marks the whole surface dirty first. 0.
    int RotateZoomBlt(int x, int y, int cx, int cy, CDirectDrawSurface* source, int angle, float zoom);
    int RotateZoomBltKeyed(int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw, int sh, int angle,
                           float zoom);
    int RotateZoomBltKeyedMasked(int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw, int sh, int angle,
                                 float zoom, const CAlphaPlane& mask);
    // Lines lightened by `level`, held back where the alpha plane (or the mask) is non-zero. 0;
    // 1 when the surface cannot be locked.
    int DrawLine(int x1, int y1, int x2, int y2, uint8_t level);
    int DrawLineMasked(int x1, int y1, int x2, int y2, uint8_t level, const CAlphaPlane& mask);

    // The copy, keyed and alpha blits (Blt modes: 0 copy, 2 alpha, other keyed). 0; 1 a surface
    // not lockable or nothing left after clipping; 3 a surface without DirectDraw surface.
    int Blt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy, int mode);
    // The alpha blend of an already clipped rectangle; 4 when the source is this surface, else 0.
    int InnerAlphaBlt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy);
    // `out` (left, top, right, bottom) receives the blended rectangle, zeros when nothing was.
    void CrossFade(int* out, CDirectDrawSurface* a, int dx, int dy, int w, int h, CDirectDrawSurface* b, int sx,
                   int sy, int level);
    // 0; 1 a surface not lockable or no map.
    int BlendByMap(CDirectDrawSurface* a, CDirectDrawSurface* b, const uint8_t* map);
    // 0; 1 not lockable; 2 nothing left after clipping; 3 no DirectDraw surface.
    int FillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b);
    // The rest: 0; 1 (a surface) not lockable.
    int FillRectAlpha(int x, int y, int w, int h, uint8_t level, uint8_t r, uint8_t g, uint8_t b);
    int FadeToColor(uint8_t level, uint8_t r, uint8_t g, uint8_t b);
    void Invert();
    int BrightCopy(CDirectDrawSurface* source, uint8_t value);
    int Noise(int x, int y, int w, int h);
    // 0; 1 this surface not lockable; 2 the source not lockable; 3 nothing left after clipping.
    int AddStretchBlt(int x, int y, int w, int h, CDirectDrawSurface* source);
    int AddStretchBltMasked(int x, int y, int w, int h, CDirectDrawSurface* source, const CAlphaPlane& mask);
    int ScreenBlt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy);
    // The picture through GDI when the sizes agree (marked dirty): 0, else 1.
    int CopyFromDIB(CDIB* picture);

private:
    friend class CDirectDrawManager;
    // Reads the locked pointer and the description of a new surface; the spare rows are not
    // picture rows.
    void KeepSurfaceMemory(DWORD lockFlags);

    IDirectDrawSurface* m_surface = nullptr;
    std::string m_surfaceFileName;
    uint32_t m_memoryCaps = kSystemMemory;
    uint8_t* m_pixelPtr = nullptr;
    DDSURFACEDESC m_desc{};
    uint32_t m_backBuffer = 0;
    uint32_t m_primary = 0;
    uint32_t m_pixelFormat = 0;
    int32_t m_dirty[4] = {0, 0, 0, 0};
};
