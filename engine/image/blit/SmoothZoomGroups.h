// The smooth zoom's 8888 and 565 rules four destination pixels a step with SSE2: the same pixels
// as the one-pixel rules of SmoothZoom.cpp, which draw what is left of a row.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>

namespace zoom {

// The neighbours of four destination pixels: source columns, their fractions, the two source rows
// and their alpha rows, and the row fraction.
struct Four {
    const int* col0;
    const int* col1;
    const int* fx;  // one per pixel
    const uint16_t* fx4;  // the same, four times per pixel
    const uint8_t *s0, *s1, *a0, *a1;
    int fy;
    // Whether the four pixels sample consecutive columns, each right neighbour being the next one.
    bool Consecutive() const { return col0[3] - col0[0] == 3 && col1[0] == col0[0] + 1 && col1[3] - col1[0] == 3; }
    // Whether every right neighbour is the next column (the last source column repeats itself).
    bool Adjacent() const { return col1[3] == col0[3] + 1; }
};

inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Four 32-bit lanes, one per destination pixel, from `row` at the columns `col` (`Bytes` per
// pixel).
template <int Bytes>
inline __m128i Gather(const uint8_t* row, const int* col) {
    auto at = [&](int k) {
        const uint8_t* p = row + col[k] * Bytes;
        return static_cast<int>(Bytes == 4 ? Load32(p) : Bytes == 2 ? Load16(p) : *p);
    };
    return _mm_set_epi32(at(3), at(2), at(1), at(0));
}

// The left and right neighbours of four pixels as (left | right << 16) per 32-bit lane, the
// layout _mm_madd_epi16 weighs: two loads where the columns run on, one load per pixel where each
// right neighbour is the next column, two where the last column repeats.
template <int Bytes>
inline __m128i Pairs(const uint8_t* row, const Four& f) {
    const __m128i zero = _mm_setzero_si128();
    const uint8_t* first = row + f.col0[0] * Bytes;
    if (f.Consecutive()) {
        if (Bytes == 2)
            return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                                      _mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + 2)));
        const __m128i left = _mm_cvtsi32_si128(static_cast<int>(Load32(first)));
        const __m128i right = _mm_cvtsi32_si128(static_cast<int>(Load32(first + 1)));
        return _mm_unpacklo_epi8(_mm_unpacklo_epi8(left, right), zero);
    }
    if (f.Adjacent()) {
        auto at = [&](int k) {
            const uint8_t* p = row + f.col0[k] * Bytes;
            return static_cast<int>(Bytes == 2 ? Load32(p) : Load16(p));
        };
        const __m128i v = _mm_set_epi32(at(3), at(2), at(1), at(0));
        if (Bytes == 2) return v;
        return _mm_and_si128(_mm_or_si128(v, _mm_slli_epi32(v, 8)), _mm_set1_epi32(0x00FF00FF));
    }
    return _mm_or_si128(Gather<Bytes>(row, f.col0), _mm_slli_epi32(Gather<Bytes>(row, f.col1), 16));
}

// The 8888 left and right neighbours of four pixels, each as four 32-bit lanes: one 8-byte load
// per pixel where each right neighbour is the next column.
inline void ColourPairs(const uint8_t* row, const Four& f, __m128i* left, __m128i* right) {
    const uint8_t* first = row + f.col0[0] * 4;
    if (f.Consecutive()) {
        *left = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        *right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 4));
    } else if (f.Adjacent()) {
        auto two = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + f.col0[k] * 4)); };
        const __m128 lo = _mm_castsi128_ps(_mm_unpacklo_epi64(two(0), two(1)));
        const __m128 hi = _mm_castsi128_ps(_mm_unpacklo_epi64(two(2), two(3)));
        *left = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)));
        *right = _mm_castps_si128(_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1)));
    } else {
        *left = Gather<4>(row, f.col0);
        *right = Gather<4>(row, f.col1);
    }
}

