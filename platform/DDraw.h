// DirectDraw: a software device on the virtual screen (platform/Display.h). Interfaces are
// reference counted like COM objects (Release frees at zero); user-interface thread only.
//
// The device's pixel format comes from NUV_DISPLAY_BPP when DirectDrawCreate runs: 15 (555),
// 16 (565), 24 (888) or 32 (8888, the default). Off-screen surfaces share it. Their memory is one
// block of height rows, pitch = width x bytes per pixel, allocated at creation and never moved,
// not even by Restore, so a pointer kept from Lock stays usable for the surface's life.
// Surfaces are never lost on their own; the headless backend can make them lost and make Lock,
// CreateSurface and Restore fail (platform/Headless.h), so every result code can be tested.
#pragma once

#include "platform/Gdi.h"
#include "platform/Win32.h"

using HRESULT = LONG;

constexpr HRESULT DD_OK = 0;
constexpr HRESULT MakeDdError(int code) { return static_cast<HRESULT>(0x88760000u | static_cast<DWORD>(code)); }
constexpr HRESULT DDERR_GENERIC = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT DDERR_UNSUPPORTED = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT DDERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_INVALIDCLIPLIST = MakeDdError(110);
constexpr HRESULT DDERR_INVALIDOBJECT = MakeDdError(130);
constexpr HRESULT DDERR_INVALIDRECT = MakeDdError(150);
constexpr HRESULT DDERR_NOALPHAHW = MakeDdError(180);
constexpr HRESULT DDERR_NOCLIPLIST = MakeDdError(205);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = MakeDdError(225);
constexpr HRESULT DDERR_NOMIRRORHW = MakeDdError(250);
constexpr HRESULT DDERR_NORASTEROPHW = MakeDdError(280);
constexpr HRESULT DDERR_NOROTATIONHW = MakeDdError(290);
constexpr HRESULT DDERR_NOSTRETCHHW = MakeDdError(310);
constexpr HRESULT DDERR_NOZBUFFERHW = MakeDdError(340);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = MakeDdError(380);
constexpr HRESULT DDERR_SURFACEBUSY = MakeDdError(430);
constexpr HRESULT DDERR_SURFACELOST = MakeDdError(450);
constexpr HRESULT DDERR_INVALIDDIRECTDRAWGUID = MakeDdError(561);
constexpr HRESULT DDERR_DIRECTDRAWALREADYCREATED = MakeDdError(562);
constexpr HRESULT DDERR_NODIRECTDRAWHW = MakeDdError(563);
constexpr HRESULT DDERR_NODDROPSHW = MakeDdError(576);
constexpr HRESULT DDERR_WRONGMODE = MakeDdError(587);
constexpr HRESULT DDERR_IMPLICITLYCREATED = MakeDdError(588);

constexpr DWORD DDSCL_NORMAL = 0x00000008;

constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;

constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;

constexpr DWORD DDPF_RGB = 0x00000040;

constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDBLT_WAIT = 0x01000000;

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask;
    DWORD dwGBitMask;
    DWORD dwBBitMask;
    DWORD dwRGBAlphaBitMask;
};

struct DDSCAPS {
    DWORD dwCaps;
};

// The fields of a surface description the game fills and reads.
struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    void* lpSurface;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
};

class IDirectDrawClipper {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // Blits to the primary surface that holds this clipper draw only inside this window's client
    // area. Flags must be 0.
    virtual HRESULT SetHWnd(DWORD flags, HWND hwnd) = 0;
    virtual HRESULT GetHWnd(HWND* hwnd) = 0;

protected:
    virtual ~IDirectDrawClipper() = default;
};

class IDirectDrawSurface {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // The whole surface (rect must be null): lpSurface, lPitch, size and format in `desc`. Other
    // flags than DDLOCK_WAIT are ignored, nothing ever waits. DDERR_SURFACELOST when lost;
    // DDERR_UNSUPPORTED for the primary surface, which has no memory of its own.
    virtual HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT Unlock(void* pointer) = 0;
    // A GDI device context over the surface memory in the surface's own format (BitBlt converts
    // as platform/Gdi.h says); released with ReleaseDC. DDERR_SURFACELOST when lost,
    // DDERR_UNSUPPORTED for the primary.
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    // Copies `srcRect` of `src` (null: the whole source) to `dstRect` of this surface (null: the
    // whole surface), nearest-neighbour when the sizes differ. Both rectangles must lie inside
    // their surfaces (DDERR_INVALIDRECT), except on the primary: there `dstRect` is in screen
    // coordinates and is clipped to the client area of the clipper's window; the pixels go into
    // that window's client image, converted to 0x00RRGGBB, and the changed part is presented.
    // DDERR_NOCLIPLIST for a primary without a clipper window, DDERR_SURFACELOST when either
    // surface is lost, DDERR_INVALIDPARAMS without a source. An empty `srcRect` (as an unchanged
    // dirty rectangle gives) copies nothing: DD_OK. Never waits; `flags` and `fx` are not
    // consulted.
    virtual HRESULT Blt(RECT* dstRect, IDirectDrawSurface* src, RECT* srcRect, DWORD flags, void* fx) = 0;
    // Ends the lost state (contents are kept); DD_OK when not lost.
    virtual HRESULT Restore() = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT SetClipper(IDirectDrawClipper* clipper) = 0;
    virtual HRESULT GetPixelFormat(DDPIXELFORMAT* format) = 0;
    // Width, height (the rows asked for), pitch, format and caps; the primary reports the
    // virtual desktop's size.
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) = 0;

protected:
    virtual ~IDirectDrawSurface() = default;
};

class IDirectDraw {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // Only DDSCL_NORMAL is offered; the window must exist.
    virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
    // DDSCAPS_PRIMARYSURFACE (caps alone), or DDSCAPS_OFFSCREENPLAIN with width and height;
    // system and "video" memory behave alike. A surface starts black.
    virtual HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** surface, void* outer) = 0;
    virtual HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** clipper, void* outer) = 0;
    // Emulated (platform/Display.h): the desktop's own size gives the desktop back, any other
    // size becomes the virtual screen and the window goes full screen. No message is sent, no
    // surface is lost, the pixel format stays.
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bitsPerPixel) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;

protected:
    virtual ~IDirectDraw() = default;
};

// The default display driver only (guid null). DDERR_INVALIDPARAMS without `out`.
HRESULT DirectDrawCreate(void* guid, IDirectDraw** out, void* outer);
