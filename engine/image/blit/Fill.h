// The loops of the solid and translucent fills over plain views; rectangles are clipped.
#pragma once

#include "engine/image/blit/PixelFormats.h"

namespace blit {

// The packed colour into every pixel of (dx, dy, width, height); 8888 gets a zero fourth byte.
void FillPixels(const PixelView& d, const BlitRect& r, uint8_t red, uint8_t green, uint8_t blue);
// Each pixel toward the colour by level / 255: the 16-bit fields by (256 - l, l), the colour
// bytes by the table rule (the 8888 fourth byte and the 555 spare bit are left alone).
void FillPixelsAlpha(const PixelView& d, const BlitRect& r, int level, uint8_t red, uint8_t green, uint8_t blue);

}  // namespace blit
