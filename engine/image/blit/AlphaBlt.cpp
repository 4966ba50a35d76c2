// Copy, keyed and alpha blits: the loops over plain views, then the CDIB and surface members
// that clip, lock and hand the views over.
#include "engine/image/blit/AlphaBlt.h"

#include <cstring>
#include <vector>

#include "engine/image/Mmx.h"
#include "engine/image/blit/BlitClip.h"
#include "engine/image/blit/ByteMix.h"
#include "engine/image/blit/Mix16.h"
#include "engine/image/blit/SurfaceViews.h"
#include "engine/image/blit/TableMix.h"
#include "engine/log/ErrorLog.h"

namespace blit {

namespace {

// Calls copy once per row, top row first, with the addresses of the rectangle's first destination
// and source byte. The same copy object serves the whole loop, so the mutable lambdas below can
// count alpha rows in their own state.
template <class Copy>
void EachRow(const PixelView& d, const PixelView& s, const BlitRect& r, int bytes, Copy copy) {
    for (int j = 0; j < r.height; ++j)
        copy(d.Row(r.dy + j) + r.dx * bytes, s.Row(r.sy + j) + r.sx * bytes);
}

// The plane is indexed by source coordinates, so it must reach the rectangle's right and bottom
// edges: sx 10 and width 20 need a plane at least 30 wide.
bool Covers(const CAlphaPlane& alpha, const BlitRect& r) {
    return alpha.HasData() && alpha.GetWidth() >= r.sx + r.width && alpha.GetHeight() >= r.sy + r.height;
}

template <uint32_t Format>
void Alpha16(const PixelView& d, const PixelView& s, const CAlphaPlane& alpha, const BlitRect& r) {
    EachRow(d, s, r, 2, [&, row = r.sy](uint8_t* dp, const uint8_t* sp) mutable {
        MixRow16ByWeights<Format>(dp, dp, sp, alpha.GetRow(row++) + r.sx, r.width);
    });
}

// The table rule on every byte, each with its pixel's alpha.
void AlphaTable(const PixelView& d, const PixelView& s, const CAlphaPlane& alpha, const BlitRect& r, int bpp) {
    const int bytes = r.width * bpp;
    // With 3-byte pixels each alpha byte is spread over its pixel's bytes, and one buffer serves
    // all rows. With 4-byte pixels it stays empty, because QuadWeights takes the alpha row itself.
    std::vector<uint8_t> weights(bpp == 3 ? bytes : 0);
    EachRow(d, s, r, bpp, [&, row = r.sy](uint8_t* dp, const uint8_t* sp) mutable {
        const uint8_t* a = alpha.GetRow(row++) + r.sx;
        if (bpp == 4) {
            TableBlendRow(dp, dp, sp, QuadWeights{a}, 0, bytes);
        } else {
            ExpandWeights(a, r.width, bpp, weights.data());
            TableBlendRow(dp, dp, sp, ByteWeights{weights.data()}, 0, bytes);
        }
    });
}

// Groups of 8 bytes from the row's first byte: clear groups untouched, opaque ones copied, the
// rest by the MMX rule; the bytes after the last whole group by the table rule.
void AlphaGroups(const PixelView& d, const PixelView& s, const CAlphaPlane& alpha, const BlitRect& r, int bpp) {
    // Ten 3-byte pixels make 30 bytes: three groups cover bytes 0 to 23 and the table rule takes
    // 24 to 29.
    const int bytes = r.width * bpp, groups = bytes / 8;
    std::vector<uint8_t> weights(bpp == 3 ? bytes : 0);
    EachRow(d, s, r, bpp, [&, row = r.sy](uint8_t* dp, const uint8_t* sp) mutable {
        const uint8_t* a = alpha.GetRow(row++) + r.sx;
        if (bpp == 4) {
            MixGroups8888Skip(dp, sp, a, groups);
        } else {
            ExpandWeights(a, r.width, bpp, weights.data());
            MixGroups<0, true>(dp, dp, sp, ByteWeights{weights.data()}, groups);
        }
        // A group may end inside a 3-byte pixel, so the rest is walked by bytes and i / bpp finds
        // the pixel: byte 24 uses the alpha of pixel 8.
        for (int i = groups * 8; i < bytes; ++i) dp[i] = TableBlend(dp[i], sp[i], a[i / bpp]);
    });
}

}  // namespace

void CopyPixels(const PixelView& d, const PixelView& s, const BlitRect& r) {
    const int bpp = PixelBytes(d.format);
    if (!bpp) return;
    // memmove allows source and destination to overlap within a row, as when a system-memory
    // surface is copied sideways onto itself.
    EachRow(d, s, r, bpp, [&](uint8_t* dp, const uint8_t* sp) { std::memmove(dp, sp, static_cast<size_t>(r.width) * bpp); });
}

// Only the destination's format is consulted, so the source must have the same layout. Pixels of
// the key colour leave the destination as it was, the others are copied whole; an unknown format
// draws nothing.
void CopyKeyed(const PixelView& d, const PixelView& s, const BlitRect& r) {
    switch (d.format) {
    case 555:
    case 565: {
        const bool is555 = d.format == 555;
        EachRow(d, s, r, 2, [&](uint8_t* dp, const uint8_t* sp) {
            for (int x = 0; x < r.width; ++x) {
                const uint16_t p = Load16(sp + 2 * x);
                if (!(is555 ? IsKey555(p) : IsKey565(p))) Store16(dp + 2 * x, p);
            }
        });
        break;
    }
    case 888:
        EachRow(d, s, r, 3, [&](uint8_t* dp, const uint8_t* sp) {
            for (int x = 0; x < r.width; ++x)
                if (!IsKey888(sp + 3 * x)) std::memcpy(dp + 3 * x, sp + 3 * x, 3);
        });
        break;
    case 8888:
        EachRow(d, s, r, 4, [&](uint8_t* dp, const uint8_t* sp) {
            for (int x = 0; x < r.width; ++x) {
                const uint32_t p = Load32(sp + 4 * x);
                if (!IsKey8888(p)) Store32(dp + 4 * x, p);
            }
        });
        break;
    default: break;
    }
}

// False means only that the format is unknown, which the caller logs. A missing or too small alpha
// plane draws nothing and still gives true. The mmx flag has no effect on the 16-bit formats.
bool AlphaBlendSurface(const PixelView& d, const PixelView& s, const CAlphaPlane& alpha, const BlitRect& r,
                       bool mmx) {
    const int bpp = PixelBytes(d.format);
    if (!bpp) return false;
    if (!Covers(alpha, r)) return true;
    switch (d.format) {
    case 555: Alpha16<555>(d, s, alpha, r); break;
    case 565: Alpha16<565>(d, s, alpha, r); break;
    default:
        if (mmx)
            AlphaGroups(d, s, alpha, r, bpp);
        else
            AlphaTable(d, s, alpha, r, bpp);
        break;
    }
    return true;
}

// floor((d*(255-a) + s*a + 255) / 256) on every byte: a clear group keeps d and an opaque one
// gives s by the formula itself, so the grouped and the byte-wise paths agree.
void AlphaBlendDib(const PixelView& d, const PixelView& s, const CAlphaPlane& alpha, const BlitRect& r) {
    if (!Covers(alpha, r)) return;
    const int bytes = r.width * 3, groups = bytes / 8;
    std::vector<uint8_t> weights(bytes);
    EachRow(d, s, r, 3, [&, row = r.sy](uint8_t* dp, const uint8_t* sp) mutable {
        ExpandWeights(alpha.GetRow(row++) + r.sx, r.width, 3, weights.data());
        MixGroups<255, false>(dp, dp, sp, ByteWeights{weights.data()}, groups);
        // For d 100, s 200 and weight 128 the sum is 12700 + 25600 + 255 = 38555, which gives 150.
        // The largest sum, 65280, gives 255, so the cast loses nothing.
        for (int i = groups * 8; i < bytes; ++i)
            dp[i] = static_cast<uint8_t>((dp[i] * (255 - weights[i]) + sp[i] * weights[i] + 255) >> 8);
    });
}

}  // namespace blit

