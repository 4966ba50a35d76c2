/*
 * Converts a row of pixels by turning two runtime formats into one compiled Convert for that pair.
 * ConvertRow selects the source format, ConvertFrom the target, and Convert does the work in
 * stages. ConvertFast first handles a leading block with SSE2 where the pair allows it and reports
 * how many pixels it did. Convert then moves its pointers past them and finishes with a table, a
 * byte shuffle or the pixel accessors. The stages must agree bit for bit, since one row may pass
 * through several of them.
 */
#include "platform/gdi/ConvertRow.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace nuv::gdi {
namespace {

constexpr bool Is16(PixelFormat f) { return f == PixelFormat::Rgb555 || f == PixelFormat::Rgb565; }

#if defined(__SSE2__)
// RawToRgb of eight 16-bit words, as two groups of four 0x00RRGGBB.
template <PixelFormat F>
inline void WordsToRgb(__m128i w, __m128i* lo, __m128i* hi) {
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zero widens each word to 32 bits, leaving room to shift its channels to
    // their 888 places.
    const __m128i parts[2] = {_mm_unpacklo_epi16(w, zero), _mm_unpackhi_epi16(w, zero)};
    __m128i out[2];
    for (int k = 0; k < 2; ++k) {
        const __m128i v = parts[k];
        __m128i r, g;
        if constexpr (F == PixelFormat::Rgb555) {
            // Red moves from bits 10-14 to bits 19-23. The low bits of each channel stay zero, so
            // white 0x7FFF becomes 0xF8F8F8.
            r = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x7C00)), 9);
            g = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x03E0)), 6);
        } else {
            // Green has six bits here, so white 0xFFFF becomes 0xF8FCF8.
            r = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xF800)), 8);
            g = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x07E0)), 5);
        }
        const __m128i b = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x001F)), 3);
        out[k] = _mm_or_si128(_mm_or_si128(r, g), b);
    }
    *lo = out[0];
    *hi = out[1];
}

// RgbToRaw of four 0x??RRGGBB into 16-bit words held in the low half of each 32-bit lane.
template <PixelFormat T>
inline __m128i RgbToWords(__m128i v) {
    __m128i r, g;
    if constexpr (T == PixelFormat::Rgb555) {
        // Shifting before masking drops both the low bits of each channel and whatever the top
        // byte holds.
        r = _mm_and_si128(_mm_srli_epi32(v, 9), _mm_set1_epi32(0x7C00));
        g = _mm_and_si128(_mm_srli_epi32(v, 6), _mm_set1_epi32(0x03E0));
    } else {
        r = _mm_and_si128(_mm_srli_epi32(v, 8), _mm_set1_epi32(0xF800));
        g = _mm_and_si128(_mm_srli_epi32(v, 5), _mm_set1_epi32(0x07E0));
    }
    const __m128i b = _mm_and_si128(_mm_srli_epi32(v, 3), _mm_set1_epi32(0x001F));
    return _mm_or_si128(_mm_or_si128(r, g), b);
}

// Eight words from two groups of four; sign-extending first keeps the signed pack exact.
inline __m128i PackWords(__m128i lo, __m128i hi) {
    // Without this, the word 0xF800 would be 63488, above the signed 16-bit limit, and would
    // saturate to 0x7FFF. Sign-extended it is -2048, which packs back to 0xF800.
    lo = _mm_srai_epi32(_mm_slli_epi32(lo, 16), 16);
    hi = _mm_srai_epi32(_mm_slli_epi32(hi, 16), 16);
    return _mm_packs_epi32(lo, hi);
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// 888 to 8888 four pixels a shuffle; SSE2 has no byte shuffle, so this asks the processor for SSSE3.
__attribute__((target("ssse3"))) int Expand888Ssse3(const uint8_t* src, uint8_t* dst, int count) {
    // An index of -1 makes the shuffle write zero, which clears the fourth byte of each pixel.
    const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // With 6 pixels left a load has 18 bytes to read from; with 5 it would have only 15.
    int i = 0;
    // Each load takes 16 bytes for 12: stop while the last one stays inside the row.
    for (; i + 6 <= count; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_shuffle_epi8(v, spread));
    }
    return i;
}

// Returns how many pixels were expanded; 0 leaves the whole row to the caller's loop.
int Expand888(const uint8_t* src, uint8_t* dst, int count) {
    // The processor is asked once. Expand888Ssse3 is compiled for SSSE3 whatever the build
    // targets, so it must not be reached without this check.
    static const bool ssse3 = __builtin_cpu_supports("ssse3");
    return ssse3 ? Expand888Ssse3(src, dst, count) : 0;
}
#else
int Expand888(const uint8_t*, uint8_t*, int) { return 0; }
#endif

