/*
 * Implements surfaces as plain system memory, with a primary surface that has no pixels of its own
 * and only describes the screen. Each surface remembers the loss generation it was made in; once
 * the shared counter moves on, Lock and GetDC fail until Restore catches up. Offscreen pixels are
 * reached directly, through the pointer from Lock or a device context over the same memory.
 */
#include "platform/ddraw/SoftSurface.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/Window.h"
#include "platform/ddraw/Faults.h"
#include "platform/ddraw/SoftClipper.h"
#include "platform/gdi/SurfaceDc.h"

namespace nuv::ddraw {
namespace {

// Exactly 1 GiB is still allowed: 16384 x 16384 at 4 bytes fits, one more row does not.
constexpr uint64_t kMaxSurfaceBytes = 1ull << 30;

}  // namespace

SoftSurface::SoftSurface(const DisplayFormat& format, bool primary, DWORD caps)
    : m_format(format), m_primary(primary), m_caps(caps), m_generation(LossGeneration()) {}

SoftSurface::~SoftSurface() {
    if (m_clipper) m_clipper->Release();
}

SoftSurface* SoftSurface::NewPrimary(const DisplayFormat& format) {
    return new SoftSurface(format, true, DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY);
}

SoftSurface* SoftSurface::NewOffscreen(int width, int height, DWORD caps, const DisplayFormat& format) {
    const int bpp = gdi::BytesPerPixel(format.pixels);
    // Multiplied in 64 bits, as large sizes would overflow an int before the limit is checked.
    const uint64_t bytes = static_cast<uint64_t>(width) * bpp * static_cast<uint64_t>(height);
    if (width <= 0 || height <= 0 || bytes > kMaxSurfaceBytes) return nullptr;
    // Zero-filled, and a failed allocation gives null, which the device reports as out of memory.
    std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[bytes]());
    if (!memory) return nullptr;
    // Video memory is asked for but not had: every surface lives in system memory.
    DWORD where = (caps & DDSCAPS_VIDEOMEMORY) ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY;
    auto* s = new SoftSurface(format, false, DDSCAPS_OFFSCREENPLAIN | where);
    s->m_pixels = {memory.get(), width, height, static_cast<ptrdiff_t>(width) * bpp, format.pixels};
    // Moving the owner does not move the buffer, so the pointer already placed in m_pixels stays
    // valid.
    s->m_memory = std::move(memory);
    return s;
}

DWORD SoftSurface::Release() {
    DWORD left = --m_refs;
    if (left == 0) delete this;
    return left;
}

bool SoftSurface::Lost() const { return m_generation != LossGeneration(); }

// Only the whole surface can be locked. Loss is tested before the injected fault, so a lost
// surface does not use one up.
HRESULT SoftSurface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD, HANDLE) {
    if (rect || !desc) return DDERR_INVALIDPARAMS;
    if (Lost()) return DDERR_SURFACELOST;
    if (HRESULT fault = TakeFault(FaultKind::Lock)) return fault;
    if (m_primary) return DDERR_UNSUPPORTED;
    GetSurfaceDesc(desc);
    desc->lpSurface = m_pixels.top;
    return DD_OK;
}

// Lock hands out the real pixels, so there is nothing to copy back.
HRESULT SoftSurface::Unlock(void*) { return DD_OK; }

HRESULT SoftSurface::GetDC(HDC* dc) {
    if (!dc) return DDERR_INVALIDPARAMS;
    if (Lost()) return DDERR_SURFACELOST;
    if (m_primary) return DDERR_UNSUPPORTED;
    *dc = gdi::CreateSurfaceDc(m_pixels);
    return *dc ? DD_OK : DDERR_GENERIC;
}

HRESULT SoftSurface::ReleaseDC(HDC dc) { return gdi::DeleteSurfaceDc(dc) ? DD_OK : DDERR_INVALIDPARAMS; }

HRESULT SoftSurface::Restore() {
    if (!Lost()) return DD_OK;
    // A failed restore leaves the surface lost, so the caller can try again. Success keeps the old
    // pixels.
    if (HRESULT fault = TakeFault(FaultKind::Restore)) return fault;
    m_generation = LossGeneration();
    return DD_OK;
}

HRESULT SoftSurface::IsLost() { return Lost() ? DDERR_SURFACELOST : DD_OK; }

HRESULT SoftSurface::SetClipper(IDirectDrawClipper* clipper) {
    // The new clipper is referenced before the old one is released; setting the same one again
    // could otherwise delete it in between.
    if (clipper) clipper->AddRef();
    if (m_clipper) m_clipper->Release();
    m_clipper = clipper;
    return DD_OK;
}

HRESULT SoftSurface::GetPixelFormat(DDPIXELFORMAT* format) {
    if (!format) return DDERR_INVALIDPARAMS;
    *format = m_format.described;
    return DD_OK;
}

HRESULT SoftSurface::GetSurfaceDesc(DDSURFACEDESC* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    // Clears lpSurface as well, which Lock fills in afterwards.
    std::memset(desc, 0, sizeof *desc);
    desc->dwSize = sizeof *desc;
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    const int bpp = gdi::BytesPerPixel(m_format.pixels);
    if (m_primary) {
        desc->dwWidth = static_cast<DWORD>(GetSystemMetrics(SM_CXSCREEN));
        desc->dwHeight = static_cast<DWORD>(GetSystemMetrics(SM_CYSCREEN));
    } else {
        desc->dwWidth = static_cast<DWORD>(m_pixels.width);
        desc->dwHeight = static_cast<DWORD>(m_pixels.height);
    }
    // Rows are packed without padding: 101 pixels at 3 bytes give a pitch of 303.
    desc->lPitch = static_cast<LONG>(desc->dwWidth) * bpp;
    desc->ddpfPixelFormat = m_format.described;
    desc->ddsCaps.dwCaps = m_caps;
    return DD_OK;
}

}  // namespace nuv::ddraw