void CDIB::Blt(int dx, int dy, int w, int h, CDIB* source, int sx, int sy, int mode) {
    if (!source || source == this || !m_pixels || !source->m_pixels) return;
    BlitRect r;
    // The inner loops do no bounds checks of their own; they rely on this clipping against both
    // pictures.
    if (!ClipTransfer(dx, dy, w, h, sx, sy, m_width, m_height, source->m_width, source->m_height, &r)) return;
    if (mode == 2) {
        InnerAlphaBlt(r.dx, r.dy, r.width, r.height, source, r.sx, r.sy);
    } else if (mode == 0) {
        blit::CopyPixels(DibPixels(*this), DibPixels(*source), r);
    } else {
        blit::CopyKeyed(DibPixels(*this), DibPixels(*source), r);
    }
}

// The rectangle must already be clipped to both pictures. The weights come from the source's alpha
// plane, and this picture's own plane is neither read nor changed.
int CDIB::InnerAlphaBlt(int dx, int dy, int w, int h, CDIB* source, int sx, int sy) {
    if (source == this) return 1;
    if (!source || !m_pixels || !source->m_pixels) return 0;
    blit::AlphaBlendDib(DibPixels(*this), DibPixels(*source), source->m_alpha, {dx, dy, sx, sy, w, h});
    return 0;
}