// floor(c * w / 255) in 16-bit lanes for c, w <= 255: t / 255 = (t * 0x8081) >> 23 for every
// 16-bit t.
inline __m128i Mul255(__m128i c, __m128i w) {
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(c, w), _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// M(M(p00, 255-fx) + M(p10, fx), 255-fy) + M(M(p01, ...), fy) on the 16-bit lanes of two pixels.
inline __m128i Bilinear16(__m128i p00, __m128i p10, __m128i p01, __m128i p11, __m128i fx, __m128i fy) {
    const __m128i full = _mm_set1_epi16(255);
    const __m128i ifx = _mm_sub_epi16(full, fx);
    const __m128i top = _mm_add_epi16(Mul255(p00, ifx), Mul255(p10, fx));
    if (_mm_cvtsi128_si32(fy) == 0) return top;  // M(top, 255) is top
    const __m128i bottom = _mm_add_epi16(Mul255(p01, ifx), Mul255(p11, fx));
    return _mm_add_epi16(Mul255(top, _mm_sub_epi16(full, fy)), Mul255(bottom, fy));
}

// 8888 in two passes. The first step of the interpolation, M(p00, 255-fx) + M(p10, fx), depends
// only on the source row and the destination column, so each source row is stepped once into
// `top` (four bytes a pixel, the alpha in the fourth) with its a00 bytes into `a00`; each
// destination row then mixes two such rows by fy and blends by the mixed alpha; a00 = 0 skips a
// pixel, and a drawn pixel keeps its fourth byte.
inline void Horizontal8888(uint8_t* top, uint8_t* a00, const Four& f) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i a = Pairs<1>(f.a0, f);
    __m128i c0, c1;
    ColourPairs(f.s0, f, &c0, &c1);
    const __m128i p0 = _mm_or_si128(_mm_and_si128(c0, colour), _mm_slli_epi32(a, 24));
    const __m128i p1 = _mm_or_si128(_mm_and_si128(c1, colour), _mm_slli_epi32(_mm_srli_epi32(a, 16), 24));
    const __m128i full = _mm_set1_epi16(255);
    const __m128i fxLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.fx4));
    const __m128i fxHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.fx4 + 8));
    const __m128i lo = _mm_add_epi16(Mul255(_mm_unpacklo_epi8(p0, zero), _mm_sub_epi16(full, fxLo)),
                                     Mul255(_mm_unpacklo_epi8(p1, zero), fxLo));
    const __m128i hi = _mm_add_epi16(Mul255(_mm_unpackhi_epi8(p0, zero), _mm_sub_epi16(full, fxHi)),
                                     Mul255(_mm_unpackhi_epi8(p1, zero), fxHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(top), _mm_packus_epi16(lo, hi));
    const __m128i left = _mm_and_si128(a, _mm_set1_epi32(0xFFFF));
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(left, zero), zero));
    std::memcpy(a00, &bytes, 4);
}

inline void Vertical8888(uint8_t* d, uint8_t* da, const uint8_t* top, const uint8_t* bottom, const uint8_t* a00,
                         int fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
    __m128i cLo = _mm_unpacklo_epi8(t, zero), cHi = _mm_unpackhi_epi8(t, zero);
    if (fy) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
        const __m128i w = _mm_set1_epi16(static_cast<short>(fy)), iw = _mm_set1_epi16(static_cast<short>(255 - fy));
        cLo = _mm_add_epi16(Mul255(cLo, iw), Mul255(_mm_unpacklo_epi8(b, zero), w));
        cHi = _mm_add_epi16(Mul255(cHi, iw), Mul255(_mm_unpackhi_epi8(b, zero), w));
    }
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    auto blend = [&](__m128i dw, __m128i c) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
        return _mm_add_epi16(_mm_sub_epi16(dw, Mul255(dw, a)), Mul255(c, a));
    };
    const __m128i mixed = _mm_packus_epi16(blend(_mm_unpacklo_epi8(dv, zero), cLo), blend(_mm_unpackhi_epi8(dv, zero), cHi));
    const __m128i firsts = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(Load32(a00))), zero), zero);
    const __m128i skip = _mm_cmpeq_epi32(firsts, zero);
    const __m128i keep = _mm_or_si128(skip, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, mixed)));
    __m128i a = _mm_andnot_si128(skip, _mm_srli_epi32(_mm_packus_epi16(cLo, cHi), 24));
    a = _mm_packus_epi16(_mm_packs_epi32(a, zero), zero);
    const int sum = _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(Load32(da))), a));
    std::memcpy(da, &sum, 4);
}

// v * w in 32-bit lanes for v, w < 65536 whose product fits 32 bits.
inline __m128i Mul32(__m128i v, __m128i w) {
    return _mm_or_si128(_mm_mullo_epi16(v, w), _mm_slli_epi32(_mm_mulhi_epu16(v, w), 16));
}

// A weight w of 0..255 per 32-bit lane for the 565 step L(a, b, w) = ((b - a) * w + (a + 1) * 255)
// >> 8, taken as (a * (255 - w) + b * w + 255) >> 8: all its operands are non-negative. `pair`
// holds (255 - w, w) as 16-bit halves for _mm_madd_epi16.
struct Weight {
    __m128i w, pair;
    bool zero;  // every lane 0: then L(a, b, 0) = a - (a >> 8)
};
inline Weight MakeWeight(__m128i w) {
    const __m128i inverse = _mm_sub_epi32(_mm_set1_epi32(255), w);
    return {w, _mm_or_si128(inverse, _mm_slli_epi32(w, 16)),
            _mm_movemask_epi8(_mm_cmpeq_epi32(w, _mm_setzero_si128())) == 0xFFFF};
}
inline __m128i ZeroStep(__m128i a) { return _mm_sub_epi32(a, _mm_srli_epi32(a, 8)); }
// a * (255 - w) + b * w for a, b < 32768.
inline __m128i MulAdd(__m128i a, __m128i b, const Weight& w) {
    return _mm_madd_epi16(_mm_or_si128(a, _mm_slli_epi32(b, 16)), w.pair);
}
// L for a, b < 32768 (alpha, green, blue).
inline __m128i Step(__m128i a, __m128i b, const Weight& w) {
    if (w.zero) return ZeroStep(a);
    return _mm_srli_epi32(_mm_add_epi32(MulAdd(a, b, w), _mm_set1_epi32(255)), 8);
}
// L for a, b < 65536.
inline __m128i WideStep(__m128i a, __m128i b, const Weight& w) {
    if (w.zero) return ZeroStep(a);
    const __m128i full = _mm_set1_epi32(255);
    const __m128i sum = _mm_add_epi32(Mul32(a, _mm_sub_epi32(full, w.w)), Mul32(b, w.w));
    return _mm_srli_epi32(_mm_add_epi32(sum, full), 8);
}

