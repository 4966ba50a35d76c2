// The pixel work of the three device-context looks, over the renderer's 24-bit work images
// (rows GlyphJob::kCanvasStride apart, blue byte first). The glyph is in the canvas as ink
// (blue byte non-zero): at (8, 8) doubled for the anti-aliased looks, at (4, 4) for the outlined
// one; the target's pixels around the cell have been copied into the background image from
// (x - 4, y - 4).
#pragma once

#include <cstdint>

#include "game/text/GlyphPixels.h"

// result (i, j), 0 <= i < 2cw, 0 <= j < ch: the background (4 + i, 4 + j) mixed with the colour by
// the coverage count c of canvas point (8 + 2i, 8 + 2j), (b x (8 - c) + s x c) >> 3.
void DcAaLook(const uint8_t* canvas, const uint8_t* back, uint8_t* result, int cw, int ch, Rgb8 colour);
// result (i, j), 1 <= i < 2cw + 7, 1 <= j < ch + 7: the colour on ink, black beside it (eight
// neighbours), else the background (i, j).
void DcEdgeLook(const uint8_t* canvas, const uint8_t* back, uint8_t* result, int cw, int ch, Rgb8 colour);
// big: the background doubled, then the colour on ink, grey (128) at distance 1 and black at
// distance 2 straight up, down, left or right; its (4 + i, 4 + j), 0 <= i < 2cw, 0 <= j < ch,
// then holds the average of its 2 x 2 pixels from (8 + 2i, 8 + 2j).
void DcAaEdgeLook(const uint8_t* canvas, const uint8_t* back, uint8_t* big, int cw, int ch, Rgb8 colour);