int CDirectDrawSurface::Blt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy, int mode) {
    if (m_pixelFormat == 0) {
        // A source without CDIB pixels draws nothing here, and the result is 0 all the same.
        CDIB::Blt(dx, dy, w, h, source, sx, sy, mode);
        return 0;
    }
    if (!m_surface || !source || !source->m_surface) return 3;
    uint8_t* d = Lock();
    uint8_t* s = source->Lock();
    // Each exit must pass through this once; it gives back just the locks that were obtained.
    auto unlock = [&] {
        if (s) source->Unlock();
        if (d) Unlock();
    };
    BlitRect r;
    if (!d || !s ||
        !ClipTransfer(dx, dy, w, h, sx, sy, GetWidth(), GetHeight(), source->GetWidth(), source->GetHeight(), &r)) {
        unlock();
        return 1;
    }
    if (mode == 2) {
        // InnerAlphaBlt locks both surfaces itself, so these locks go first. It does not mark the
        // area dirty, hence the call here, and its result is dropped: a surface blended onto
        // itself gives 0 with nothing drawn.
        unlock();
        AddDirtyRect(r.dx, r.dy, r.dx + r.width, r.dy + r.height);
        InnerAlphaBlt(r.dx, r.dy, r.width, r.height, source, r.sx, r.sy);
        return 0;
    }
    AddDirtyRect(r.dx, r.dy, r.dx + r.width, r.dy + r.height);
    // The source is viewed in this surface's format rather than by its own code, so both must
    // share one pixel layout.
    const PixelView dv = SurfacePixels(*this, d), sv = SurfacePixels(*source, s, m_pixelFormat);
    if (mode == 0)
        blit::CopyPixels(dv, sv, r);
    else
        blit::CopyKeyed(dv, sv, r);
    unlock();
    return 0;
}

int CDirectDrawSurface::InnerAlphaBlt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy) {
    // Tested before the format code, so a surface given itself gets 4 in both forms and the base's
    // 1 is not reached from here.
    if (source == this) return 4;
    if (m_pixelFormat == 0) return CDIB::InnerAlphaBlt(dx, dy, w, h, source, sx, sy);
    if (!source) return 0;
    uint8_t* d = Lock();
    uint8_t* s = source->Lock();
    if (d && s) {
        // Read afresh on each call, so a later processor test can switch the path for the 24-bit
        // and 32-bit formats.
        const bool mmx = IsMmxAvailable() != 0;
        if (!blit::AlphaBlendSurface(SurfacePixels(*this, d), SurfacePixels(*source, s, m_pixelFormat),
                                     *source->GetAlphaPlane(), {dx, dy, sx, sy, w, h}, mmx)) {
            if (mmx)
                g_errorLog.Print("CDirectDrawSurface::InnerAlphaBlt(MMX on)で謎のピクセルフォーマットが…");
            else
                g_errorLog.Print("CDirectDrawSurface::InnerAlphaBlt(MMX off)で謎のピクセルフォーマットが…");
        }
    }
    if (s) source->Unlock();
    if (d) Unlock();
    return 0;
}
