// A surface of the software DirectDraw: the primary (the screen, drawn through the clipper's
// window) or an off-screen block of memory that never moves.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/DDraw.h"
#include "platform/ddraw/DisplayFormat.h"
#include "platform/gdi/PixelAccess.h"

namespace nuv::ddraw {

class SoftSurface : public IDirectDrawSurface {
public:
    static SoftSurface* NewPrimary(const DisplayFormat& format);
    // Null when the memory cannot be had.
    static SoftSurface* NewOffscreen(int width, int height, DWORD caps, const DisplayFormat& format);

    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(void* pointer) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT Blt(RECT* dstRect, IDirectDrawSurface* src, RECT* srcRect, DWORD flags, void* fx) override;
    HRESULT Restore() override;
    HRESULT IsLost() override;
    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT GetPixelFormat(DDPIXELFORMAT* format) override;
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc) override;

    bool Lost() const;
    bool Primary() const { return m_primary; }
    const gdi::PixelBuffer& Pixels() const { return m_pixels; }

private:
    SoftSurface(const DisplayFormat& format, bool primary, DWORD caps);
    ~SoftSurface() override;
    // Blits to the primary: into the clipper window's client image, then presented.
    HRESULT BltToScreen(const RECT& dst, const SoftSurface& src, const RECT& srcRect);

    DWORD m_refs = 1;
    DisplayFormat m_format;
    bool m_primary;
    DWORD m_caps;
    uint32_t m_generation;
    std::unique_ptr<uint8_t[]> m_memory;
    gdi::PixelBuffer m_pixels{};
    IDirectDrawClipper* m_clipper = nullptr;
};

// Copies `src` (rectangle `from`) onto `dst` (rectangle `to`, which may reach outside `clip`),
// writing only inside `clip`; nearest-neighbour when the sizes differ. `convert` passes every
// pixel through the accessor's rules even when the formats match.
void CopyPixels(const gdi::PixelBuffer& dst, const RECT& to, const RECT& clip, const gdi::PixelBuffer& src,
                const RECT& from, bool convert);

}  // namespace nuv::ddraw
