// The line members of CDIB and CDirectDrawSurface.
#include "engine/image/DIB.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/image/blit/Lines.h"

namespace {

// Held back where the plane has data covering the point and its byte there is 255.
bool Opaque(const CAlphaPlane& plane, int x, int y) {
    // Only the upper bounds are tested, because the callers clip to a rectangle starting at (0, 0)
    // and x and y are never negative. Points beyond a smaller plane count as not opaque and are
    // drawn.
    return plane.HasData() && x < plane.GetWidth() && y < plane.GetHeight() && plane.GetRow(y)[x] == 255;
}

}  // namespace

int CDIB::ClipLine(int* x1, int* y1, int* x2, int* y2, int left, int top, int right, int bottom) {
    return ClipLineSegment(x1, y1, x2, y2, left, top, right, bottom);
}

int CDIB::DrawLine(int x1, int y1, int x2, int y2, uint8_t level) {
    // The clip rectangle is inclusive, hence width - 1 and height - 1. Only a negative result
    // means nothing to draw; 0 and 1 both leave end points inside the picture, which the unchecked
    // addressing below relies on.
    if (!m_pixels || ClipLine(&x1, &y1, &x2, &y2, 0, 0, m_width - 1, m_height - 1) < 0) return 0;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (!Opaque(m_alpha, x, y)) Lighten(m_pixels + static_cast<size_t>(m_stride) * y + static_cast<size_t>(x) * 3, level);
    });
    return 0;
}

int CDIB::DrawLineMasked(int x1, int y1, int x2, int y2, uint8_t level, const CAlphaPlane& mask) {
    if (!m_pixels || ClipLine(&x1, &y1, &x2, &y2, 0, 0, m_width - 1, m_height - 1) < 0) return 0;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        // The given mask replaces the picture's own alpha plane here; the two are not combined.
        if (!Opaque(mask, x, y)) Lighten(m_pixels + static_cast<size_t>(m_stride) * y + static_cast<size_t>(x) * 3, level);
    });
    return 0;
}

namespace {

int LineOnSurface(CDirectDrawSurface& s, int x1, int y1, int x2, int y2, uint8_t level, const CAlphaPlane* holdBack) {
    // Clipping comes before the lock, so a line that misses the surface returns 0 without locking.
    // The end points are local copies, and the caller's values stay as they were.
    if (CDIB::ClipLine(&x1, &y1, &x2, &y2, 0, 0, s.GetWidth() - 1, s.GetHeight() - 1) < 0) return 0;
    uint8_t* bits = s.Lock();
    if (!bits) return 1;
    DrawLineOnView({bits, s.GetPitch(), s.GetWidth(), s.GetHeight(), s.GetPixelFormat()}, x1, y1, x2, y2, level,
                   holdBack);
    s.Unlock();
    return 0;
}

}  // namespace

int CDirectDrawSurface::DrawLine(int x1, int y1, int x2, int y2, uint8_t level) {
    if (m_pixelFormat == 0) return CDIB::DrawLine(x1, y1, x2, y2, level);
    // The surface's own plane is the hold-back mask. On this path any non-zero byte holds a point
    // back, whereas the CDIB form does so only at 255.
    return LineOnSurface(*this, x1, y1, x2, y2, level, &m_alpha);
}

int CDirectDrawSurface::DrawLineMasked(int x1, int y1, int x2, int y2, uint8_t level, const CAlphaPlane& mask) {
    if (m_pixelFormat == 0) return CDIB::DrawLineMasked(x1, y1, x2, y2, level, mask);
    return LineOnSurface(*this, x1, y1, x2, y2, level, &mask);
}
