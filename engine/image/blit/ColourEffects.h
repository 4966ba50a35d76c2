// The loops of the whole-image colour effects, the additive stretched blits and the screen blend
// over plain views.
#pragma once

#include <cstdint>

#include "engine/image/AlphaPlane.h"
#include "engine/image/blit/PixelFormats.h"

namespace blit {

// The negative: 565 and the table formats complemented, 555 with bit 15 cleared, the 8888 fourth
// byte 0.
void InvertPixels(const PixelView& d);
// d = s brightened by the grey v with saturation over width x height from (0, 0).
void BrightCopyPixels(const PixelView& d, const PixelView& s, int width, int height, int value);
// The linear congruential grey, one per pair of neighbouring pixels: the surface form works row
// by row (width / 2 pairs a row), the picture form runs through width x height / 2 pairs. False
// for a format that is none of the four.
bool NoiseRows(const PixelView& d, uint32_t* seed);
void NoisePairs(const PixelView& d, uint32_t* seed);
// Adds the source scaled by the 16.16 steps into (dx, dy, width, height) with saturation; the
// first source position is (sx * stepX, sy * stepY), sx and sy being what clipping cut off.
// With a mask, a destination pixel whose mask byte is 255 is left alone (pixels outside the
// mask's extent are drawn).
void AddStretchPixels(const PixelView& d, const PixelView& s, const BlitRect& r, int64_t stepX, int64_t stepY,
                      const CAlphaPlane* mask);
// Screens the non-key source pixels onto the destination.
void ScreenPixels(const PixelView& d, const PixelView& s, const BlitRect& r);

// Both noise seeds back to their start-up value.
void ResetNoiseSeedsForTest();

}  // namespace blit
