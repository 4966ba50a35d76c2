// Pictures of every pixel format over plain memory for the geometric blit tests, with the
// scalar reference rules written straight from the formulas: the oracle of every loop.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/image/AlphaPlane.h"
#include "engine/image/BlendTables.h"
#include "engine/image/blit/PixelView.h"
#include "engine/math/EffectTable.h"

inline constexpr uint32_t kFormats[] = {555, 565, 888, 8888};

// Rows a few bytes longer than the pixels, so that loops must use the pitch; two spare rows.
struct Picture {
    // The 3 spare bytes make the pitch differ from the row's pixel bytes: five 565 pixels take 10
    // bytes and the pitch is 13. Pixels, padding and spare rows start at zero.
    Picture(uint32_t f, int w, int h) : format(f), width(w), height(h) {
        bytes = PixelBytes(f);
        pitch = w * bytes + 3;
        memory.assign(static_cast<size_t>(pitch) * (h + 2), 0);
        alpha.Create(w, h);
    }
    // The view points into this picture's memory, so it must not outlive the picture. It reports
    // the real height, leaving out the two spare rows.
    PixelView View() { return {memory.data(), pitch, width, height, format}; }
    // Coordinates are not checked; callers must stay inside the picture.
    uint8_t* At(int x, int y) { return memory.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bytes; }
    // The value starts at zero because formats narrower than four bytes fill only part of it.
    uint32_t Get(int x, int y) {
        uint32_t v = 0;
        std::memcpy(&v, At(x, y), bytes);
        return v;
    }
    // Copies only as many bytes as the format has, so a random 32-bit number can be passed for any
    // format.
    void Set(int x, int y, uint32_t v) { std::memcpy(At(x, y), &v, bytes); }
    uint8_t& A(int x, int y) { return alpha.GetRow(y)[x]; }
    void Randomise(std::mt19937& rng) {
        // Padding and spare rows are not touched and stay equal between pictures until a loop
        // writes there.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Set(x, y, static_cast<uint32_t>(rng()));
                // Transparent, opaque and in between, so every skip and blend path runs.
                const int kind = static_cast<int>(rng() % 4);
                A(x, y) = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
            }
    }
    // Whole rows, pixels and padding alike, so a stray write anywhere is seen.
    bool operator==(const Picture& o) const {
        if (memory != o.memory) return false;
        // The alpha planes are compared by visible columns only. Both pictures must have the same
        // size, as a copy and its original do.
        for (int y = 0; y < height; ++y)
            if (std::memcmp(alpha.GetRow(y), o.alpha.GetRow(y), width) != 0) return false;
        return true;
    }
    // Builds a new alpha plane and copies its rows, so drawing into the copy leaves the original
    // as it was. Tests depend on this when they keep an expected picture beside the drawn one.
    Picture(const Picture& o) : Picture(o.format, o.width, o.height) {
        memory = o.memory;
        for (int y = 0; y < height; ++y) std::memcpy(alpha.GetRow(y), o.alpha.GetRow(y), width);
    }

    uint32_t format;
    int width, height, bytes = 0, pitch = 0;
    std::vector<uint8_t> memory;
    CAlphaPlane alpha;
};