// The row loops whose rule is a mask or a shift of each pixel; the scalar tail and every other
// pair go through the accessors. Returns the pixels done.
template <PixelFormat F, PixelFormat T>
int ConvertFast(const uint8_t* src, uint8_t* dst, int count) {
#if defined(__SSE2__)
    // The loops below take eight pixels a turn, so the result is a multiple of 8, and it is 0 for
    // a pair without a branch here. Loads and stores are the unaligned kind because a row may
    // start at any address.
    int i = 0;
    if constexpr (F == PixelFormat::Bgrx8888 && T == PixelFormat::Bgrx8888) {
        // Even with equal formats this is no plain copy: the mask clears the fourth byte.
        const __m128i mask = _mm_set1_epi32(0x00FFFFFF);
        for (; i + 8 <= count; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_and_si128(a, mask));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i + 16), _mm_and_si128(b, mask));
        }
    } else if constexpr (Is16(F) && T == PixelFormat::Bgrx8888) {
        for (; i + 8 <= count; i += 8) {
            __m128i lo, hi;
            WordsToRgb<F>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i)), &lo, &hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i + 16), hi);
        }
    } else if constexpr (F == PixelFormat::Bgrx8888 && Is16(T)) {
        for (; i + 8 <= count; i += 8) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), PackWords(RgbToWords<T>(a), RgbToWords<T>(b)));
        }
    } else if constexpr (Is16(F) && Is16(T) && F != T) {
        for (; i + 8 <= count; i += 8) {
            __m128i lo, hi;
            // Going through 888 keeps the accessors' result: full green 0x03E0 in 555 becomes
            // 0xF800 and then 0x07C0 in 565, with the sixth green bit zero.
            WordsToRgb<F>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i)), &lo, &hi);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), PackWords(RgbToWords<T>(lo), RgbToWords<T>(hi)));
        }
    }
    return i;
#else
    (void)src;
    (void)dst;
    (void)count;
    return 0;
#endif
}

// 0x00RRGGBB of every 16-bit word, built once from RawToRgb.
template <PixelFormat F>
const uint32_t* WordTable() {
    // The static initialiser runs once even if several threads arrive together. The table takes
    // 256 KiB per format and stays for the life of the process.
    static const uint32_t* table = [] {
        auto* t = new uint32_t[65536];
        for (uint32_t v = 0; v < 65536; ++v) t[v] = RawToRgb(F, v);
        return t;
    }();
    return table;
}

template <PixelFormat F>
inline uint32_t ToRgb(const uint8_t* p) {
    // 16-bit sources use the table, the others the accessors. The word is copied out because the
    // pointer may not be aligned.
    if constexpr (F == PixelFormat::Rgb555 || F == PixelFormat::Rgb565) {
        uint16_t w;
        std::memcpy(&w, p, 2);
        return WordTable<F>()[w];
    } else {
        return RawToRgb(F, LoadRaw(F, p));
    }
}

// The __restrict qualifiers let the compiler assume that the rows do not overlap, so a caller that
// breaks this can get wrong pixels.
template <PixelFormat F, PixelFormat T>
void Convert(const uint8_t* __restrict src, uint8_t* __restrict dst, int count) {
    constexpr int sb = BytesPerPixel(F), db = BytesPerPixel(T);
    // Of 21 pixels from 565 to 8888, the SSE2 loop does 16 and the table loop the last 5.
    const int done = ConvertFast<F, T>(src, dst, count);
    src += sb * done;
    dst += db * done;
    count -= done;
    if constexpr (Is16(F) && T == PixelFormat::Bgrx8888) {
        const uint32_t* table = WordTable<F>();
        for (int i = 0; i < count; ++i) {
            uint16_t w;
            std::memcpy(&w, src + 2 * i, 2);
            std::memcpy(dst + 4 * i, &table[w], 4);
        }
    } else if constexpr (F == PixelFormat::Bgr888 && T == PixelFormat::Bgrx8888) {
        // ConvertFast has no branch for this pair, so the count is still the full row. The index
        // carries on through the two loops that follow.
        int i = Expand888(src, dst, count);
        // A word read at each pixel, masked; the last pixel of a row never reads past its 3 bytes.
        for (; i + 2 <= count; ++i) {
            uint32_t v;
            std::memcpy(&v, src + 3 * i, 4);
            v &= 0xFFFFFF;
            std::memcpy(dst + 4 * i, &v, 4);
        }
        for (; i < count; ++i) StoreRaw(T, dst + 4 * i, RawToRgb(F, LoadRaw(F, src + 3 * i)));
    } else {
        // Pairs without a loop of their own end here, as do the pixels left over from the other
        // SSE2 loops.
        for (int i = 0; i < count; ++i) StoreRaw(T, dst + db * i, RgbToRaw(T, ToRgb<F>(src + sb * i)));
    }
}

// Every target is instantiated for every source, so the format tests inside Convert are settled at
// compile time, not per pixel.
template <PixelFormat F>
void ConvertFrom(const uint8_t* src, PixelFormat to, uint8_t* dst, int count) {
    switch (to) {
    case PixelFormat::Bgr888: Convert<F, PixelFormat::Bgr888>(src, dst, count); return;
    case PixelFormat::Bgrx8888: Convert<F, PixelFormat::Bgrx8888>(src, dst, count); return;
    case PixelFormat::Rgb555: Convert<F, PixelFormat::Rgb555>(src, dst, count); return;
    case PixelFormat::Rgb565: Convert<F, PixelFormat::Rgb565>(src, dst, count); return;
    }
}

}  // namespace

void ConvertRow(PixelFormat from, const uint8_t* src, PixelFormat to, uint8_t* dst, int count) {
    // An empty or negative count returns before either pointer is used.
    if (count <= 0) return;
    switch (from) {
    case PixelFormat::Bgr888: ConvertFrom<PixelFormat::Bgr888>(src, to, dst, count); return;
    case PixelFormat::Bgrx8888: ConvertFrom<PixelFormat::Bgrx8888>(src, to, dst, count); return;
    case PixelFormat::Rgb555: ConvertFrom<PixelFormat::Rgb555>(src, to, dst, count); return;
    case PixelFormat::Rgb565: ConvertFrom<PixelFormat::Rgb565>(src, to, dst, count); return;
    }
}

}  // namespace nuv::gdi
