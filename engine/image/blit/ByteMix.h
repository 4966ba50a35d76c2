// The byte mixes of the 24- and 32-bit MMX rules, out = floor((d*(255-w) + s*w + bias) / 256),
// on whole 8-byte groups counted from a row's first byte; with `Skip` a group whose eight weights
// are all 0 keeps d and one whose weights are all 255 takes s. SSE2 runs two groups per step (four
// in the 8888 alpha blit) and computes exactly what the group rule gives.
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

#if defined(__SSE2__)
// 8888: four pixels a step, each pixel's weight in both 16-bit lanes of its 32-bit lane.
inline __m128i Lanes8888(const QuadWeights& w, int pixel) {
    int32_t four;
    __builtin_memcpy(&four, w.w + pixel, 4);
    const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), _mm_setzero_si128());
    return _mm_unpacklo_epi16(a, a);
}
inline __m128i Lanes8888(const ConstWeight& w, int) { return _mm_set1_epi16(static_cast<short>(w.value)); }
// The same for eight pixels: the first four and the next four.
inline void Lanes8888x2(const QuadWeights& w, int pixel, __m128i* first, __m128i* next) {
    const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w.w + pixel)), _mm_setzero_si128());
    *first = _mm_unpacklo_epi16(a, a);
    *next = _mm_unpackhi_epi16(a, a);
}
inline void Lanes8888x2(const ConstWeight& w, int pixel, __m128i* first, __m128i* next) {
    *first = *next = Lanes8888(w, pixel);
}

// floor((d*wd + s*ws) / 256) on 16 bytes with the weights per 16-bit lane for both of its
// bytes: the even and the odd bytes are mixed where they lie, with no unpacking and packing. The
// sum lies in 0..65280 for weights that add up to 255 or 256.
inline __m128i MixLanes(__m128i d, __m128i s, __m128i wd, __m128i ws) {
    const __m128i low = _mm_set1_epi16(0x00FF);
    const __m128i even = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(d, low), wd), _mm_mullo_epi16(_mm_and_si128(s, low), ws));
    const __m128i odd = _mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(d, 8), wd), _mm_mullo_epi16(_mm_srli_epi16(s, 8), ws));
    return _mm_or_si128(_mm_srli_epi16(even, 8), _mm_andnot_si128(low, odd));
}
// The group rule, weights w and 255 - w.
inline __m128i MixLanes(__m128i d, __m128i s, __m128i w) {
    return MixLanes(d, s, _mm_sub_epi16(_mm_set1_epi16(255), w), w);
}

// Four 8888 pixels by the group rule, weights in lanes; out may be d.
inline void MixFour8888(uint8_t* out, const uint8_t* d, const uint8_t* s, __m128i w) {
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), MixLanes(dv, sv, w));
}

// Four 8888 pixels by the group rule with its shortcuts: a clear group is weighed (256, 0) and an
// opaque one (0, 256), which keeps d and takes s exactly without a branch.
inline void MixFour8888Skip(uint8_t* dp, const uint8_t* sp, const uint8_t* alpha) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i w = Lanes8888(QuadWeights{alpha}, 0);
    // Every lane of a group alike: each pixel's test and that of the other pixel of its group.
    auto whole = [](__m128i m) { return _mm_and_si128(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1))); };
    const __m128i clear = whole(_mm_cmpeq_epi32(w, zero)), opaque = whole(_mm_cmpeq_epi32(w, _mm_set1_epi16(255)));
    const __m128i wd = _mm_sub_epi16(_mm_sub_epi16(full, w), clear), ws = _mm_sub_epi16(w, opaque);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dp));
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), MixLanes(dv, sv, wd, ws));
}

// 8888 with the clear and opaque shortcuts, eight pixels (four groups) a step, tested on the
// alpha pairs of the groups: clear steps are skipped, opaque ones copied, and only a step with a
// clear or an opaque group among mixed ones pays for the per-group weights.
inline void MixGroups8888Skip(uint8_t* d, const uint8_t* s, const uint8_t* alpha, int groups) {
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(-1);
    int p = 0;
    for (; p + 8 <= 2 * groups; p += 8) {
        const __m128i eight = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + p));
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, zero)) & 0xFF;
        const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, ones)) & 0xFF;
        uint8_t* dp = d + 4 * p;
        const uint8_t* sp = s + 4 * p;
        if (clear | opaque) {
            if (clear == 0xFF) continue;
            if (opaque == 0xFF) {
                __builtin_memcpy(dp, sp, 32);
                continue;
            }
            MixFour8888Skip(dp, sp, alpha + p);
            MixFour8888Skip(dp + 16, sp + 16, alpha + p + 4);
            continue;
        }
        const __m128i a = _mm_unpacklo_epi8(eight, zero);
        MixFour8888(dp, dp, sp, _mm_unpacklo_epi16(a, a));
        MixFour8888(dp + 16, dp + 16, sp + 16, _mm_unpackhi_epi16(a, a));
    }
    if (p + 4 <= 2 * groups) {
        MixFour8888Skip(d + 4 * p, s + 4 * p, alpha + p);
        p += 4;
    }
    for (int i = 4 * p; i < groups * 8; i += 8) MixGroup<0, true>(d, d, s, QuadWeights{alpha}, i);
}

// 8888 without shortcuts (cross-fade, blend by map); out may be d.
template <class W>
inline void MixGroups8888(uint8_t* out, const uint8_t* d, const uint8_t* s, const W& w, int groups) {
    int p = 0;
    for (; p + 8 <= 2 * groups; p += 8) {
        __m128i first, next;
        Lanes8888x2(w, p, &first, &next);
        MixFour8888(out + 4 * p, d + 4 * p, s + 4 * p, first);
        MixFour8888(out + 4 * p + 16, d + 4 * p + 16, s + 4 * p + 16, next);
    }
    for (; p + 4 <= 2 * groups; p += 4) MixFour8888(out + 4 * p, d + 4 * p, s + 4 * p, Lanes8888(w, p));
    for (int i = 4 * p; i < groups * 8; i += 8) MixGroup<0, false>(out, d, s, w, i);
}
#else
inline void MixGroups8888Skip(uint8_t* d, const uint8_t* s, const uint8_t* alpha, int groups) {
    MixGroups<0, true>(d, d, s, QuadWeights{alpha}, groups);
}
template <class W>
inline void MixGroups8888(uint8_t* out, const uint8_t* d, const uint8_t* s, const W& w, int groups) {
    MixGroups<0, false>(out, d, s, w, groups);
}
#endif

}  // namespace blit
