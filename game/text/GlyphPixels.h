// The pixel formats the glyph looks write, as traits: the same loop serves 555, 565, 888 (and
// the DIB form) and 8888.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

// Packs, unpacks and averages pixels through static members with the same names in each format, so
// a loop templated on the format needs no run-time switch. A pixel travels from bytes through Load
// to a packed integer, and through Decode to 0-255 channels; Encode and Store lead back. DivideBy
// keeps its table between calls; the traits hold no state.
struct Rgb8 {
    int r, g, b;
};

// x / n for 0 <= x <= 255 x n and 1 <= n <= 255, exactly, by a multiply: the blends divide by a
// different alpha at every pixel.
inline int DivideBy(int x, int n) {
    static const auto kReciprocals = [] {
        std::array<uint64_t, 256> r{};
        // Rounding the reciprocal up keeps exact multiples exact: 6 / 3 multiplies 6 by 1431655766
        // and shifts to 2, where a rounded-down 1431655765 would give 1. Entry 0 stays 0, so n = 0
        // yields 0 instead of trapping.
        for (uint64_t d = 1; d < 256; ++d) r[d] = ((uint64_t{1} << 32) + d - 1) / d;
        return r;
    }();
    return static_cast<int>((static_cast<uint64_t>(x) * kReciprocals[n]) >> 32);
}

struct Pixel555 {
    static constexpr int kBytes = 2;
    static constexpr uint32_t kRingGrey = 0x3DEF;
    static uint32_t Load(const uint8_t* p) { return p[0] | (p[1] << 8); }
    static void Store(uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
    }
    // Channels must be 0 to 255, as nothing is masked: a blue of 256 would become 32 and spill
    // into green.
    static uint32_t Encode(Rgb8 c) { return ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3); }
    // The low three bits come back as zero, so full white decodes to 248, not 255.
    static Rgb8 Decode(uint32_t p) { return {static_cast<int>(((p >> 10) & 31) << 3), static_cast<int>(((p >> 5) & 31) << 3), static_cast<int>((p & 31) << 3)}; }
    // Scales where Encode truncates, so the two can differ: 200 gives 24 here and 25 there.
    static uint32_t WorkText(Rgb8 c) { return ((c.r * 31 / 255) << 10) | ((c.g * 31 / 255) << 5) | (c.b * 31 / 255); }
    static uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // Each channel is masked out before summing, so no carry reaches its neighbour; the mean
        // rounds down, 31, 31, 31 and 0 giving 23.
        auto f = [&](int shift, uint32_t mask) { return (((a >> shift & mask) + (b >> shift & mask) + (c >> shift & mask) + (d >> shift & mask)) >> 2) << shift; };
        return f(10, 31) | f(5, 31) | f(0, 31);
    }
};

struct Pixel565 {
    static constexpr int kBytes = 2;
    static constexpr uint32_t kRingGrey = 0x7BEF;
    static uint32_t Load(const uint8_t* p) { return p[0] | (p[1] << 8); }
    static void Store(uint8_t* p, uint32_t v) { Pixel555::Store(p, v); }
    static uint32_t Encode(Rgb8 c) { return ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3); }
    // Green keeps six bits and so peaks at 252, while red and blue peak at 248.
    static Rgb8 Decode(uint32_t p) { return {static_cast<int>(((p >> 11) & 31) << 3), static_cast<int>(((p >> 5) & 63) << 2), static_cast<int>((p & 31) << 3)}; }
    static uint32_t WorkText(Rgb8 c) { return ((c.r * 31 / 255) << 11) | ((c.g * 63 / 255) << 5) | (c.b * 31 / 255); }
    static uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        auto f = [&](int shift, uint32_t mask) { return (((a >> shift & mask) + (b >> shift & mask) + (c >> shift & mask) + (d >> shift & mask)) >> 2) << shift; };
        return f(11, 31) | f(5, 63) | f(0, 31);
    }
};

// Bytes B, G, R; also the DIB form.
struct Pixel888 {
    static constexpr int kBytes = 3;
    static constexpr uint32_t kRingGrey = 0x808080;
    static uint32_t Load(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }
    static void Store(uint8_t* p, uint32_t v) {
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
    }
    static uint32_t Encode(Rgb8 c) { return (static_cast<uint32_t>(c.r) << 16) | (c.g << 8) | c.b; }
    static Rgb8 Decode(uint32_t p) { return {static_cast<int>(p >> 16 & 255), static_cast<int>(p >> 8 & 255), static_cast<int>(p & 255)}; }
    static uint32_t WorkText(Rgb8 c) { return Encode(c); }
    static uint32_t Average(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        auto f = [&](int shift) { return (((a >> shift & 255) + (b >> shift & 255) + (c >> shift & 255) + (d >> shift & 255)) >> 2) << shift; };
        return f(16) | f(8) | f(0);
    }
};

// Inherits the colour arithmetic and hides only the size, grey and memory access. Encode and
// Average leave the top byte zero, and Store writes that zero too.
struct Pixel8888 : Pixel888 {
    static constexpr int kBytes = 4;
    static constexpr uint32_t kRingGrey = 0xAAAAAA;
    static uint32_t Load(const uint8_t* p) {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static void Store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }
};
