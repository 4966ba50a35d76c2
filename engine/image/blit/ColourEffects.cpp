// Invert, bright copy, noise, the additive stretched blits and the screen blend: loops, then the
// members.
#include "engine/image/blit/ColourEffects.h"

#include <algorithm>

#include "engine/image/blit/BlitClip.h"
#include "engine/image/blit/SurfaceViews.h"
#include "engine/log/ErrorLog.h"

namespace blit {

namespace {

// Each field of two 16-bit pixels added with saturation.
uint16_t AddFields(uint16_t d, uint16_t s, const Fields16& f) {
    // Only the bits of f.spare start out set, taken from d and never from s; the field positions
    // start at 0, so the loop can OR each result in.
    uint16_t out = d & f.spare;
    for (int k = 0; k < 3; ++k) {
        const int max = (1 << f.bits[k]) - 1;
        // The clamp keeps a sum from carrying into the neighbouring field: with 5 bits, 20 + 15 =
        // 35 is stored as 31.
        out |= static_cast<uint16_t>(std::min(max, Field(d, f, k) + Field(s, f, k)) << f.shift[k]);
    }
    return out;
}

// The sum is formed in int, so 200 + 100 reaches the clamp as 300 and gives 255 instead of
// wrapping to 44.
uint8_t AddByte(int d, int s) { return static_cast<uint8_t>(std::min(255, d + s)); }

// d + floor(s * (max - d) / (max + 1)) per field.
uint16_t ScreenFields(uint16_t d, uint16_t s, const Fields16& f) {
    uint16_t out = d & f.spare;
    for (int k = 0; k < 3; ++k) {
        const int bits = f.bits[k], fd = Field(d, f, k), fs = Field(s, f, k);
        // The shift divides by max + 1, so the amount added stays within the room left and no
        // clamp is needed. With 5 bits, fd = 10 and fs = 31 give 31 * 21 = 651, 651 >> 5 = 20,
        // result 30.
        out |= static_cast<uint16_t>((fd + ((fs * (((1 << bits) - 1) - fd)) >> bits)) << f.shift[k]);
    }
    return out;
}

// Needs no clamp, since less than 255 - d is added unless d is already 255: d = 100, s = 200 gives
// 100 + (31000 >> 8) = 221.
uint8_t ScreenByte(int d, int s) { return static_cast<uint8_t>(d + (((255 - d) * s) >> 8)); }

// A linear congruential step modulo 2^32. The grey comes from bits 16 to 23 because the low bits
// of such a generator repeat after short periods. Seed 1 becomes 1103527590, which gives grey 198.
uint32_t NextGrey(uint32_t* seed) {
    *seed = *seed * 1103515245u + 12345u;
    return (*seed >> 16) & 0xFF;
}

// The grey loses its low bits to fit the fields: 198 becomes 24 in a 5-bit field and 49 in the
// 6-bit one. Bit 15 of a 555 pixel and the top byte of an 8888 pixel are written as 0.
void PutGrey(uint8_t* p, uint32_t format, uint32_t g) {
    switch (format) {
    case 555: Store16(p, static_cast<uint16_t>((g >> 3) << 10 | (g >> 3) << 5 | g >> 3)); break;
    case 565: Store16(p, static_cast<uint16_t>((g >> 3) << 11 | (g >> 2) << 5 | g >> 3)); break;
    case 888: p[0] = p[1] = p[2] = static_cast<uint8_t>(g); break;
    case 8888: Store32(p, g << 16 | g << 8 | g); break;
    default: break;
    }
}

// Surfaces and pictures each advance a sequence of their own, and the seeds live on between calls,
// so a second noise call continues where the first one stopped.
uint32_t g_surfaceSeed = 1;
uint32_t g_pictureSeed = 1;

}  // namespace

void InvertPixels(const PixelView& d) {
    for (int y = 0; y < d.height; ++y) {
        uint8_t* p = d.Row(y);
        switch (d.format) {
        case 555:
        case 565: {
            // The mask leaves bit 15 of a 555 pixel at 0, whatever it held before.
            const uint16_t mask = d.format == 555 ? 0x7FFF : 0xFFFF;
            for (int x = 0; x < d.width; ++x) Store16(p + 2 * x, static_cast<uint16_t>(~Load16(p + 2 * x) & mask));
            break;
        }
        case 888:
            for (int i = 0; i < d.width * 3; ++i) p[i] = static_cast<uint8_t>(~p[i]);
            break;
        case 8888:
            // Only the three low bytes are inverted; the top byte ends up 0.
            for (int x = 0; x < d.width; ++x) Store32(p + 4 * x, ~Load32(p + 4 * x) & 0xFFFFFF);
            break;
        default: return;
        }
    }
}

// The layout is taken from d.format for both views, so s must hold pixels of the same format, and
// width x height must fit inside both.
void BrightCopyPixels(const PixelView& d, const PixelView& s, int width, int height, int value) {
    const int bpp = PixelBytes(d.format);
    const uint16_t grey = d.format == 555 ? Pack555(value, value, value) : Pack565(value, value, value);
    for (int y = 0; y < height; ++y) {
        uint8_t* dp = d.Row(y);
        const uint8_t* sp = s.Row(y);
        if (bpp == 2) {
            const Fields16& f = FieldsOf(d.format);
            // The source pixel is the first argument, so the spare bits of the result come from
            // the source and not from the old destination.
            for (int x = 0; x < width; ++x) Store16(dp + 2 * x, AddFields(Load16(sp + 2 * x), grey, f));
        } else {
            // Runs over raw bytes, so in a 4-byte pixel the top byte is raised along with the
            // colours.
            for (int i = 0; i < width * bpp; ++i) dp[i] = AddByte(sp[i], value);
        }
    }
}

// Pairs are counted within each row, one grey per pair. With an odd width the last column keeps
// its pixels: width 5 gives two pairs, columns 0 to 3.
bool NoiseRows(const PixelView& d, uint32_t* seed) {
    const int bpp = PixelBytes(d.format);
    if (!bpp) return false;
    for (int y = 0; y < d.height; ++y) {
        uint8_t* p = d.Row(y);
        for (int pair = 0; pair < d.width / 2; ++pair) {
            const uint32_t g = NextGrey(seed);
            PutGrey(p + 2 * pair * bpp, d.format, g);
            PutGrey(p + (2 * pair + 1) * bpp, d.format, g);
        }
    }
    return true;
}

// One sequence through the picture: with an odd width a pair runs on into the next row.
void NoisePairs(const PixelView& d, uint32_t* seed) {
    // Widened before multiplying, so a large picture cannot overflow int. An odd pixel count
    // leaves the very last pixel alone: 3 x 3 gives 4 pairs, pixels 0 to 7.
    const int64_t pairs = static_cast<int64_t>(d.width) * d.height / 2;
    for (int64_t k = 0; k < pairs; ++k) {
        const uint32_t g = NextGrey(seed);
        // i numbers the pixels row after row. At width 3, pair 1 covers pixels 2 and 3, the end of
        // row 0 and the start of row 1.
        for (int64_t i = 2 * k; i < 2 * k + 2; ++i)
            PutGrey(d.Row(static_cast<int>(i / d.width)) + (i % d.width) * 3, 888, g);
    }
}

// Nearest-pixel sampling with 16.16 fixed-point steps. The mask is addressed by destination
// position, not by source position; only the value 255 blocks a pixel, and any other value lets
// the full sum through.
void AddStretchPixels(const PixelView& d, const PixelView& s, const BlitRect& r, int64_t stepX, int64_t stepY,
                      const CAlphaPlane* mask) {
    const int bpp = PixelBytes(d.format);
    if (!bpp) return;
    if (mask && !mask->HasData()) mask = nullptr;
    // Starting at the cut-off rows times the step makes a clipped blit sample as the whole one
    // would. A source 4 high drawn 8 high has step 32768; with 3 rows cut off, v = 98304 and
    // source row 1 comes first.
    int64_t v = r.sy * stepY;
    for (int j = 0; j < r.height; ++j, v += stepY) {
        const int y = r.dy + j;
        uint8_t* dp = d.Row(y);
        const uint8_t* sp = s.Row(static_cast<int>(v >> 16));
        // Rows below the mask's extent, like columns to its right, count as unmasked and are
        // drawn.
        const uint8_t* m = mask && y < mask->GetHeight() ? mask->GetRow(y) : nullptr;
        int64_t u = r.sx * stepX;
        for (int i = 0; i < r.width; ++i, u += stepX) {
            const int x = r.dx + i;
            if (m && x < mask->GetWidth() && m[x] == 255) continue;
            uint8_t* q = dp + x * bpp;
            const uint8_t* p = sp + (u >> 16) * bpp;
            if (bpp == 2)
                Store16(q, AddFields(Load16(q), Load16(p), FieldsOf(d.format)));
            else
                for (int k = 0; k < bpp; ++k) q[k] = AddByte(q[k], p[k]);
        }
    }
}

// Same-size blend that leaves the destination alone where the source pixel is the format's key.
// The source is read in d.format, so both views must share it.
void ScreenPixels(const PixelView& d, const PixelView& s, const BlitRect& r) {
    const int bpp = PixelBytes(d.format);
    for (int j = 0; j < r.height; ++j) {
        uint8_t* dp = d.Row(r.dy + j) + r.dx * bpp;
        const uint8_t* sp = s.Row(r.sy + j) + r.sx * bpp;
        for (int x = 0; x < r.width; ++x, dp += bpp, sp += bpp) {
            switch (d.format) {
            case 555:
            case 565: {
                const uint16_t p = Load16(sp);
                // This break leaves only the switch, so both pointers still advance past a key
                // pixel.
                if (d.format == 555 ? IsKey555(p) : IsKey565(p)) break;
                Store16(dp, ScreenFields(Load16(dp), p, FieldsOf(d.format)));
                break;
            }
            case 888:
            case 8888:
                if (d.format == 888 ? IsKey888(sp) : IsKey8888(Load32(sp))) break;
                for (int k = 0; k < bpp; ++k) dp[k] = ScreenByte(dp[k], sp[k]);
                break;
            default: return;
            }
        }
    }
}

// Puts both sequences back to their starting value, so the noise that follows is repeatable.
void ResetNoiseSeedsForTest() { g_surfaceSeed = g_pictureSeed = 1; }

uint32_t* SurfaceNoiseSeed() { return &g_surfaceSeed; }
uint32_t* PictureNoiseSeed() { return &g_pictureSeed; }

}  // namespace blit

