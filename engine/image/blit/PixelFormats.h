// The per-format pixel rules the blend, fill and colour loops share, over a plain view of an
// image (first pixel, row distance, size, pixel format code; a CDIB is 888), so the loops know
// nothing of surfaces or locks.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/image/BlendTables.h"
#include "engine/image/blit/PixelView.h"

// A clipped transfer: destination start, source start and the size both share.
struct BlitRect {
    int dx = 0, dy = 0, sx = 0, sy = 0, width = 0, height = 0;
};

inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// Colours given as red, green and blue bytes, packed per format.
inline uint16_t Pack555(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3); }
inline uint16_t Pack565(int r, int g, int b) { return static_cast<uint16_t>((r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3); }
inline uint32_t Pack8888(int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); }

// Pure green, the one transparent colour, tested on the source pixel.
inline bool IsKey555(uint16_t p) { return p == 0x03E0; }
inline bool IsKey565(uint16_t p) { return p == 0x07E0; }
inline bool IsKey888(const uint8_t* p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; }
inline bool IsKey8888(uint32_t p) { return (p & 0xFFFFFF) == 0x00FF00; }  // the fourth byte is ignored

// The table rule: d at weight 0, s at weight 255, d - floor(d*a/255) + floor(s*a/255) between.
inline uint8_t TableBlend(int d, int s, int a) {
    return static_cast<uint8_t>(BlendInvTable[(d << 8) | a] + BlendMulTable[(s << 8) | a]);
}
// The MMX rule of the 24- and 32-bit blends: floor((d*(255-a) + s*a) / 256).
inline uint8_t GroupBlend(int d, int s, int a) { return static_cast<uint8_t>((d * (255 - a) + s * a) >> 8); }

// The fields of a 16-bit pixel: shift and width of red, green, blue. Bit 15 of 555 belongs to no
// field; the mixes carry it over from their first (weight-0) pixel.
struct Fields16 {
    int shift[3];
    int bits[3];
    uint16_t spare;
};
inline constexpr Fields16 kFields555{{10, 5, 0}, {5, 5, 5}, 0x8000};
inline constexpr Fields16 kFields565{{11, 5, 0}, {5, 6, 5}, 0};
inline const Fields16& FieldsOf(uint32_t format) { return format == 555 ? kFields555 : kFields565; }

inline int Field(uint16_t p, const Fields16& f, int k) { return (p >> f.shift[k]) & ((1 << f.bits[k]) - 1); }

// Each field floor((d*wd + s*ws) / 256); the weights add up to 256.
inline uint16_t MixFields(uint16_t d, uint16_t s, int wd, int ws, const Fields16& f) {
    uint16_t out = d & f.spare;
    for (int k = 0; k < 3; ++k)
        out |= static_cast<uint16_t>(((Field(d, f, k) * wd + Field(s, f, k) * ws) >> 8) << f.shift[k]);
    return out;
}

// The 16-bit alpha and map weight: a + 1 above 0, so that 255 gives the source exactly.
inline int Weight16(int a) { return a ? a + 1 : 0; }
