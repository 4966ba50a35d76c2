// The table rule of the 24- and 32-bit blends, d - floor(d*w/255) + floor(s*w/255) on every byte,
// over a run of bytes. floor(x/255) = (x + 1 + (x >> 8)) >> 8 for every product of two bytes, so
// the arithmetic gives exactly the bytes BlendInvTable and BlendMulTable give, sixteen at a time
// with SSE2, without a table read per byte.
#pragma once

#include <cstdint>

#include "engine/image/blit/ByteMix.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blit {

inline uint8_t TableBlendArith(unsigned d, unsigned s, unsigned w) {
    const unsigned dw = d * w, sw = s * w;
    return static_cast<uint8_t>(d - ((dw + 1 + (dw >> 8)) >> 8) + ((sw + 1 + (sw >> 8)) >> 8));
}

#if defined(__SSE2__)
// floor(x / 255) of eight 16-bit products.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

inline __m128i TableBlend16(__m128i d, __m128i s, __m128i w) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i dl = _mm_unpacklo_epi8(d, zero), dh = _mm_unpackhi_epi8(d, zero);
    const __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
    const __m128i wl = _mm_unpacklo_epi8(w, zero), wh = _mm_unpackhi_epi8(w, zero);
    const __m128i lo = _mm_add_epi16(_mm_sub_epi16(dl, Div255(_mm_mullo_epi16(dl, wl))), Div255(_mm_mullo_epi16(sl, wl)));
    const __m128i hi = _mm_add_epi16(_mm_sub_epi16(dh, Div255(_mm_mullo_epi16(dh, wh))), Div255(_mm_mullo_epi16(sh, wh)));
    return _mm_packus_epi16(lo, hi);
}
#endif

// out[i] = the table rule of d[i] and s[i] with weight w.At(i), for i in [from, bytes); `from` is
// 0 or a multiple of 8 (QuadWeights needs groups of whole pixels). out may be d. The weights of
// sixteen bytes come as ByteMix's vector loops take them.
template <class W>
inline void TableBlendRow(uint8_t* out, const uint8_t* d, const uint8_t* s, const W& w, int from, int bytes) {
    int i = from;
#if defined(__SSE2__)
    if (i % 16 == 0)
        for (; i + 16 <= bytes; i += 16) {
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), TableBlend16(dv, sv, Weights16(w, i)));
        }
#endif
    for (; i < bytes; ++i) out[i] = TableBlendArith(d[i], s[i], static_cast<unsigned>(w.At(i)));
}

}  // namespace blit