// The first step on pairs of values below 32768.
inline __m128i PairStep(__m128i pairs, const Weight& w) {
    if (w.zero) return ZeroStep(_mm_and_si128(pairs, _mm_set1_epi32(0xFFFF)));
    return _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, w.pair), _mm_set1_epi32(255)), 8);
}

// 565: each field interpolated in place, one pixel per 32-bit lane; skipped only when all four
// alphas are 0.
inline void Zoom565(uint8_t* d, uint8_t* da, const Four& f) {
    const __m128i zero = _mm_setzero_si128();
    const Weight fx = MakeWeight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f.fx)));
    const Weight fy = MakeWeight(_mm_set1_epi32(f.fy));
    // The skip test reads the lower row's alphas even where fy is 0.
    const __m128i a0 = Pairs<1>(f.a0, f), a1 = Pairs<1>(f.a1, f);
    const __m128i s0 = Pairs<2>(f.s0, f), s1 = f.fy ? Pairs<2>(f.s1, f) : zero;
    const __m128i skip = _mm_cmpeq_epi32(_mm_or_si128(a0, a1), zero);
    // At fy = 0 the bottom value is multiplied by 0 and need not be computed.
    auto twoSteps = [&](__m128i p0, __m128i p1) {
        const __m128i top = PairStep(p0, fx);
        return Step(top, f.fy ? PairStep(p1, fx) : top, fy);
    };
    // Steps of bytes stay within 0..255, so the alpha's "& 255" changes nothing.
    const Weight a = MakeWeight(twoSteps(a0, a1));
    const __m128i dv = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), zero);
    auto narrowField = [&](int mask) {
        const __m128i both = _mm_set1_epi32(mask | mask << 16);
        const __m128i c = twoSteps(_mm_and_si128(s0, both), _mm_and_si128(s1, both));
        const __m128i m = _mm_set1_epi32(mask);
        return _mm_and_si128(Step(_mm_and_si128(dv, m), c, a), m);
    };
    __m128i out = _mm_or_si128(narrowField(0x07E0), narrowField(0x001F));
    // Red in place runs past 32767. Its first step is 8 X with X = r00 * (255 - fx) + r10 * fx of
    // the 5-bit values, since 2048 X + 255 loses the 255 to the shift; the second, on 8 X and 8 Y,
    // is (8 Z + 255) >> 8 = (Z + 31) >> 5 with Z = X * (255 - fy) + Y * fy.
    auto firstRed = [&](__m128i pairs) {
        const __m128i red = _mm_srli_epi16(pairs, 11);
        if (fx.zero) return ZeroStep(_mm_slli_epi32(_mm_and_si128(red, _mm_set1_epi32(0xFFFF)), 11));
        return _mm_slli_epi32(_mm_madd_epi16(red, fx.pair), 3);
    };
    const __m128i top = firstRed(s0);
    __m128i c;
    if (fy.zero) {
        c = ZeroStep(top);
    } else {
        const __m128i x = _mm_srli_epi32(top, 3), y = _mm_srli_epi32(firstRed(s1), 3);
        c = _mm_srli_epi32(_mm_add_epi32(MulAdd(x, y, fy), _mm_set1_epi32(31)), 5);
    }
    const __m128i redMask = _mm_set1_epi32(0xF800);
    out = _mm_or_si128(out, _mm_and_si128(WideStep(_mm_and_si128(dv, redMask), c, a), redMask));
    out = _mm_or_si128(_mm_and_si128(skip, dv), _mm_andnot_si128(skip, out));
    // Lanes below 65536 packed to 16 bits through the signed pack.
    const __m128i bias = _mm_set1_epi32(0x8000);
    const __m128i packed = _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(out, bias), zero), _mm_set1_epi16(-32768));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), packed);
    const __m128i add = _mm_packus_epi16(_mm_packs_epi32(_mm_andnot_si128(skip, a.w), zero), zero);
    const int sum = _mm_cvtsi128_si32(_mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(Load32(da))), add));
    std::memcpy(da, &sum, 4);
}

}  // namespace zoom

#endif