namespace {

int Min(int a, int b) { return a < b ? a : b; }

// Clips the destination rectangle and works out the steps; false when nothing remains (a width
// or height of 0 included, before any division).
bool PlanAddStretch(int x, int y, int w, int h, int dstW, int dstH, int srcW, int srcH, BlitRect* r, int64_t* stepX,
                    int64_t* stepY) {
    // The size test must come first, as w and h are the divisors. The steps use the unclipped w
    // and h, so clipping does not change the scale: a source 100 wide drawn 50 wide steps by
    // 131072, two source pixels each time.
    if (w <= 0 || h <= 0 || !ClipFill(x, y, w, h, dstW, dstH, r)) return false;
    *stepX = (static_cast<int64_t>(srcW) << 16) / w;
    *stepY = (static_cast<int64_t>(srcH) << 16) / h;
    // ClipFill's source start is what was cut off at the left and top.
    return true;
}

}  // namespace

namespace blit {
uint32_t* SurfaceNoiseSeed();
uint32_t* PictureNoiseSeed();
}  // namespace blit

void CDIB::Invert() {
    if (m_pixels) blit::InvertPixels(DibPixels(*this));
}

int CDIB::BrightCopy(CDIB* source, uint8_t value) {
    if (!source || !m_pixels || !source->m_pixels) return 1;
    // Only the common top-left extent is copied; destination pixels beyond a smaller source stay
    // as they are.
    blit::BrightCopyPixels(DibPixels(*this), DibPixels(*source), Min(m_width, source->m_width),
                           Min(m_height, source->m_height), value);
    return 0;
}

