// The byte mixes of the 24- and 32-bit MMX rules, out = floor((d*(255-w) + s*w + bias) / 256),
// on whole 8-byte groups counted from a row's first byte; with `Skip` a group whose eight weights
// are all 0 keeps d and one whose weights are all 255 takes s. SSE2 runs two groups per step and
// computes exactly what the group rule gives.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blit {

// Where a row's byte weights come from.
struct ConstWeight {
    int value;
    int At(int) const { return value; }
};
struct ByteWeights {  // one weight per byte, prepared for the row
    const uint8_t* w;
    int At(int i) const { return w[i]; }
};
struct QuadWeights {  // 8888: one weight per pixel of 4 bytes
    const uint8_t* w;
    int At(int i) const { return w[i >> 2]; }
};

// A weight per pixel repeated for each of its bytes.
inline void ExpandWeights(const uint8_t* perPixel, int pixels, int bytesPerPixel, uint8_t* out) {
    for (int x = 0; x < pixels; ++x)
        for (int k = 0; k < bytesPerPixel; ++k) *out++ = perPixel[x];
}

template <int Bias, bool Skip, class W>
inline void MixGroup(uint8_t* out, const uint8_t* d, const uint8_t* s, const W& w, int i) {
    if (Skip) {
        bool clear = true, opaque = true;
        for (int k = 0; k < 8; ++k) {
            clear = clear && w.At(i + k) == 0;
            opaque = opaque && w.At(i + k) == 255;
        }
        if (clear) {
            for (int k = 0; k < 8; ++k) out[i + k] = d[i + k];
            return;
        }
        if (opaque) {
            for (int k = 0; k < 8; ++k) out[i + k] = s[i + k];
            return;
        }
    }
    for (int k = 0; k < 8; ++k) {
        const int a = w.At(i + k);
        out[i + k] = static_cast<uint8_t>((d[i + k] * (255 - a) + s[i + k] * a + Bias) >> 8);
    }
}

#if defined(__SSE2__)
inline __m128i Weights16(const ConstWeight& w, int) { return _mm_set1_epi8(static_cast<char>(w.value)); }
inline __m128i Weights16(const ByteWeights& w, int i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(w.w + i));
}
inline __m128i Weights16(const QuadWeights& w, int i) {
    int32_t four;
    __builtin_memcpy(&four, w.w + (i >> 2), 4);
    const __m128i a = _mm_cvtsi32_si128(four);
    const __m128i twice = _mm_unpacklo_epi8(a, a);
    return _mm_unpacklo_epi8(twice, twice);
}

// d*(255-w) + s*w written as 255*d + (s-d)*w: one multiply; the sum lies in 0..65280, so the
// wrap-around of the 16-bit lanes cancels out.
template <int Bias>
inline __m128i MixHalf(__m128i d, __m128i s, __m128i w) {
    const __m128i sum = _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(d, 8), d), _mm_mullo_epi16(_mm_sub_epi16(s, d), w));
    return _mm_srli_epi16(Bias ? _mm_add_epi16(sum, _mm_set1_epi16(Bias)) : sum, 8);
}

// 0xFF.. in each 64-bit half whose 8 mask bytes are all set.
inline __m128i WholeHalves(int bits) {
    return _mm_set_epi64x((bits >> 8) == 0xFF ? -1 : 0, (bits & 0xFF) == 0xFF ? -1 : 0);
}
#endif

#if defined(__SSE2__)
// 8888 with the clear and opaque shortcuts, four pixels a step: the shortcuts are tested on the
// four alpha bytes themselves, and the weights widen straight to 16-bit lanes.
inline void MixGroups8888Skip(uint8_t* d, const uint8_t* s, const uint8_t* alpha, int groups) {
    const __m128i zero = _mm_setzero_si128();
    int p = 0;
    for (; p + 4 <= 2 * groups; p += 4) {
        uint32_t four;
        __builtin_memcpy(&four, alpha + p, 4);
        if (four == 0) continue;
        uint8_t* dp = d + 4 * p;
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * p));
        if (four == 0xFFFFFFFFu) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
        const __m128i a16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
        const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
        const __m128i lo = MixHalf<0>(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero),
                                      _mm_unpacklo_epi32(pairs, pairs));
        const __m128i hi = MixHalf<0>(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero),
                                      _mm_unpackhi_epi32(pairs, pairs));
        __m128i r = _mm_packus_epi16(lo, hi);
        const uint32_t first = four & 0xFFFF, second = four >> 16;
        if (first == 0 || first == 0xFFFF || second == 0 || second == 0xFFFF) {
            const int clear = (first == 0 ? 0xFF : 0) | (second == 0 ? 0xFF00 : 0);
            const int opaque = (first == 0xFFFF ? 0xFF : 0) | (second == 0xFFFF ? 0xFF00 : 0);
            const __m128i keep = WholeHalves(clear), take = WholeHalves(opaque);
            r = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(keep, take), r),
                             _mm_or_si128(_mm_and_si128(keep, dv), _mm_and_si128(take, sv)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), r);
    }
    for (int i = 4 * p; i < groups * 8; i += 8) MixGroup<0, true>(d, d, s, QuadWeights{alpha}, i);
}
#endif

// `groups` whole groups of 8 bytes from byte 0; out may be d.
template <int Bias, bool Skip, class W>
inline void MixGroups(uint8_t* out, const uint8_t* d, const uint8_t* s, const W& w, int groups) {
    int i = 0;
    const int bytes = groups * 8;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        const __m128i wv = Weights16(w, i);
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        int clear = 0, opaque = 0;
        if (Skip) {
            clear = _mm_movemask_epi8(_mm_cmpeq_epi8(wv, zero));
            opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(wv, _mm_set1_epi8(-1)));
            if (clear == 0xFFFF) {
                if (out != d) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), dv);
                continue;
            }
            if (opaque == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), sv);
                continue;
            }
        }
        const __m128i lo = MixHalf<Bias>(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi8(sv, zero),
                                         _mm_unpacklo_epi8(wv, zero));
        const __m128i hi = MixHalf<Bias>(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi8(sv, zero),
                                         _mm_unpackhi_epi8(wv, zero));
        __m128i r = _mm_packus_epi16(lo, hi);
        if (Skip && (clear | opaque)) {
            const __m128i keep = WholeHalves(clear), take = WholeHalves(opaque);
            r = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(keep, take), r),
                             _mm_or_si128(_mm_and_si128(keep, dv), _mm_and_si128(take, sv)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), r);
    }
#endif
    for (; i < bytes; i += 8) MixGroup<Bias, Skip>(out, d, s, w, i);
}

}  // namespace blit
