// The loops of the blend by map over plain views: width x height pixels from (0, 0) of every
// picture, one weight byte per pixel, map rows `mapPitch` apart.
#pragma once

#include "engine/image/blit/PixelFormats.h"

namespace blit {

// The surface rules by the MMX or the plain path; nothing for a format that is none of the four.
void BlendByMapSurface(const PixelView& d, const PixelView& a, const PixelView& b, const uint8_t* map, int mapPitch,
                       int width, int height, bool mmx);
// The 24-bit picture's rules: groups of 8 pixels with MMX.
void BlendByMapDib(const PixelView& d, const PixelView& a, const PixelView& b, const uint8_t* map, int mapPitch,
                   int width, int height, bool mmx);

}  // namespace blit