// The rectangle arguments are ignored; the whole picture is filled.
int CDIB::Noise(int, int, int, int) {
    if (!m_pixels) return 1;
    blit::NoisePairs(DibPixels(*this), blit::PictureNoiseSeed());
    return 0;
}

// Returns 0 when drawn, 1 without own pixels, 2 without a usable source and 3 when clipping leaves
// nothing. Clipping is tested before the pixels, so 3 wins over 1.
int CDIB::AddStretchBlt(int x, int y, int w, int h, CDIB* source) {
    if (!source) return 2;
    BlitRect r;
    int64_t stepX, stepY;
    if (!PlanAddStretch(x, y, w, h, m_width, m_height, source->m_width, source->m_height, &r, &stepX, &stepY)) return 3;
    if (!m_pixels) return 1;
    // An empty source has no pixel to sample, yet its step of 0 would still point at row or column
    // 0.
    if (!source->m_pixels || source->m_width < 1 || source->m_height < 1) return 2;
    blit::AddStretchPixels(DibPixels(*this), DibPixels(*source), r, stepX, stepY, nullptr);
    return 0;
}

int CDIB::ScreenBlt(int dx, int dy, int w, int h, CDIB* source, int sx, int sy) {
    if (!source) return 2;
    BlitRect r;
    // Clips against both pictures at once, so the loops need no bounds tests of their own.
    if (!ClipTransfer(dx, dy, w, h, sx, sy, m_width, m_height, source->m_width, source->m_height, &r)) return 3;
    if (!m_pixels) return 1;
    if (!source->m_pixels) return 2;
    blit::ScreenPixels(DibPixels(*this), DibPixels(*source), r);
    return 0;
}

