// The loops of the copy, keyed and alpha blits over plain views; the rectangle is clipped.
#pragma once

#include "engine/image/AlphaPlane.h"
#include "engine/image/blit/PixelFormats.h"

namespace blit {

// Whole rows as blocks.
void CopyPixels(const PixelView& d, const PixelView& s, const BlitRect& r);
// Pixel by pixel, skipping the source pixels that equal the format's key.
void CopyKeyed(const PixelView& d, const PixelView& s, const BlitRect& r);
// The surface's alpha blend by the source plane (byte (sx + i, sy + j)), by the MMX rule or the
// plain one. False for a format code that is none of the four (nothing drawn). A plane that does
// not cover the source rectangle draws nothing.
bool AlphaBlendSurface(const PixelView& d, const PixelView& s, const CAlphaPlane& alpha, const BlitRect& r,
                       bool mmx);
// The 24-bit picture's alpha blend: both paths give these pixels.
void AlphaBlendDib(const PixelView& d, const PixelView& s, const CAlphaPlane& alpha, const BlitRect& r);

}  // namespace blit
