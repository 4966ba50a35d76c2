// The loops of the cross-fade over plain views: A is read at the destination's coordinates
// (dx, dy), B at (sx, sy); the rectangle is clipped against all three; level 1..254.
#pragma once

#include "engine/image/blit/PixelFormats.h"

namespace blit {

// The surface rules by the MMX or the plain path; nothing for a format that is none of the four.
void CrossFadeSurface(const PixelView& d, const PixelView& a, const PixelView& b, const BlitRect& r, int level,
                      bool mmx);
// The 24-bit picture's rules (level 255 copies B on both paths).
void CrossFadeDib(const PixelView& d, const PixelView& a, const PixelView& b, const BlitRect& r, int level, bool mmx);

}  // namespace blit
