// The zoom and rotation members of CDIB and CDirectDrawSurface: each checks and locks, then hands
// plain views to the loops.
#include "engine/image/DIB.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/image/blit/PixelView.h"
#include "engine/image/blit/RotateZoom.h"
#include "engine/image/blit/SmoothZoom.h"

namespace {

// A CDIB is described as 888 in every case, with its stride as the row distance. The view owns
// nothing and is good only as long as the picture keeps its pixels.
PixelView DibView(CDIB& dib) {
    return {dib.GetBits(), static_cast<int>(dib.GetStride()), dib.GetWidth(), dib.GetHeight(), 888};
}

// A locked surface in `format`: a source is read in the destination's layout.
PixelView SurfaceView(CDirectDrawSurface& s, uint8_t* bits, uint32_t format) {
    // The bits must come from a lock that is still held, since the view only borrows them.
    return {bits, s.GetPitch(), s.GetWidth(), s.GetHeight(), format};
}

// The smooth zoom works on a picture together with its alpha plane, so a plane that is missing or
// smaller than the picture is refused. A larger one is accepted.
bool Covers(CAlphaPlane& plane, int width, int height) {
    return plane.HasData() && plane.GetWidth() >= width && plane.GetHeight() >= height;
}

}  // namespace

// Returns 0 when drawn, 2 for a null or unusable source, 1 for an unusable destination, or the
// planner's own non-zero code. The plan is made from sizes alone, so its code comes before any
// complaint about pixels or alpha.
int CDIB::SmoothZoomBlt(int x, int y, CDIB* source, int scale) {
    if (!source) return 2;
    SmoothZoomPlan plan;
    if (int r = PlanSmoothZoom(m_width, m_height, source->m_width, source->m_height, x, y, scale, &plan)) return r;
    if (!m_pixels || !Covers(m_alpha, m_width, m_height)) return 1;
    if (!source->m_pixels || !Covers(source->m_alpha, source->m_width, source->m_height)) return 2;
    RunSmoothZoom(plan, DibView(*this), m_alpha, DibView(*source), source->m_alpha);
    return 0;
}

int CDirectDrawSurface::SmoothZoomBlt(int x, int y, CDirectDrawSurface* source, int scale) {
    if (m_pixelFormat == 0) return CDIB::SmoothZoomBlt(x, y, source, scale);
    if (!source) return 2;
    SmoothZoomPlan plan;
    if (int r = PlanSmoothZoom(GetWidth(), GetHeight(), source->GetWidth(), source->GetHeight(), x, y, scale, &plan))
        return r;
    // Locking starts only after planning has succeeded, so the early returns above have nothing to
    // release.
    uint8_t* d = Lock();
    // The test fails either on the lock or on the alpha plane, so the surface is unlocked only if
    // the lock was obtained.
    if (!d || !Covers(m_alpha, GetWidth(), GetHeight())) {
        if (d) Unlock();
        return 1;
    }
    uint8_t* s = source->Lock();
    // From here the destination lock is held too, and a failure on the source must release both.
    if (!s || !Covers(*source->GetAlphaPlane(), source->GetWidth(), source->GetHeight())) {
        if (s) source->Unlock();
        Unlock();
        return 2;
    }
    RunSmoothZoom(plan, SurfaceView(*this, d, m_pixelFormat), m_alpha, SurfaceView(*source, s, m_pixelFormat),
                  *source->GetAlphaPlane());
    source->Unlock();
    Unlock();
    return 0;
}

int CDIB::RotateZoomBlt(int x, int y, int cx, int cy, CDIB* source, int angle, float zoom) {
    RotateSteps steps;
    // The sums are widened to 64 bits before adding, so a large x and cx cannot overflow an int.
    // Each failure returns 0, the same as success, so a caller cannot tell whether anything was
    // drawn.
    if (!source || !m_pixels ||
        !ComputeRotateSteps(cx, cy, int64_t{x} + cx, int64_t{y} + cy, angle, zoom, m_width + m_height, &steps))
        return 0;
    RunRotateZoom(DibView(*this), DibView(*source), steps);
    return 0;
}

