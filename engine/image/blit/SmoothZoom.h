// The smoothed (bilinear) zoom: the whole source, scaled by scale / 1024, blended into the
// destination by the source's alpha, which is also added into the destination's alpha.
#pragma once

#include <cstdint>

#include "engine/image/AlphaPlane.h"
#include "engine/image/blit/PixelView.h"

// One interpolated byte: out = M(M(s00, 255-fx) + M(s10, fx), 255-fy) + M(M(s01, ...), fy) with
// M(c, w) = weightTable[(w << 8) | c].
void BilinearPixel(uint8_t* out, int fx, int fy, uint8_t s00, uint8_t s10, uint8_t s01, uint8_t s11,
                   const uint8_t* weightTable);

// The clipped destination block and where its first pixel samples the zoomed source.
struct SmoothZoomPlan {
    int dstX = 0, dstY = 0;
    int width = 0, height = 0;
    int skipX = 0, skipY = 0;  // zoomed pixels cut off at the left and top
    uint32_t stepX = 0, stepY = 0;  // 16.16 source pixels per destination pixel
};

// 0 with the block to draw; 1 when the zoomed width is 0, 2 when its height is, 3 when nothing
// remains on the destination.
int PlanSmoothZoom(int dstWidth, int dstHeight, int srcWidth, int srcHeight, int x, int y, int scale,
                   SmoothZoomPlan* plan);

// Draws a planned zoom; both views have the destination's format (another code draws nothing).
// The alpha planes must cover their pictures.
void RunSmoothZoom(const SmoothZoomPlan& plan, const PixelView& dst, CAlphaPlane& dstAlpha,
                   const PixelView& src, const CAlphaPlane& srcAlpha);
