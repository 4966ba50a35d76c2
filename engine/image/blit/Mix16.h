// The 16-bit mixes: each field floor((d*wd + s*ws) / 256) with weights that add up to 256, eight
// pixels per SSE2 step, the same pixels as MixFields gives one at a time. Bit 15 of 555 comes
// from d.
#pragma once

#include <cstdint>

#include "engine/image/blit/PixelFormats.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blit {

#if defined(__SSE2__)
inline __m128i MixField16(__m128i d, __m128i s, __m128i wd, __m128i ws, int shift, int mask) {
    const __m128i m = _mm_set1_epi16(static_cast<short>(mask));
    const __m128i fd = _mm_and_si128(_mm_srli_epi16(d, shift), m);
    const __m128i fs = _mm_and_si128(_mm_srli_epi16(s, shift), m);
    // fd*wd + fs*ws with wd = 256 - ws, as 256*fd + (fs-fd)*ws.
    (void)wd;
    const __m128i c = _mm_srli_epi16(_mm_add_epi16(_mm_slli_epi16(fd, 8), _mm_mullo_epi16(_mm_sub_epi16(fs, fd), ws)), 8);
    return _mm_slli_epi16(c, shift);
}

// Eight pixels; wd and ws are 16-bit weights per pixel.
template <uint32_t Format>
inline __m128i Mix8Pixels(__m128i d, __m128i s, __m128i wd, __m128i ws) {
    if (Format == 565)
        return _mm_or_si128(_mm_or_si128(MixField16(d, s, wd, ws, 11, 31), MixField16(d, s, wd, ws, 5, 63)),
                            MixField16(d, s, wd, ws, 0, 31));
    const __m128i spare = _mm_and_si128(d, _mm_set1_epi16(static_cast<short>(0x8000)));
    return _mm_or_si128(_mm_or_si128(spare, MixField16(d, s, wd, ws, 10, 31)),
                        _mm_or_si128(MixField16(d, s, wd, ws, 5, 31), MixField16(d, s, wd, ws, 0, 31)));
}

inline __m128i LoadPixels8(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void StorePixels8(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// Eight weight bytes as 16-bit lanes.
inline __m128i LoadWeights8(const uint8_t* w) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w)), _mm_setzero_si128());
}
#endif

// One row of `width` pixels mixed by a weight per pixel (alpha or map byte, raised by Weight16):
// out may be d. Clear runs keep d and opaque runs take s, which is what the formula gives too.
template <uint32_t Format>
inline void MixRow16ByWeights(uint8_t* out, const uint8_t* d, const uint8_t* s, const uint8_t* w, int width) {
    const Fields16& f = FieldsOf(Format);
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; x + 8 <= width; x += 8) {
        const __m128i raw = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + x));
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi8(raw, zero)) & 0xFF;
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(raw, _mm_set1_epi8(-1))) & 0xFF;
        if (clear == 0xFF) {
            if (out != d) StorePixels8(out + 2 * x, LoadPixels8(d + 2 * x));
            continue;
        }
        if (opaque == 0xFF && Format == 565) {  // 555 keeps d's spare bit
            StorePixels8(out + 2 * x, LoadPixels8(s + 2 * x));
            continue;
        }
        __m128i ws = _mm_unpacklo_epi8(raw, zero);
        ws = _mm_sub_epi16(ws, _mm_cmpgt_epi16(ws, zero));  // a + 1 above 0
        const __m128i wd = _mm_sub_epi16(_mm_set1_epi16(256), ws);
        StorePixels8(out + 2 * x, Mix8Pixels<Format>(LoadPixels8(d + 2 * x), LoadPixels8(s + 2 * x), wd, ws));
    }
#endif
    for (; x < width; ++x) {
        const int ws = Weight16(w[x]);
        Store16(out + 2 * x, MixFields(Load16(d + 2 * x), Load16(s + 2 * x), 256 - ws, ws, f));
    }
}

// `pixels` pixels mixed with one pair of weights.
template <uint32_t Format>
inline void MixRow16Const(uint8_t* out, const uint8_t* d, const uint8_t* s, int wd, int ws, int pixels) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i vd = _mm_set1_epi16(static_cast<short>(wd)), vs = _mm_set1_epi16(static_cast<short>(ws));
    for (; x + 8 <= pixels; x += 8)
        StorePixels8(out + 2 * x, Mix8Pixels<Format>(LoadPixels8(d + 2 * x), LoadPixels8(s + 2 * x), vd, vs));
#endif
    const Fields16& f = FieldsOf(Format);
    for (; x < pixels; ++x) Store16(out + 2 * x, MixFields(Load16(d + 2 * x), Load16(s + 2 * x), wd, ws, f));
}

}  // namespace blit
