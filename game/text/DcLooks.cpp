/*
 * Combines glyph ink with the copied background into finished pixels for three text looks.
 * DcAaLook derives a blending weight from the ink around every second canvas point, DcEdgeLook
 * works pixel for pixel, and DcAaEdgeLook paints at double size and then averages down. All of
 * them test neighbouring pixels, so the canvas must be valid, and free of stray ink, in the margin
 * around the glyph as well.
 */
#include "game/text/DcLooks.h"

#include <cstddef>
#include <cstring>

#include "game/text/GlyphLooks.h"

namespace {

constexpr ptrdiff_t kStride = GlyphJob::kCanvasStride;

const uint8_t* At(const uint8_t* image, int x, int y) { return image + y * kStride + x * 3; }
uint8_t* At(uint8_t* image, int x, int y) { return image + y * kStride + x * 3; }
// Yields 0 or 1 so that results can be added up; only the blue byte is looked at.
int Ink(const uint8_t* canvas, int x, int y) { return canvas[y * kStride + x * 3] != 0; }
void Put(uint8_t* p, int r, int g, int b) {
    p[0] = static_cast<uint8_t>(b);
    p[1] = static_cast<uint8_t>(g);
    p[2] = static_cast<uint8_t>(r);
}

// c = C + N + S + W + E + NE + SW + (C and (NW and SE or N and S or W and E or NE and SW)).
int Coverage(const uint8_t* canvas, int x, int y) {
    auto m = [&](int u, int v) { return Ink(canvas, u, v); };
    const int c = m(x, y), n = m(x, y - 1), s = m(x, y + 1), w = m(x - 1, y), e = m(x + 1, y);
    const int ne = m(x + 1, y - 1), nw = m(x - 1, y - 1), se = m(x + 1, y + 1), sw = m(x - 1, y + 1);
    // NW and SE do not count by themselves, only as a pair through the centre. The sum therefore
    // runs from 0 to 7 + 1 = 8, the full weight in DcAaLook; the centre with only N and S gives 3
    // + 1 = 4.
    return c + n + s + w + e + ne + sw + (c && ((nw && se) || (n && s) || (w && e) || (ne && sw)));
}

}  // namespace

void DcAaLook(const uint8_t* canvas, const uint8_t* back, uint8_t* result, int cw, int ch, Rgb8 colour) {
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < 2 * cw; ++i) {
            const int c = Coverage(canvas, 8 + 2 * i, 8 + 2 * j);
            const uint8_t* b = At(back, 4 + i, 4 + j);
            // Weight 0 leaves the background and 8 gives the pure colour; background 100 and
            // colour 200 at weight 4 give (400 + 800) >> 3 = 150. Index 2 is red because blue is
            // stored first.
            Put(At(result, i, j), (b[2] * (8 - c) + colour.r * c) >> 3, (b[1] * (8 - c) + colour.g * c) >> 3,
                (b[0] * (8 - c) + colour.b * c) >> 3);
        }
}

void DcEdgeLook(const uint8_t* canvas, const uint8_t* back, uint8_t* result, int cw, int ch, Rgb8 colour) {
    // Starting at 1 keeps the neighbour reads at i - 1 and j - 1 from going below 0.
    for (int j = 1; j < ch + 7; ++j)
        for (int i = 1; i < 2 * cw + 7; ++i) {
            uint8_t* out = At(result, i, j);
            if (Ink(canvas, i, j)) {
                Put(out, colour.r, colour.g, colour.b);
                continue;
            }
            bool ring = false;
            // Both loops stop at the first ink found; the centre is left out, being known to hold
            // none.
            for (int v = -1; v <= 1 && !ring; ++v)
                for (int u = -1; u <= 1 && !ring; ++u) ring = (u || v) && Ink(canvas, i + u, j + v);
            if (ring)
                Put(out, 0, 0, 0);
            else
                std::memcpy(out, At(back, i, j), 3);
        }
}

void DcAaEdgeLook(const uint8_t* canvas, const uint8_t* back, uint8_t* big, int cw, int ch, Rgb8 colour) {
    const int bw = 4 * cw + 8, bh = 2 * ch + 8;
    // Halving the coordinates repeats each background pixel as a 2 x 2 block: (5, 7) comes from
    // (2, 3).
    for (int v = 0; v < 2 * bh; ++v)
        for (int u = 0; u < 2 * bw; ++u) std::memcpy(At(big, u, v), At(back, u / 2, v / 2), 3);
    for (int j = 4; j < 4 * ch + 4; ++j)
        for (int i = 4; i < 8 * cw + 4; ++i) {
            uint8_t* out = At(big, i, j);
            // The order of the tests decides: ink beats grey and grey beats black, so a pixel
            // takes the look of its nearest ink.
            if (Ink(canvas, i, j))
                Put(out, colour.r, colour.g, colour.b);
            else if (Ink(canvas, i, j - 1) || Ink(canvas, i, j + 1) || Ink(canvas, i - 1, j) || Ink(canvas, i + 1, j))
                Put(out, 128, 128, 128);
            else if (Ink(canvas, i, j - 2) || Ink(canvas, i, j + 2) || Ink(canvas, i - 2, j) || Ink(canvas, i + 2, j))
                Put(out, 0, 0, 0);
        }
    // In place, row by row from the top: every pixel read lies below or right of those written.
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < 2 * cw; ++i) {
            // `a` and `b` are two rows of one block, and k + 3 is the same colour byte of the
            // pixel to the right. For i = 0, j = 0 the pixels (8, 8) to (9, 9) are averaged into
            // (4, 4).
            const uint8_t* a = At(big, 8 + 2 * i, 8 + 2 * j);
            const uint8_t* b = At(big, 8 + 2 * i, 9 + 2 * j);
            uint8_t* out = At(big, 4 + i, 4 + j);
            for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>((a[k] + a[k + 3] + b[k] + b[k + 3]) >> 2);
        }
}