void CDirectDrawSurface::Invert() {
    // Format 0 means the pixels are those of the CDIB base, which are reached without Lock; the
    // other members here branch the same way.
    if (m_pixelFormat == 0) return CDIB::Invert();
    if (uint8_t* d = Lock()) {
        blit::InvertPixels(SurfacePixels(*this, d));
        Unlock();
    }
}

int CDirectDrawSurface::BrightCopy(CDirectDrawSurface* source, uint8_t value) {
    if (m_pixelFormat == 0) return CDIB::BrightCopy(source, value);
    if (!source) return 1;
    uint8_t* d = Lock();
    uint8_t* s = source->Lock();
    if (d && s)
        blit::BrightCopyPixels(SurfacePixels(*this, d), SurfacePixels(*source, s, m_pixelFormat),
                               Min(GetWidth(), source->GetWidth()), Min(GetHeight(), source->GetHeight()), value);
    // Each surface is unlocked only if its own Lock succeeded, so one failure does not leave the
    // other locked.
    if (s) source->Unlock();
    if (d) Unlock();
    return d && s ? 0 : 1;
}

int CDirectDrawSurface::Noise(int x, int y, int w, int h) {
    if (m_pixelFormat == 0) return CDIB::Noise(x, y, w, h);
    uint8_t* d = Lock();
    if (!d) return 1;
    // An unknown format is logged and draws nothing, but the call still returns 0; 1 is kept for a
    // failed Lock.
    if (!blit::NoiseRows(SurfacePixels(*this, d), blit::SurfaceNoiseSeed()))
        g_errorLog.Print("CDirectDrawSurface::Noiseで謎のピクセルフォーマットが… %d", static_cast<int>(m_pixelFormat));
    Unlock();
    return 0;
}

