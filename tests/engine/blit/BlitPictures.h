// Random pictures of every pixel format over plain memory, and the blend rules written straight
// from their formulas: the oracle every blit loop is checked against.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/image/AlphaPlane.h"
#include "engine/image/blit/PixelFormats.h"

inline constexpr uint32_t kBlitFormats[] = {555, 565, 888, 8888};

inline int BytesOf(uint32_t f) { return f == 888 ? 3 : f == 8888 ? 4 : 2; }

// Rows a few bytes longer than the pixels, so that loops must use the pitch; two spare rows.
struct Pic {
    Pic(uint32_t f, int w, int h) : format(f), width(w), height(h), bytes(BytesOf(f)), pitch(w * BytesOf(f) + 5) {
        memory.assign(static_cast<size_t>(pitch) * (h + 2), 0);
        alpha.Create(w, h);
    }
    Pic(const Pic& o) : Pic(o.format, o.width, o.height) {
        memory = o.memory;
        for (int y = 0; y < height; ++y) std::memcpy(alpha.GetRow(y), o.alpha.GetRow(y), width);
    }
    PixelView View() { return {memory.data(), pitch, width, height, format}; }
    uint8_t* At(int x, int y) { return memory.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes; }
    uint8_t& A(int x, int y) { return alpha.GetRow(y)[x]; }
    // Pixels and padding random; alpha in runs of clear, opaque and mixed, so every group kind
    // and every skip path occurs.
    void Randomise(std::mt19937& rng) {
        for (auto& b : memory) b = static_cast<uint8_t>(rng());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width;) {
                const int kind = static_cast<int>(rng() % 3), run = 1 + static_cast<int>(rng() % 6);
                for (int k = 0; k < run && x < width; ++k, ++x)
                    A(x, y) = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
            }
    }
    uint32_t format;
    int width, height, bytes, pitch;
    std::vector<uint8_t> memory;
    CAlphaPlane alpha;
};

namespace oracle {

inline int Table(int d, int s, int a) { return d - d * a / 255 + s * a / 255; }
inline int Mmx(int d, int s, int a) { return (d * (255 - a) + s * a) / 256; }

struct F16 {
    int shift, bits;
};
inline std::vector<F16> FieldsOf(uint32_t f) {
    if (f == 555) return {{10, 5}, {5, 5}, {0, 5}};
    return {{11, 5}, {5, 6}, {0, 5}};
}
inline int Get(uint16_t p, F16 f) { return (p >> f.shift) & ((1 << f.bits) - 1); }
// Each field (d*wd + s*ws) / 256; bit 15 of 555 from d.
inline uint16_t Mix16(uint32_t format, uint16_t d, uint16_t s, int wd, int ws) {
    uint16_t out = format == 555 ? (d & 0x8000) : 0;
    for (F16 f : FieldsOf(format)) out |= static_cast<uint16_t>(((Get(d, f) * wd + Get(s, f) * ws) / 256) << f.shift);
    return out;
}
inline uint16_t Rd16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void Wr16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Byte rows: `weight(i)` per byte; groups of 8 by the MMX rule (with the clear and opaque
// shortcuts when `skip`) for `groups` groups, the rest by the table rule.
template <class W>
void ByteRow(uint8_t* out, const uint8_t* d, const uint8_t* s, int bytes, int groups, bool skip, W weight) {
    for (int g = 0; g < groups; ++g) {
        bool clear = true, opaque = true;
        for (int k = 0; k < 8; ++k) {
            clear &= weight(8 * g + k) == 0;
            opaque &= weight(8 * g + k) == 255;
        }
        for (int k = 0; k < 8; ++k) {
            const int i = 8 * g + k;
            out[i] = static_cast<uint8_t>(skip && clear ? d[i] : skip && opaque ? s[i] : Mmx(d[i], s[i], weight(i)));
        }
    }
    for (int i = 8 * groups; i < bytes; ++i) out[i] = static_cast<uint8_t>(Table(d[i], s[i], weight(i)));
}

// The surface alpha blit of a clipped rectangle.
inline void AlphaSurface(const PixelView& d, const PixelView& s, const CAlphaPlane& alpha, const BlitRect& r, bool mmx) {
    const int bpp = BytesOf(d.format);
    for (int j = 0; j < r.height; ++j) {
        uint8_t* o = d.Row(r.dy + j) + r.dx * bpp;
        const uint8_t* sp = s.Row(r.sy + j) + r.sx * bpp;
        const uint8_t* a = alpha.GetRow(r.sy + j) + r.sx;
        if (bpp == 2) {
            for (int x = 0; x < r.width; ++x) {
                const int w = a[x] ? a[x] + 1 : 0;
                Wr16(o + 2 * x, Mix16(d.format, Rd16(o + 2 * x), Rd16(sp + 2 * x), 256 - w, w));
            }
        } else {
            const int bytes = r.width * bpp;
            ByteRow(o, o, sp, bytes, mmx ? bytes / 8 : 0, true, [&](int i) { return a[i / bpp]; });
        }
    }
}

}  // namespace oracle
