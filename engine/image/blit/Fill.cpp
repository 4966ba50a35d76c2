// Solid and translucent fills and the fade toward a colour: loops, then the members.
#include "engine/image/blit/Fill.h"

#include <cstring>
#include <vector>

#include "engine/image/blit/BlitClip.h"
#include "engine/image/blit/Mix16.h"
#include "engine/image/blit/SurfaceViews.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blit {

// One row of the colour is built once and copied into every row as a block.
void FillPixels(const PixelView& d, const BlitRect& r, uint8_t red, uint8_t green, uint8_t blue) {
    // A zero pixel size means a format with no layout here, and the call returns before anything
    // is written. The width test keeps a negative width from turning into a huge size_t in the row
    // allocation below; a height of zero or less merely leaves the copy loop empty.
    const int bpp = PixelBytes(d.format);
    if (!bpp || r.width <= 0) return;
    uint8_t pixel[4];
    switch (d.format) {
    case 555: Store16(pixel, Pack555(red, green, blue)); break;
    case 565: Store16(pixel, Pack565(red, green, blue)); break;
    case 888:
        pixel[0] = blue;
        pixel[1] = green;
        pixel[2] = red;
        break;
    default: Store32(pixel, Pack8888(red, green, blue)); break;
    }
    // The row holds only the rectangle's own pixels, so 5 pixels of 888 make 15 bytes. Stride
    // padding and the pixels on either side are never touched.
    std::vector<uint8_t> row(static_cast<size_t>(r.width) * bpp);
    for (size_t i = 0; i < row.size(); i += bpp) std::memcpy(row.data() + i, pixel, bpp);
    for (int j = 0; j < r.height; ++j) std::memcpy(d.Row(r.dy + j) + r.dx * bpp, row.data(), row.size());
}

namespace {

#if defined(__SSE2__)
// The table rule d - floor(d*l/255) + share on the colour bytes of four 8888 pixels a step, with
// floor(t/255) = (t * 0x8081) >> 23 for 16-bit t; the fourth bytes keep their value. Returns the
// pixels done.
int FadeFour8888(uint8_t* p, int width, int level, const uint8_t share[3]) {
    // Level must be 0..255: byte times level is then at most 65025, which fits an unsigned 16-bit
    // lane, so the low half of the product is the whole product.
    const __m128i zero = _mm_setzero_si128(), l = _mm_set1_epi16(static_cast<short>(level));
    const __m128i add = _mm_setr_epi16(share[0], share[1], share[2], 0, share[0], share[1], share[2], 0);
    const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    auto half = [&](__m128i v) {
        // The high multiply supplies 16 of the 23 shift bits and the shift by 7 the rest. For v =
        // 200 and level 128, t = 25600, the high half is 12850 and cut is 100, so 100 remains
        // before the share is added.
        const __m128i cut = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(v, l), _mm_set1_epi16(static_cast<short>(0x8081))), 7);
        return _mm_add_epi16(_mm_sub_epi16(v, cut), add);
    };
    int x = 0;
    for (; x + 4 <= width; x += 4, p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i mixed = _mm_packus_epi16(half(_mm_unpacklo_epi8(v, zero)), half(_mm_unpackhi_epi8(v, zero)));
        // The blue, green and red bytes come from the mix and the top byte of each pixel from the
        // old value, because the arithmetic also ran over the fourth byte.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(_mm_and_si128(keep, v), _mm_andnot_si128(keep, mixed)));
    }
    return x;
}
#endif

}  // namespace

void FillPixelsAlpha(const PixelView& d, const BlitRect& r, int level, uint8_t red, uint8_t green, uint8_t blue) {
    const int bpp = PixelBytes(d.format);
    if (bpp == 2) {
        const uint16_t word = d.format == 555 ? Pack555(red, green, blue) : Pack565(red, green, blue);
        // The row mixer takes two pixel rows, so the constant colour is spread over a row of its
        // own and reused for each line. The destination serves as both output and first input, and
        // at level 255 it still carries 1 part in 256.
        const std::vector<uint16_t> colour(static_cast<size_t>(r.width), word);
        const auto* c = reinterpret_cast<const uint8_t*>(colour.data());
        for (int j = 0; j < r.height; ++j) {
            uint8_t* p = d.Row(r.dy + j) + 2 * r.dx;
            if (d.format == 555)
                MixRow16Const<555>(p, p, c, 256 - level, level, r.width);
            else
                MixRow16Const<565>(p, p, c, 256 - level, level, r.width);
        }
        return;
    }
    if (bpp == 0) return;
    // Row 255 of BlendMulTable is the identity, so the colour's share is one read per channel.
    const uint8_t share[3] = {BlendMulTable[(blue << 8) | level], BlendMulTable[(green << 8) | level],
                              BlendMulTable[(red << 8) | level]};
    for (int j = 0; j < r.height; ++j) {
        uint8_t* p = d.Row(r.dy + j) + bpp * r.dx;
        // x counts the pixels already finished and is shared by the vector step and the scalar
        // loop, which takes up whatever is left.
        int x = 0;
#if defined(__SSE2__)
        // For a width of 10 in 8888 the vector step finishes 8 pixels, p moves on 32 bytes and 2
        // pixels remain. In 888 x stays 0, so the factor 4 in the advance does no harm.
        if (bpp == 4) x = FadeFour8888(p, r.width, level, share);
        p += 4 * x;
#endif
        for (; x < r.width; ++x, p += bpp)
            for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(BlendInvTable[(p[k] << 8) | level] + share[k]);
    }
}

}  // namespace blit