namespace ref {

// The weight is the high byte of the index and the colour the low one, so both must lie in 0..255.
inline int M(int c, int w) { return BilinearWeightTable[(w << 8) | c]; }
// Weights fx and 255 - fx blend each row first, then fy blends the two rows. The row sums are used
// as table indices again, so they must fit in a byte.
inline int Bilinear(int fx, int fy, int s00, int s10, int s01, int s11) {
    return M(M(s00, 255 - fx) + M(s10, fx), 255 - fy) + M(M(s01, 255 - fx) + M(s11, fx), fy);
}
// For bytes both ends are exact: weight 0 gives a and weight 255 gives b. With a = 100 and w = 0,
// 101 * 255 >> 8 = 100.
inline int L(int a, int b, int w) { return ((b - a) * w + (a + 1) * 255) >> 8; }

// The smooth zoom pixel by pixel over the whole destination; neighbours past the last column
// or row repeat the edge. Returns the operation's code.
inline int SmoothZoom(Picture& d, Picture& s, int x, int y, int scale) {
    // A scale of 1024 keeps the size; 512 turns a width of 5 into 2. A size that shrinks to zero
    // gets its own code for width and height.
    const int dw = s.width * scale / 1024, dh = s.height * scale / 1024;
    if (dw == 0) return 1;
    if (dh == 0) return 2;
    if (dw < 0 || dh < 0) return 3;
    // Source step per destination pixel in 16.16. Stretching 4 pixels to 8 gives 32768, half a
    // pixel. Rounding down keeps the last position inside the source.
    const uint32_t stepX = static_cast<uint32_t>(s.width * 65536u) / static_cast<uint32_t>(dw);
    const uint32_t stepY = static_cast<uint32_t>(s.height * 65536u) / static_cast<uint32_t>(dh);
    bool any = false;
    for (int Y = 0; Y < d.height; ++Y)
        for (int X = 0; X < d.width; ++X) {
            if (X - x < 0 || X - x >= dw || Y - y < 0 || Y - y >= dh) continue;
            // Set before the alpha tests, so a wholly transparent source that overlaps the
            // destination still returns 0.
            any = true;
            const uint32_t u = static_cast<uint32_t>(X - x) * stepX, v = static_cast<uint32_t>(Y - y) * stepY;
            // The upper 16 bits pick the pixel and the next 8 are the blend weight: u = 98304
            // gives sx = 1 and fx = 128.
            const int sx = u >> 16, sy = v >> 16, fx = (u >> 8) & 255, fy = (v >> 8) & 255;
            const int sx1 = std::min(sx + 1, s.width - 1), sy1 = std::min(sy + 1, s.height - 1);
            const int a00 = s.A(sx, sy), a10 = s.A(sx1, sy), a01 = s.A(sx, sy1), a11 = s.A(sx1, sy1);
            const uint32_t p00 = s.Get(sx, sy), p10 = s.Get(sx1, sy), p01 = s.Get(sx, sy1), p11 = s.Get(sx1, sy1);
            const uint32_t dv = d.Get(X, Y);
            int A;
            uint32_t out = 0;
            if (d.format == 888 || d.format == 8888) {
                // Here and in 555 the upper left neighbour alone decides: at alpha 0 the pixel is
                // skipped even if the other three are opaque. The 565 branch skips only when all
                // four are 0.
                if (a00 == 0) continue;
                A = Bilinear(fx, fy, a00, a10, a01, a11);
                for (int k = 0; k < 3; ++k) {
                    auto byte = [k](uint32_t p) { return static_cast<int>((p >> (8 * k)) & 255); };
                    const int c = Bilinear(fx, fy, byte(p00), byte(p10), byte(p01), byte(p11));
                    const int db = byte(dv);
                    // The blend tables take the colour in the high byte and the alpha in the low
                    // one, unlike the weight table in M.
                    out |= static_cast<uint32_t>(BlendInvTable[(db << 8) | A] + BlendMulTable[(c << 8) | A]) << (8 * k);
                }
                // The destination's fourth byte is kept; for 888 it reads as 0.
                out |= dv & 0xFF000000u;
            } else if (d.format == 555) {
                if (a00 == 0) continue;
                A = Bilinear(fx, fy, a00, a10, a01, a11);
                out = dv & 0x8000;
                // Channels are blended in place without shifting them down, so the final mask has
                // to cut off the fraction bits that slip below the channel.
                for (int m : {0x7C00, 0x03E0, 0x001F}) {
                    const int top = ((p00 & m) * (255 - fx) + (p10 & m) * fx) >> 8;
                    const int bottom = ((p01 & m) * (255 - fx) + (p11 & m) * fx) >> 8;
                    const int c = (top * (255 - fy) + bottom * fy) >> 8;
                    out |= ((c * A + (dv & m) * (255 - A)) >> 8) & m;
                }
            } else {
                if (a00 + a10 + a01 + a11 == 0) continue;
                A = L(L(a00, a10, fx) & 255, L(a01, a11, fx) & 255, fy) & 255;
                for (int m : {0xF800, 0x07E0, 0x001F}) {
                    const int im = m;
                    const int c = L(L(p00 & im, p10 & im, fx), L(p01 & im, p11 & im, fx), fy);
                    out |= L(dv & im, c, A) & im;
                }
            }
            d.Set(X, Y, out);
            // Coverage adds up and stops at 255: 200 + 100 gives 255.
            d.A(X, Y) = static_cast<uint8_t>(std::min(255, d.A(X, Y) + A));
        }
    return any ? 0 : 3;
}

// The three exact positions of the rotating zoom, in 16.16.
struct Positions {
    // Source positions of destination pixels (0, 0), (1, 0) and (0, 1). The differences from the
    // first are the steps per column and per row; they mean something only when ok is true.
    int64_t u0, v0, u1, v1, u2, v2;
    bool ok;
};
inline Positions Exact(int cx, int cy, int64_t px, int64_t py, int angle, float zoom) {
    // The sine and cosine are integers scaled by 1024, which the division below takes out again.
    const int s = CEffectTable::SineEntry(angle), c = CEffectTable::CosineEntry(angle);
    // Source pixels per destination pixel: a zoom of 2048 gives 0.5, drawing at twice the size. An
    // infinite zoom gives 0, so each position falls on the pivot.
    const float k = 1024.0f / zoom;
    Positions p{};
    auto at = [&](int X, int Y, int64_t* u, int64_t* v) {
        const double fu = 65536.0 * (cx + static_cast<double>(c * (X - px) + s * (Y - py)) * k / 1024.0);
        const double fv = 65536.0 * (cy + static_cast<double>(c * (Y - py) - s * (X - px)) * k / 1024.0);
        // Has to come before the casts, since converting an infinity or NaN to an integer is
        // undefined.
        if (!std::isfinite(fu) || !std::isfinite(fv)) return false;
        *u = static_cast<int64_t>(fu);
        *v = static_cast<int64_t>(fv);
        return true;
    };
    p.ok = at(0, 0, &p.u0, &p.v0) && at(1, 0, &p.u1, &p.v1) && at(0, 1, &p.u2, &p.v2);
    return p;
}

// Position at destination (X, Y) as the steps give it.
inline void Step(const Positions& p, int X, int Y, int64_t* u, int64_t* v) {
    *u = p.u0 + X * (p.u1 - p.u0) + Y * (p.u2 - p.u0);
    *v = p.v0 + X * (p.v1 - p.v0) + Y * (p.v2 - p.v0);
}

inline void RotateZoom(Picture& d, Picture& s, int x, int y, int cx, int cy, int angle, float zoom) {
    const Positions p = Exact(cx, cy, x + cx, y + cy, angle, zoom);
    if (!p.ok) return;
    for (int Y = 0; Y < d.height; ++Y)
        for (int X = 0; X < d.width; ++X) {
            int64_t u, v;
            // The position is built from the truncated steps, not computed exactly per pixel, so
            // rounding errors grow with X and Y as they do in a loop that adds steps.
            Step(p, X, Y, &u, &v);
            // The range is tested in 16.16 before the shift, with the upper edge excluded. Pixels
            // are copied raw, so both pictures must share a format.
            if (u >= 0 && u < (int64_t{s.width} << 16) && v >= 0 && v < (int64_t{s.height} << 16))
                d.Set(X, Y, s.Get(static_cast<int>(u >> 16), static_cast<int>(v >> 16)));
        }
}

// Pure green is the transparent colour. For the default formats the top byte is masked off, so it
// cannot hide a key.
inline bool IsKey(uint32_t format, uint32_t p) {
    switch (format) {
    case 555: return p == 0x03E0;
    case 565: return p == 0x07E0;
    default: return (p & 0xFFFFFF) == 0x00FF00;
    }
}

inline int Keyed(Picture& d, Picture& sheet, int x, int y, int sx, int sy, int sw, int sh, int angle, float zoom,
                 const CAlphaPlane* mask) {
    if (zoom < 4.0f) return 1;
    const int cx = sw / 2, cy = sh / 2, px = x + cx, py = y + cy;
    // Half the zoomed size of the longer side, cut to an integer, and cut again after the square
    // root. A 5 x 5 cell at 1024 gives 2.5, so 2, then 2.83, so 2.
    const int r0 = std::max(static_cast<int>(sw * static_cast<double>(zoom) / 2048),
                            static_cast<int>(sh * static_cast<double>(zoom) / 2048));
    const int r = static_cast<int>(std::sqrt(2.0 * r0 * r0));
    if (px - r > d.width || py - r > d.height || px + r < 0 || py + r < 0) return 2;
    const Positions p = Exact(cx, cy, px, py, angle, zoom);
    // The right and bottom edges are excluded, so the square is 2 * r pixels wide and can cut off
    // part of the cell.
    for (int Y = std::max(0, py - r); Y < std::min(d.height, py + r); ++Y)
        for (int X = std::max(0, px - r); X < std::min(d.width, px + r); ++X) {
            int64_t u, v;
            Step(p, X, Y, &u, &v);
            if (u < 0 || u >= (int64_t{sw} << 16) || v < 0 || v >= (int64_t{sh} << 16)) continue;
            const int qx = sx + static_cast<int>(u >> 16), qy = sy + static_cast<int>(v >> 16);
            // A cell may hang over the edge of the sheet; the part outside draws nothing.
            if (qx < 0 || qy < 0 || qx >= sheet.width || qy >= sheet.height) continue;
            const uint32_t pix = sheet.Get(qx, qy);
            if (IsKey(d.format, pix)) continue;
            // The mask is read at destination coordinates, so it must cover the destination. Only
            // 255 holds a pixel back.
            if (mask && mask->HasData() && mask->GetRow(Y)[X] == 255) continue;
            d.Set(X, Y, pix);
        }
    return 0;
}

}  // namespace ref
