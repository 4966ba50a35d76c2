// The smooth zoom's 8888 and 565 rules four destination pixels a step with SSE2: the same pixels
// as the one-pixel rules of SmoothZoom.cpp, which draw what is left of a row.
#pragma once

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>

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
    // Whether col0, and col1, of these four pixels are consecutive columns.
    bool next0() const { return col0[3] - col0[0] == 3; }
    bool next1() const { return col1[3] - col1[0] == 3; }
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
// pixel); `next` when the four columns follow one another, so one load reads them.
template <int Bytes>
inline __m128i Gather(const uint8_t* row, const int* col, bool next) {
    const uint8_t* first = row + col[0] * Bytes;
    if (next) {
        const __m128i zero = _mm_setzero_si128();
        if (Bytes == 4) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(first));
        if (Bytes == 2) return _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)), zero);
        const __m128i four = _mm_cvtsi32_si128(static_cast<int>(Load32(first)));
        return _mm_unpacklo_epi16(_mm_unpacklo_epi8(four, zero), zero);
    }
    auto at = [&](int k) {
        const uint8_t* p = row + col[k] * Bytes;
        return static_cast<int>(Bytes == 4 ? Load32(p) : Bytes == 2 ? Load16(p) : *p);
    };
    return _mm_set_epi32(at(3), at(2), at(1), at(0));
}

// floor(c * w / 255) in 16-bit lanes, exact for c, w <= 255.
inline __m128i Mul255(__m128i c, __m128i w) {
    const __m128i t = _mm_mullo_epi16(c, w);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_set1_epi16(1)), _mm_srli_epi16(t, 8)), 8);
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

// 8888: the source alpha rides in each pixel's fourth byte through the interpolation, so one
// pass gives the three colours and A. The pixel keeps its fourth byte; a00 = 0 skips it.
inline void Zoom8888(uint8_t* d, uint8_t* da, const Four& f) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const bool next0 = f.next0(), next1 = f.next1();
    auto merged = [&](const uint8_t* row, const uint8_t* alpha, const int* col, bool next, __m128i* a) {
        *a = Gather<1>(alpha, col, next);
        return _mm_or_si128(_mm_and_si128(Gather<4>(row, col, next), colour), _mm_slli_epi32(*a, 24));
    };
    __m128i a00, a10, a01, a11;
    const __m128i p00 = merged(f.s0, f.a0, f.col0, next0, &a00), p10 = merged(f.s0, f.a0, f.col1, next1, &a10);
    __m128i p01 = zero, p11 = zero;
    if (f.fy) {
        p01 = merged(f.s1, f.a1, f.col0, next0, &a01);
        p11 = merged(f.s1, f.a1, f.col1, next1, &a11);
    }
    const __m128i fy = _mm_set1_epi16(static_cast<short>(f.fy));
    const __m128i fxLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.fx4));
    const __m128i fxHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.fx4 + 8));
    const __m128i cLo = Bilinear16(_mm_unpacklo_epi8(p00, zero), _mm_unpacklo_epi8(p10, zero),
                                   _mm_unpacklo_epi8(p01, zero), _mm_unpacklo_epi8(p11, zero), fxLo, fy);
    const __m128i cHi = Bilinear16(_mm_unpackhi_epi8(p00, zero), _mm_unpackhi_epi8(p10, zero),
                                   _mm_unpackhi_epi8(p01, zero), _mm_unpackhi_epi8(p11, zero), fxHi, fy);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    auto blend = [&](__m128i dw, __m128i c) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xFF), 0xFF);
        return _mm_add_epi16(_mm_sub_epi16(dw, Mul255(dw, a)), Mul255(c, a));
    };
    const __m128i mixed = _mm_packus_epi16(blend(_mm_unpacklo_epi8(dv, zero), cLo), blend(_mm_unpackhi_epi8(dv, zero), cHi));
    const __m128i skip = _mm_cmpeq_epi32(a00, zero);
    const __m128i keep = _mm_or_si128(skip, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, mixed)));
    // A of the drawn pixels, saturated into the destination plane.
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

// 565: each field interpolated in place, one pixel per 32-bit lane; skipped only when all four
// alphas are 0.
inline void Zoom565(uint8_t* d, uint8_t* da, const Four& f) {
    const __m128i zero = _mm_setzero_si128();
    const Weight fx = MakeWeight(_mm_loadu_si128(reinterpret_cast<const __m128i*>(f.fx)));
    const Weight fy = MakeWeight(_mm_set1_epi32(f.fy));
    // The skip test reads the lower row's alphas even where fy is 0.
    const bool next0 = f.next0(), next1 = f.next1();
    const __m128i a00 = Gather<1>(f.a0, f.col0, next0), a10 = Gather<1>(f.a0, f.col1, next1);
    const __m128i a01 = Gather<1>(f.a1, f.col0, next0), a11 = Gather<1>(f.a1, f.col1, next1);
    const __m128i s00 = Gather<2>(f.s0, f.col0, next0), s10 = Gather<2>(f.s0, f.col1, next1);
    __m128i s01 = zero, s11 = zero;
    if (f.fy) {
        s01 = Gather<2>(f.s1, f.col0, next0);
        s11 = Gather<2>(f.s1, f.col1, next1);
    }
    const __m128i skip = _mm_cmpeq_epi32(_mm_or_si128(_mm_or_si128(a00, a10), _mm_or_si128(a01, a11)), zero);
    // At fy = 0 the bottom value is multiplied by 0 and need not be computed.
    auto twoSteps = [&](__m128i p00, __m128i p10, __m128i p01, __m128i p11) {
        const __m128i top = Step(p00, p10, fx);
        return Step(top, f.fy ? Step(p01, p11, fx) : top, fy);
    };
    // Steps of bytes stay within 0..255, so the alpha's "& 255" changes nothing.
    const Weight a = MakeWeight(twoSteps(a00, a10, a01, a11));
    const __m128i dv = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), zero);
    auto narrowField = [&](int mask) {
        const __m128i m = _mm_set1_epi32(mask);
        auto field = [&](__m128i p) { return _mm_and_si128(p, m); };
        const __m128i c = twoSteps(field(s00), field(s10), field(s01), field(s11));
        return field(Step(field(dv), c, a));
    };
    __m128i out = _mm_or_si128(narrowField(0x07E0), narrowField(0x001F));
    // Red in place runs past 32767. Its first step is 8 X with X = r00 * (255 - fx) + r10 * fx of
    // the 5-bit values, since 2048 X + 255 loses the 255 to the shift; the second, on 8 X and 8 Y,
    // is (8 Z + 255) >> 8 = (Z + 31) >> 5 with Z = X * (255 - fy) + Y * fy.
    auto red = [](__m128i p) { return _mm_srli_epi32(p, 11); };
    auto firstRed = [&](__m128i p0, __m128i p1) {
        return fx.zero ? ZeroStep(_mm_slli_epi32(red(p0), 11)) : _mm_slli_epi32(MulAdd(red(p0), red(p1), fx), 3);
    };
    const __m128i top = firstRed(s00, s10);
    __m128i c;
    if (fy.zero) {
        c = ZeroStep(top);
    } else {
        const __m128i x = _mm_srli_epi32(top, 3), y = _mm_srli_epi32(firstRed(s01, s11), 3);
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