int CDirectDrawSurface::AddStretchBltMasked(int x, int y, int w, int h, CDirectDrawSurface* source,
                                            const CAlphaPlane& mask) {
    const CAlphaPlane* m = &mask;
    if (m_pixelFormat == 0) {
        // The picture form honours the mask too: the weather keeps flakes behind the scene.
        if (!source) return 2;
        BlitRect r;
        int64_t stepX, stepY;
        // The qualified calls take the sizes of the CDIB base, matching the DibPixels views used
        // below.
        if (!PlanAddStretch(x, y, w, h, CDIB::GetWidth(), CDIB::GetHeight(), source->CDIB::GetWidth(),
                            source->CDIB::GetHeight(), &r, &stepX, &stepY))
            return 3;
        if (!m_pixels) return 1;
        if (!source->m_pixels) return 2;
        blit::AddStretchPixels(DibPixels(*this), DibPixels(*source), r, stepX, stepY, m);
        return 0;
    }
    if (!source) return 2;
    BlitRect r;
    int64_t stepX, stepY;
    // Clipping comes before locking, so a blit that lies wholly outside never locks either
    // surface.
    if (!PlanAddStretch(x, y, w, h, GetWidth(), GetHeight(), source->GetWidth(), source->GetHeight(), &r, &stepX,
                        &stepY))
        return 3;
    uint8_t* d = Lock();
    if (!d) return 1;
    uint8_t* s = source->Lock();
    // The destination is already locked here, so this exit has to release it, and the source too
    // if that was locked.
    if (!s || source->GetWidth() < 1 || source->GetHeight() < 1) {
        if (s) source->Unlock();
        Unlock();
        return 2;
    }
    blit::AddStretchPixels(SurfacePixels(*this, d), SurfacePixels(*source, s, m_pixelFormat), r, stepX, stepY, m);
    source->Unlock();
    Unlock();
    return 0;
}

int CDirectDrawSurface::AddStretchBlt(int x, int y, int w, int h, CDirectDrawSurface* source) {
    if (m_pixelFormat == 0) return CDIB::AddStretchBlt(x, y, w, h, source);
    // Stands for "no mask", since AddStretchPixels drops a plane without data; static, so it is
    // built only once.
    static const CAlphaPlane kNoMask;
    return AddStretchBltMasked(x, y, w, h, source, kNoMask);
}

int CDirectDrawSurface::ScreenBlt(int dx, int dy, int w, int h, CDirectDrawSurface* source, int sx, int sy) {
    if (m_pixelFormat == 0) return CDIB::ScreenBlt(dx, dy, w, h, source, sx, sy);
    if (!source) return 2;
    BlitRect r;
    if (!ClipTransfer(dx, dy, w, h, sx, sy, GetWidth(), GetHeight(), source->GetWidth(), source->GetHeight(), &r))
        return 3;
    uint8_t* d = Lock();
    if (!d) return 1;
    uint8_t* s = source->Lock();
    if (!s) {
        Unlock();
        return 2;
    }
    // The source memory is viewed in this surface's format, as ScreenPixels reads both sides by
    // d.format.
    blit::ScreenPixels(SurfacePixels(*this, d), SurfacePixels(*source, s, m_pixelFormat), r);
    source->Unlock();
    Unlock();
    return 0;
}

int CDirectDrawSurface::CopyFromDIB(CDIB* picture) {
    // The sizes must match exactly; nothing is scaled or clipped.
    if (!picture || picture->GetWidth() != GetWidth() || picture->GetHeight() != GetHeight()) return 1;
    AddDirtyRect(0, 0, GetWidth(), GetHeight());
    HDC dc = nullptr;
    if (GetDC(&dc) == 0 && dc) {
        // GDI does the copy, so it also converts between differing pixel formats. The DC must be
        // released afterwards, hence the ReleaseDC inside the same branch.
        BitBlt(dc, 0, 0, GetWidth(), GetHeight(), picture->GetDC(), 0, 0, SRCCOPY);
        ReleaseDC(dc);
    }
    return 0;
}

// The reverse direction: the surface lends its DC and the picture's own m_dc receives the pixels,
// under the same exact-size rule.
int CDIB::CopyFromSurface(CDirectDrawSurface* surface) {
    if (!surface || surface->GetWidth() != m_width || surface->GetHeight() != m_height) return 1;
    HDC dc = nullptr;
    if (surface->GetDC(&dc) == 0 && dc) {
        BitBlt(m_dc, 0, 0, m_width, m_height, dc, 0, 0, SRCCOPY);
        surface->ReleaseDC(dc);
    }
    return 0;
}
