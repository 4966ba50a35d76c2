// The blend by map: a weight byte per pixel. Loops over plain views, then the members.
#include "engine/image/blit/BlendByMap.h"

#include <algorithm>
#include <vector>

#include "engine/image/Mmx.h"
#include "engine/image/blit/ByteMix.h"
#include "engine/image/blit/Mix16.h"
#include "engine/image/blit/SurfaceViews.h"
#include "engine/image/blit/TableMix.h"

namespace blit {

namespace {

template <class Mix>
void EachRow(const PixelView& d, const PixelView& a, const PixelView& b, const uint8_t* map, int mapPitch,
             int height, Mix mix) {
    for (int y = 0; y < height; ++y) mix(d.Row(y), a.Row(y), b.Row(y), map + static_cast<intptr_t>(y) * mapPitch);
}

// The table rule from byte `from` (a multiple of 8) on; 24-bit rows read their expanded weights.
void MapTable(uint8_t* dp, const uint8_t* ap, const uint8_t* bp, const uint8_t* m, const uint8_t* expanded, int from,
              int bytes, int bpp) {
    if (bpp == 4)
        TableBlendRow(dp, ap, bp, QuadWeights{m}, from, bytes);
    else
        TableBlendRow(dp, ap, bp, ByteWeights{expanded}, from, bytes);
}

// With MMX every whole group of 8 bytes by floor((A*(255-m) + B*m) / 256), no shortcut; the
// rest of the row (all of it on the plain path) by the table rule.
void MapBytes(const PixelView& d, const PixelView& a, const PixelView& b, const uint8_t* map, int mapPitch, int width,
              int height, bool mmx, int bpp, int groups) {
    const int bytes = width * bpp;
    std::vector<uint8_t> weights(bpp == 3 ? bytes : 0);
    EachRow(d, a, b, map, mapPitch, height, [&](uint8_t* dp, const uint8_t* ap, const uint8_t* bp, const uint8_t* m) {
        if (bpp == 3) ExpandWeights(m, width, bpp, weights.data());
        if (!mmx) return MapTable(dp, ap, bp, m, weights.data(), 0, bytes, bpp);
        if (bpp == 4)
            MixGroups8888(dp, ap, bp, QuadWeights{m}, groups);
        else
            MixGroups<0, false>(dp, ap, bp, ByteWeights{weights.data()}, groups);
        MapTable(dp, ap, bp, m, weights.data(), groups * 8, bytes, bpp);
    });
}

}  // namespace

void BlendByMapSurface(const PixelView& d, const PixelView& a, const PixelView& b, const uint8_t* map, int mapPitch,
                       int width, int height, bool mmx) {
    switch (d.format) {
    case 555:
        EachRow(d, a, b, map, mapPitch, height, [&](uint8_t* dp, const uint8_t* ap, const uint8_t* bp,
                                                    const uint8_t* m) { MixRow16ByWeights<555>(dp, ap, bp, m, width); });
        break;
    case 565:
        EachRow(d, a, b, map, mapPitch, height, [&](uint8_t* dp, const uint8_t* ap, const uint8_t* bp,
                                                    const uint8_t* m) { MixRow16ByWeights<565>(dp, ap, bp, m, width); });
        break;
    case 888: MapBytes(d, a, b, map, mapPitch, width, height, mmx, 3, width * 3 / 8); break;
    case 8888: MapBytes(d, a, b, map, mapPitch, width, height, mmx, 4, width * 4 / 8); break;
    default: break;
    }
}

// Groups of 8 pixels (24 bytes) with MMX; the pixels after the last group by the table rule.
void BlendByMapDib(const PixelView& d, const PixelView& a, const PixelView& b, const uint8_t* map, int mapPitch,
                   int width, int height, bool mmx) {
    MapBytes(d, a, b, map, mapPitch, width, height, mmx, 3, width / 8 * 3);
}

}  // namespace blit

namespace {

// Every picture is read over the common extent only: a smaller B or destination is not overrun.
void CommonExtent(const PixelView& d, const PixelView& a, const PixelView& b, int* w, int* h) {
    *w = std::min({d.width, a.width, b.width});
    *h = std::min({d.height, a.height, b.height});
}

}  // namespace

void CDIB::BlendByMap(CDIB* a, CDIB* b, const uint8_t* map) {
    if (!a || !b || !map || !m_pixels || !a->m_pixels || !b->m_pixels) return;
    const PixelView dv = DibPixels(*this), av = DibPixels(*a), bv = DibPixels(*b);
    int w, h;
    CommonExtent(dv, av, bv, &w, &h);
    if (w > 0 && h > 0) blit::BlendByMapDib(dv, av, bv, map, m_width, w, h, IsMmxAvailable() != 0);
}

int CDirectDrawSurface::BlendByMap(CDirectDrawSurface* a, CDirectDrawSurface* b, const uint8_t* map) {
    if (m_pixelFormat == 0) {
        CDIB::BlendByMap(a, b, map);
        return 0;
    }
    if (!a || !b || !map) return 1;
    uint8_t* ap = a->Lock();
    uint8_t* bp = b->Lock();
    uint8_t* dp = Lock();
    const bool locked = ap && bp && dp;
    if (locked) {
        const PixelView dv = SurfacePixels(*this, dp), av = SurfacePixels(*a, ap, m_pixelFormat),
                        bv = SurfacePixels(*b, bp, m_pixelFormat);
        int w, h;
        CommonExtent(dv, av, bv, &w, &h);
        if (w > 0 && h > 0) {
            AddDirtyRect(0, 0, w, h);
            blit::BlendByMapSurface(dv, av, bv, map, GetWidth(), w, h, IsMmxAvailable() != 0);
        }
    }
    if (dp) Unlock();
    if (bp) b->Unlock();
    if (ap) a->Unlock();
    return locked ? 0 : 1;
}