// The rectangle of the translucent fill is cut to the image; what is outside is not drawn.
static bool ClipInside(int x, int y, int w, int h, const PixelView& d, BlitRect* r) {
    return ClipFill(x, y, w, h, d.width, d.height, r);
}

// The colour arrives here as blue, green, red, the reverse of the surface member and of
// FillPixels, so arguments must be swapped when passing between them.
void CDIB::FillRect(int x, int y, int w, int h, uint8_t blue, uint8_t green, uint8_t red) {
    if (!m_pixels) return;
    BlitRect r;
    if (ClipFill(x, y, w, h, m_width, m_height, &r)) blit::FillPixels(DibPixels(*this), r, red, green, blue);
}

// Returns 1 only when there are no pixels; a rectangle wholly outside the image draws nothing and
// still returns 0.
int CDIB::FillRectAlpha(int x, int y, int w, int h, uint8_t level, uint8_t r, uint8_t g, uint8_t b) {
    if (!m_pixels) return 1;
    BlitRect rect;
    if (ClipInside(x, y, w, h, DibPixels(*this), &rect)) blit::FillPixelsAlpha(DibPixels(*this), rect, level, r, g, b);
    return 0;
}

int CDIB::FadeToColor(uint8_t level, uint8_t r, uint8_t g, uint8_t b) {
    if (!m_pixels) return 1;
    // The rectangle is the image itself, so no clipping is needed.
    blit::FillPixelsAlpha(DibPixels(*this), {0, 0, 0, 0, m_width, m_height}, level, r, g, b);
    return 0;
}

// Returns 0 when filled, 3 without a surface, 1 when the lock fails and 2 when clipping leaves
// nothing. Format 0 hands over to the CDIB member, which reports nothing, so that path returns 0
// in every case.
int CDirectDrawSurface::FillRect(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    if (m_pixelFormat == 0) {
        CDIB::FillRect(x, y, w, h, b, g, r);
        return 0;
    }
    if (!m_surface) return 3;
    uint8_t* d = Lock();
    if (!d) return 1;
    BlitRect rect;
    if (!ClipFill(x, y, w, h, GetWidth(), GetHeight(), &rect)) {
        // The lock is already held at this point, so the empty case has to release it before
        // leaving.
        Unlock();
        return 2;
    }
    // The dirty rectangle is given by its edges, right and bottom exclusive: dx = 10 with width 5
    // gives 10 to 15. It uses the clipped values, not the caller's.
    AddDirtyRect(rect.dx, rect.dy, rect.dx + rect.width, rect.dy + rect.height);
    blit::FillPixels(SurfacePixels(*this, d), rect, r, g, b);
    Unlock();
    return 0;
}

int CDirectDrawSurface::FillRectAlpha(int x, int y, int w, int h, uint8_t level, uint8_t r, uint8_t g, uint8_t b) {
    if (m_pixelFormat == 0) return CDIB::FillRectAlpha(x, y, w, h, level, r, g, b);
    uint8_t* d = Lock();
    if (!d) return 1;
    BlitRect rect;
    const PixelView view = SurfacePixels(*this, d);
    // Unlike FillRect, an empty clip result is not reported: the surface is unlocked and 0
    // returned, as in the CDIB form.
    if (ClipInside(x, y, w, h, view, &rect)) blit::FillPixelsAlpha(view, rect, level, r, g, b);
    Unlock();
    return 0;
}

int CDirectDrawSurface::FadeToColor(uint8_t level, uint8_t r, uint8_t g, uint8_t b) {
    if (m_pixelFormat == 0) return CDIB::FadeToColor(level, r, g, b);
    uint8_t* d = Lock();
    if (!d) return 1;
    blit::FillPixelsAlpha(SurfacePixels(*this, d), {0, 0, 0, 0, GetWidth(), GetHeight()}, level, r, g, b);
    Unlock();
    return 0;
}
