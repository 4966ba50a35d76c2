// Blt between surfaces and onto the screen.
#include <algorithm>
#include <cstring>

#include "platform/Display.h"
#include "platform/Window.h"
#include "platform/ddraw/SoftSurface.h"
#include "platform/gdi/ChangedPixels.h"
#include "platform/gdi/ConvertRow.h"

namespace nuv::ddraw {
namespace {

// Empty rectangles count as outside, so one that passes gives CopyPixels no zero width or height
// to divide by.
bool Inside(const RECT& r, int width, int height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

RECT Whole(const gdi::PixelBuffer& p) { return RECT{0, 0, p.width, p.height}; }

}  // namespace

void CopyPixels(const gdi::PixelBuffer& dst, const RECT& to, const RECT& clip, const gdi::PixelBuffer& src,
                const RECT& from, bool convert) {
    const int dw = to.right - to.left, dh = to.bottom - to.top;
    const int sw = from.right - from.left, sh = from.bottom - from.top;
    const bool raw = !convert && src.format == dst.format;
    // Equal sizes copy whole rows. The source column moves by the part clipped off the left: with
    // to.left at -5 and clip.left at 0, reading starts at from.left + 5.
    if (dw == sw && dh == sh) {
        const int w = clip.right - clip.left, sx = from.left + (clip.left - to.left);
        // Within one surface, rows go in the order that reads each one before it is written.
        const bool upward = dst.top == src.top && to.top > from.top;
        for (int k = 0; k < clip.bottom - clip.top; ++k) {
            const int y = upward ? clip.bottom - 1 - k : clip.top + k;
            const uint8_t* s = src.At(sx, from.top + (y - to.top));
            uint8_t* d = dst.At(clip.left, y);
            // Matching formats are copied as bytes, with memmove because a blit within one surface
            // can overlap itself inside a row, which the row order does not cover.
            if (raw)
                std::memmove(d, s, static_cast<size_t>(w) * gdi::BytesPerPixel(dst.format));
            else
                gdi::ConvertRow(src.format, s, dst.format, d, w);
        }
        return;
    }
    for (int y = clip.top; y < clip.bottom; ++y) {
        // Positions scale in 64 bits and round down. Since y - to.top is below dh, the result
        // stays below sh: from 100 source rows to 200, offset 199 reads row 99.
        const int sy = from.top + static_cast<int>(static_cast<int64_t>(y - to.top) * sh / dh);
        for (int x = clip.left; x < clip.right; ++x) {
            const int sx = from.left + static_cast<int>(static_cast<int64_t>(x - to.left) * sw / dw);
            uint32_t v = gdi::LoadRaw(src.format, src.At(sx, sy));
            if (!raw) v = gdi::RgbToRaw(dst.format, gdi::RawToRgb(src.format, v));
            gdi::StoreRaw(dst.format, dst.At(x, y), v);
        }
    }
}

HRESULT SoftSurface::Blt(RECT* dstRect, IDirectDrawSurface* source, RECT* srcRect, DWORD, void*) {
    if (!source) return DDERR_INVALIDPARAMS;
    auto* src = static_cast<SoftSurface*>(source);  // the only surfaces there are
    if (Lost() || src->Lost()) return DDERR_SURFACELOST;
    if (src->m_primary) return DDERR_UNSUPPORTED;
    // An empty source rectangle is a successful no-op. It has to be caught here, because Inside
    // would turn it into DDERR_INVALIDRECT.
    if (srcRect && (srcRect->left >= srcRect->right || srcRect->top >= srcRect->bottom)) return DD_OK;
    const RECT from = srcRect ? *srcRect : Whole(src->m_pixels);
    if (!Inside(from, src->m_pixels.width, src->m_pixels.height)) return DDERR_INVALIDRECT;
    if (m_primary) {
        // The primary's rectangle is in screen coordinates and may reach past the window, so only
        // emptiness is refused here; BltToScreen does the clipping.
        const RECT to = dstRect ? *dstRect
                                : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (to.left >= to.right || to.top >= to.bottom) return DDERR_INVALIDRECT;
        return BltToScreen(to, *src, from);
    }
    const RECT to = dstRect ? *dstRect : Whole(m_pixels);
    if (!Inside(to, m_pixels.width, m_pixels.height)) return DDERR_INVALIDRECT;
    // The target is known to lie inside the surface, so it serves as its own clip.
    CopyPixels(m_pixels, to, to, src->m_pixels, from, false);
    return DD_OK;
}

HRESULT SoftSurface::BltToScreen(const RECT& dst, const SoftSurface& src, const RECT& from) {
    HWND window = nullptr;
    if (m_clipper) m_clipper->GetHWnd(&window);
    WindowImage image{};
    if (!window || !LockWindowImage(window, &image)) return DDERR_NOCLIPLIST;
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // From screen to client coordinates: with the client origin at 100,50, a left edge of 90
    // becomes -10 and is then clipped to 0.
    const RECT to{dst.left - origin.x, dst.top - origin.y, dst.right - origin.x, dst.bottom - origin.y};
    const RECT clip{std::max<LONG>(to.left, 0), std::max<LONG>(to.top, 0), std::min<LONG>(to.right, image.width),
                    std::min<LONG>(to.bottom, image.height)};
    // The target lies wholly outside the client image; drawing nothing is a success.
    if (clip.left >= clip.right || clip.top >= clip.bottom) return DD_OK;
    const gdi::PixelBuffer client{reinterpret_cast<uint8_t*>(image.pixels), image.width, image.height,
                                  static_cast<ptrdiff_t>(image.stride) * 4, gdi::PixelFormat::Bgrx8888};
    // The scaled copy does not report which pixels differ, so the whole clipped area is presented.
    if (to.right - to.left != from.right - from.left || to.bottom - to.top != from.bottom - from.top) {
        CopyPixels(client, to, clip, src.m_pixels, from, true);
        PresentWindowImage(window, clip);
        return DD_OK;
    }
    const RECT changed = gdi::CopyChangedPixels(client, to, clip, src.m_pixels, from);
    if (changed.left < changed.right) PresentWindowImage(window, changed);
    return DD_OK;
}

}  // namespace nuv::ddraw
