// The pixel work of the four glyph looks, once over a pixel-format trait (GlyphPixels.h). The
// glyph has been rendered into the canvas (24-bit, ink where the blue byte is non-zero) at
// (4, 4) for the plain look and doubled at (8, 8) for the others. The outlined looks keep their
// marks in a byte map of their own rather than in work image 2: the same marks, read faster.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/text/GlyphPixels.h"

struct GlyphTarget {
    uint8_t* pixels = nullptr;  // row 0
    ptrdiff_t pitch = 0;
    uint8_t* alpha = nullptr;  // width bytes a row
    int width = 0;
    int height = 0;
};

struct GlyphJob {
    static constexpr int kCanvasWidth = 640;
    static constexpr int kCanvasHeight = 480;
    static constexpr ptrdiff_t kCanvasStride = kCanvasWidth * 3;
    const uint8_t* canvas = nullptr;  // work image 1
    uint64_t canvasDrawing = 0;       // which drawing the canvas holds, unique in the process; 0 unknown
    uint8_t* work = nullptr;          // the work surface, in the target's format
    ptrdiff_t workPitch = 0;
    int x = 0, y = 0;    // the cell's top-left on the target
    int cw = 0, ch = 0;  // the undoubled cell
    Rgb8 colour{};
};

template <class P>
void DrawPlainLook(const GlyphTarget& t, const GlyphJob& job);
// kDibCurve: alpha (c x 255) >> 3 instead of ((c + 8) x 255) >> 4.
template <class P, bool kDibCurve>
void DrawAaLook(const GlyphTarget& t, const GlyphJob& job);
template <class P>
void DrawEdgeLook(const GlyphTarget& t, const GlyphJob& job);
template <class P>
void DrawAaEdgeLook(const GlyphTarget& t, const GlyphJob& job);
