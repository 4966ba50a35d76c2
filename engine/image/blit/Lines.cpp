/*
 * Clips line segments to an inclusive rectangle and lightens the pixels of a clipped line in each
 * of the four pixel formats. Clipping classifies both end points by outcode, then moves each
 * outside point to an edge crossing. Drawing picks a lightening rule once by format and walks the
 * line, skipping points the hold-back plane marks. The drawing side does not check points against
 * the view, so the segment must be clipped first.
 */
#include "engine/image/blit/Lines.h"

#include <cstring>
#include <initializer_list>

namespace {

// The edges themselves count as inside, where the code is 0. Against 0..639 by 0..479 the point
// (-3, 500) gives left and bottom, 1 | 8 = 9.
int OutCode(int x, int y, int left, int top, int right, int bottom) {
    int code = 0;
    if (x < left) code |= kOutLeft;
    if (x > right) code |= kOutRight;
    if (y < top) code |= kOutTop;
    if (y > bottom) code |= kOutBottom;
    return code;
}

// Truncating like the 32-bit original; the wider product only avoids overflow.
int Along(int a1, int a2, int b1, int b2, int edge) {
    // b1 and b2 must differ, which the callers test first. From 0 to 10 over b = 0..4, edge 1
    // gives 10 * 1 / 4 = 2.
    return static_cast<int>(a1 + (static_cast<int64_t>(a2) - a1) * (static_cast<int64_t>(edge) - b1) /
                                     (static_cast<int64_t>(b2) - b1));
}

// Gives floor(c * w / 255) without a division for c and w in 0..255: 255 * 255 yields 255.
inline int Mul255(int c, int w) {
    const int t = c * w;
    return (t + 1 + (t >> 8)) >> 8;
}

// Toward white by L/255, every byte (all four of an 8888 pixel).
template <int N>
void LightenBytes(uint8_t* p, int level) {
    // The result cannot pass 255, so no clamp is needed. A byte of 100 at level 128 loses 50 and
    // gains 128, giving 178.
    for (int k = 0; k < N; ++k) p[k] = static_cast<uint8_t>(p[k] - Mul255(p[k], level) + level);
}

// Each field toward its maximum by L/256; bit 15 keeps its value.
void Lighten555(uint8_t* p, int level) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    int out = v & 0x8000;
    // Each field is mixed in place, and the final mask drops fraction bits that would fall into
    // the field below. Blue 10 at level 128 becomes 20; at level 255 it reaches 30, not 31.
    for (int m : {0x03E0, 0x001F, 0x7C00}) out |= (((v & m) * (256 - level) + m * level) >> 8) & m;
    v = static_cast<uint16_t>(out);
    std::memcpy(p, &v, 2);
}

// A grey added field by field, each field saturating at its maximum.
void Lighten565(uint8_t* p, int level) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    // The level is cut to each field's width: 128 adds 16 to red and blue and 32 to green. Without
    // the clamps below, a sum such as 20 + 16 = 36 would spill into the neighbouring field.
    int r = (v >> 11) + (level >> 3), g = ((v >> 5) & 63) + (level >> 2), b = (v & 31) + (level >> 3);
    if (r > 31) r = 31;
    if (g > 63) g = 63;
    if (b > 31) b = 31;
    v = static_cast<uint16_t>(r << 11 | g << 5 | b);
    std::memcpy(p, &v, 2);
}

template <int N, void (*Lighten)(uint8_t*, int)>
void Plot(const PixelView& view, int x1, int y1, int x2, int y2, int level, const CAlphaPlane* holdBack) {
    const bool held = holdBack && holdBack->HasData();
    WalkLine(x1, y1, x2, y2, [&](int x, int y) {
        if (held && x < holdBack->GetWidth() && y < holdBack->GetHeight() && holdBack->GetRow(y)[x] != 0) return;
        Lighten(view.Row(y) + static_cast<intptr_t>(x) * N, level);
    });
}

}  // namespace

// Crossings are tried in a fixed order and the first one on the rectangle wins. With edges 0..9,
// the line from (-2, -4) to (10, 8) meets the left edge at y = -2, which is rejected, then the top
// edge at (2, 0). Skipping lines parallel to an edge also avoids dividing by zero.
int ClipLineToEdge(int code, int x1, int y1, int x2, int y2, int* outX, int* outY, int left, int top, int right,
                   int bottom) {
    for (int edge : {kOutLeft, kOutRight}) {
        if (!(code & edge) || x2 == x1) continue;
        const int ex = edge == kOutLeft ? left : right;
        const int y = Along(y1, y2, x1, x2, ex);
        if (top <= y && y <= bottom) {
            *outX = ex;
            *outY = y;
            return 1;
        }
    }
    for (int edge : {kOutTop, kOutBottom}) {
        if (!(code & edge) || y2 == y1) continue;
        const int ey = edge == kOutTop ? top : bottom;
        const int x = Along(x1, x2, y1, y2, ey);
        if (left <= x && x <= right) {
            *outX = x;
            *outY = ey;
            return 1;
        }
    }
    return -1;
}

int ClipLineSegment(int* x1, int* y1, int* x2, int* y2, int left, int top, int right, int bottom) {
    const int c1 = OutCode(*x1, *y1, left, top, right, bottom);
    const int c2 = OutCode(*x2, *y2, left, top, right, bottom);
    if (c1 == 0 && c2 == 0) return 0;
    // Both ends lie beyond the same edge, so no part of the segment can be inside.
    if (c1 & c2) return -1;
    if (c1 != 0 && ClipLineToEdge(c1, *x1, *y1, *x2, *y2, x1, y1, left, top, right, bottom) < 0) return -1;
    if (c2 == 0) return 1;
    // The second end is clipped along the line from the already moved first end. If this step
    // fails, the first point has been changed despite the -1.
    return ClipLineToEdge(c2, *x1, *y1, *x2, *y2, x2, y2, left, top, right, bottom) < 0 ? -1 : 1;
}

void DrawLineOnView(const PixelView& view, int x1, int y1, int x2, int y2, uint8_t level,
                    const CAlphaPlane* holdBack) {
    switch (view.format) {
    case 555: Plot<2, Lighten555>(view, x1, y1, x2, y2, level, holdBack); break;
    case 565: Plot<2, Lighten565>(view, x1, y1, x2, y2, level, holdBack); break;
    case 888: Plot<3, LightenBytes<3>>(view, x1, y1, x2, y2, level, holdBack); break;
    case 8888: Plot<4, LightenBytes<4>>(view, x1, y1, x2, y2, level, holdBack); break;
    default: break;
    }
}
