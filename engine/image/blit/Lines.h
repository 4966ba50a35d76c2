// One-pixel Bresenham lines that lighten what they cross, clipped by Cohen-Sutherland.
#pragma once

#include <cstdint>

#include "engine/image/AlphaPlane.h"
#include "engine/image/blit/PixelView.h"

// Outcode bits of a point against an inclusive rectangle.
constexpr int kOutLeft = 1, kOutRight = 2, kOutTop = 4, kOutBottom = 8;

// 1 with the point where the segment from (x1, y1) to (x2, y2) meets the first edge of `code`
// (left, right, top, bottom) whose crossing lies on the rectangle; -1 when none does.
int ClipLineToEdge(int code, int x1, int y1, int x2, int y2, int* outX, int* outY, int left, int top, int right,
                   int bottom);
// 0 inside and unchanged, 1 clipped (end points moved onto the rectangle), -1 nothing inside.
int ClipLineSegment(int* x1, int* y1, int* x2, int* y2, int left, int top, int right, int bottom);

// Calls plot(x, y) for each point of the line, in drawing order.
template <class Plot>
void WalkLine(int x1, int y1, int x2, int y2, Plot plot) {
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const int sx = x2 > x1 ? 1 : -1, sy = y2 > y1 ? 1 : -1;
    int x = x1, y = y1;
    if (dx < dy) {
        int err = -dy;
        for (int i = 0; i <= dy; ++i) {
            plot(x, y);
            err += 2 * dx;
            y += sy;
            if (err >= 0) {
                x += sx;
                err -= 2 * dy;
            }
        }
    } else {
        int err = -dx;
        for (int i = 0; i <= dx; ++i) {
            plot(x, y);
            err += 2 * dy;
            x += sx;
            if (err >= 0) {
                y += sy;
                err -= 2 * dx;
            }
        }
    }
}

// The surface line, already clipped to the view: each point lightened by `level` in the view's format
// unless `holdBack` has a non-zero byte there. Null or empty `holdBack`: nothing is held back.
void DrawLineOnView(const PixelView& view, int x1, int y1, int x2, int y2, uint8_t level,
                    const CAlphaPlane* holdBack);
