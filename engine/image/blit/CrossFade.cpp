// The cross-fade: one weight for the whole rectangle. Loops over plain views, then the members.
#include "engine/image/blit/CrossFade.h"

#include <algorithm>
#include <cstring>

#include "engine/image/Mmx.h"
#include "engine/image/blit/BlitClip.h"
#include "engine/image/blit/ByteMix.h"
#include "engine/image/blit/Mix16.h"
#include "engine/image/blit/SurfaceViews.h"
#include "engine/image/blit/TableMix.h"

namespace blit {

namespace {

template <class Mix>
void EachRow(const PixelView& d, const PixelView& a, const PixelView& b, const BlitRect& r, int bpp, Mix mix) {
    for (int j = 0; j < r.height; ++j)
        mix(d.Row(r.dy + j) + r.dx * bpp, a.Row(r.dy + j) + r.dx * bpp, b.Row(r.sy + j) + r.sx * bpp);
}

// MMX: groups of 4 pixels weighed (256 - l, l); the pixels after the last group, like the plain
// path, (255 - l, l + 1).
template <uint32_t Format>
void Fade16(const PixelView& d, const PixelView& a, const PixelView& b, const BlitRect& r, int l, bool mmx) {
    const int grouped = mmx ? r.width / 4 * 4 : 0;
    EachRow(d, a, b, r, 2, [&](uint8_t* dp, const uint8_t* ap, const uint8_t* bp) {
        MixRow16Const<Format>(dp, ap, bp, 256 - l, l, grouped);
        MixRow16Const<Format>(dp + 2 * grouped, ap + 2 * grouped, bp + 2 * grouped, 255 - l, l + 1, r.width - grouped);
    });
}

// Groups of 8 bytes by floor((A*(255-l) + B*l) / 256) (none on the plain path), the rest of
// each row by the table rule.
void FadeBytes(const PixelView& d, const PixelView& a, const PixelView& b, const BlitRect& r, int l, bool mmx,
               int bpp) {
    const int bytes = r.width * bpp, groups = mmx ? bytes / 8 : 0;
    EachRow(d, a, b, r, bpp, [&](uint8_t* dp, const uint8_t* ap, const uint8_t* bp) {
        if (bpp == 4)
            MixGroups8888(dp, ap, bp, ConstWeight{l}, groups);
        else
            MixGroups<0, false>(dp, ap, bp, ConstWeight{l}, groups);
        TableBlendRow(dp, ap, bp, ConstWeight{l}, groups * 8, bytes);
    });
}

}  // namespace

void CrossFadeSurface(const PixelView& d, const PixelView& a, const PixelView& b, const BlitRect& r, int level,
                      bool mmx) {
    switch (d.format) {
    case 555: Fade16<555>(d, a, b, r, level, mmx); break;
    case 565: Fade16<565>(d, a, b, r, level, mmx); break;
    case 888: FadeBytes(d, a, b, r, level, mmx, 3); break;
    case 8888: FadeBytes(d, a, b, r, level, mmx, 4); break;
    default: break;
    }
}

void CrossFadeDib(const PixelView& d, const PixelView& a, const PixelView& b, const BlitRect& r, int level, bool mmx) {
    if (level >= 255) {
        EachRow(d, a, b, r, 3, [&](uint8_t* dp, const uint8_t*, const uint8_t* bp) {
            std::memmove(dp, bp, static_cast<size_t>(r.width) * 3);
        });
        return;
    }
    FadeBytes(d, a, b, r, level, mmx, 3);
}

}  // namespace blit

namespace {

// ClipBlt against the destination and B, then cut to A's extent: A is read at the destination's
// coordinates and may be smaller.
bool ClipFade(int dx, int dy, int w, int h, int sx, int sy, const PixelView& d, const PixelView& a,
              const PixelView& b, BlitRect* r) {
    if (!ClipTransfer(dx, dy, w, h, sx, sy, d.width, d.height, b.width, b.height, r)) return false;
    r->width = std::min(r->width, a.width - r->dx);
    r->height = std::min(r->height, a.height - r->dy);
    return r->width > 0 && r->height > 0;
}

void SetOut(int* out, const BlitRect* r) {
    if (!out) return;
    out[0] = r ? r->dx : 0;
    out[1] = r ? r->dy : 0;
    out[2] = r ? r->dx + r->width : 0;
    out[3] = r ? r->dy + r->height : 0;
}

}  // namespace

// Level 0 draws nothing, as the surface form does before it reaches its own loops.
void CDIB::CrossFade(int* out, CDIB* a, int dx, int dy, int w, int h, CDIB* b, int sx, int sy, int level) {
    SetOut(out, nullptr);
    if (level <= 0 || !a || !b || !m_pixels || !a->m_pixels || !b->m_pixels) return;
    const PixelView dv = DibPixels(*this), av = DibPixels(*a), bv = DibPixels(*b);
    BlitRect r;
    if (!ClipFade(dx, dy, w, h, sx, sy, dv, av, bv, &r)) return;
    blit::CrossFadeDib(dv, av, bv, r, std::min(level, 255), IsMmxAvailable() != 0);
    SetOut(out, &r);
}

void CDirectDrawSurface::CrossFade(int* out, CDirectDrawSurface* a, int dx, int dy, int w, int h,
                                   CDirectDrawSurface* b, int sx, int sy, int level) {
    if (m_pixelFormat == 0) {
        CDIB::CrossFade(out, a, dx, dy, w, h, b, sx, sy, level);
        return;
    }
    SetOut(out, nullptr);
    if (level <= 0 || !a || !b) return;
    if (level >= 255) {
        Blt(dx, dy, w, h, b, sx, sy, 0);
        return;
    }
    uint8_t* ap = a->Lock();
    uint8_t* bp = b->Lock();
    uint8_t* dp = Lock();
    BlitRect r;
    const PixelView dv = SurfacePixels(*this, dp), av = SurfacePixels(*a, ap, m_pixelFormat),
                    bv = SurfacePixels(*b, bp, m_pixelFormat);
    const bool drawn = ap && bp && dp && ClipFade(dx, dy, w, h, sx, sy, dv, av, bv, &r);
    if (drawn) {
        AddDirtyRect(r.dx, r.dy, r.dx + r.width, r.dy + r.height);
        blit::CrossFadeSurface(dv, av, bv, r, level, IsMmxAvailable() != 0);
    }
    if (dp) Unlock();
    if (bp) b->Unlock();
    if (ap) a->Unlock();
    if (drawn) SetOut(out, &r);
}