int CDirectDrawSurface::RotateZoomBlt(int x, int y, int cx, int cy, CDirectDrawSurface* source, int angle,
                                      float zoom) {
    if (m_pixelFormat == 0) return CDIB::RotateZoomBlt(x, y, cx, cy, source, angle, zoom);
    // The whole surface is marked dirty before the checks, and stays marked even when a null
    // source, refused steps or a failed lock means nothing is drawn.
    AddDirtyRect(0, 0, GetWidth(), GetHeight());
    RotateSteps steps;
    if (!source ||
        !ComputeRotateSteps(cx, cy, int64_t{x} + cx, int64_t{y} + cy, angle, zoom, GetWidth() + GetHeight(), &steps))
        return 0;
    uint8_t* d = Lock();
    uint8_t* s = source->Lock();
    if (d && s) RunRotateZoom(SurfaceView(*this, d, m_pixelFormat), SurfaceView(*source, s, m_pixelFormat), steps);
    // Both locks are attempted whatever the first one gives, so each is released on its own
    // result.
    if (s) source->Unlock();
    if (d) Unlock();
    return 0;
}

int CDIB::RotateZoomBltKeyed(int x, int y, CDIB* source, int sx, int sy, int sw, int sh, int angle, float zoom) {
    KeyedPlan plan;
    // Planning needs only the destination size and the source rectangle's size, so a planner code
    // is returned even for a null source. With a good plan, a null source draws nothing and
    // returns 0.
    if (int r = PlanRotateZoomKeyed(m_width, m_height, x, y, sw, sh, angle, zoom, &plan)) return r;
    if (source) RunRotateZoomKeyed(plan, DibView(*this), DibView(*source), sx, sy, sw, sh, nullptr);
    return 0;
}

int CDIB::RotateZoomBltKeyedMasked(int x, int y, CDIB* source, int sx, int sy, int sw, int sh, int angle, float zoom,
                                   const CAlphaPlane& mask) {
    KeyedPlan plan;
    if (int r = PlanRotateZoomKeyed(m_width, m_height, x, y, sw, sh, angle, zoom, &plan)) return r;
    // Same path as the unmasked form, except that the mask's address is passed where that one
    // passes null.
    if (source) RunRotateZoomKeyed(plan, DibView(*this), DibView(*source), sx, sy, sw, sh, &mask);
    return 0;
}

namespace {

// Shared by the keyed surface members; a null mask means unmasked. The planner's code is returned
// before any lock is taken, while a null source or a failed lock gives 0.
int KeyedOnSurface(CDirectDrawSurface& dst, int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw, int sh,
                   int angle, float zoom, const CAlphaPlane* mask) {
    KeyedPlan plan;
    if (int r = PlanRotateZoomKeyed(dst.GetWidth(), dst.GetHeight(), x, y, sw, sh, angle, zoom, &plan)) return r;
    if (!source) return 0;
    uint8_t* d = dst.Lock();
    uint8_t* s = source->Lock();
    // The destination's format describes both views, so the loops handle a single pixel layout.
    const uint32_t format = dst.GetPixelFormat();
    if (d && s)
        RunRotateZoomKeyed(plan, SurfaceView(dst, d, format), SurfaceView(*source, s, format), sx, sy, sw, sh, mask);
    if (s) source->Unlock();
    if (d) dst.Unlock();
    return 0;
}

}  // namespace

int CDirectDrawSurface::RotateZoomBltKeyed(int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw, int sh,
                                           int angle, float zoom) {
    if (m_pixelFormat == 0) return CDIB::RotateZoomBltKeyed(x, y, source, sx, sy, sw, sh, angle, zoom);
    return KeyedOnSurface(*this, x, y, source, sx, sy, sw, sh, angle, zoom, nullptr);
}

int CDirectDrawSurface::RotateZoomBltKeyedMasked(int x, int y, CDirectDrawSurface* source, int sx, int sy, int sw,
                                                 int sh, int angle, float zoom, const CAlphaPlane& mask) {
    if (m_pixelFormat == 0) return CDIB::RotateZoomBltKeyedMasked(x, y, source, sx, sy, sw, sh, angle, zoom, mask);
    return KeyedOnSurface(*this, x, y, source, sx, sy, sw, sh, angle, zoom, &mask);
}

// A plane needs no lock, so the steps lead straight to the loop. The result is 0 whether or not
// the steps could be computed.
int CAlphaPlane::RotateZoomBlt(int x, int y, int cx, int cy, const CAlphaPlane& source, int angle, float zoom) {
    RotateSteps steps;
    if (ComputeRotateSteps(cx, cy, int64_t{x} + cx, int64_t{y} + cy, angle, zoom, m_width + m_height, &steps))
        RunRotateZoomPlane(*this, source, steps);
    return 0;
}
