// The clipping every surface blit shares: one rectangle against an area, and a transfer between
// two images that keeps source and destination pixels in step.
#pragma once

#include "engine/image/AlphaPlane.h"

// 1 with the clipped start, the count cut off at the left and top and the remaining size of a
// (w x h) rectangle at (x, y) in an (areaW x areaH) area; 0 (all zero) when nothing remains.
int ClipRect(int x, int y, int areaW, int areaH, int w, int h, CAlphaPlane::Clip* out);

struct ClipBltRecord {
    // Inputs.
    int dstX = 0, dstY = 0;  // where the source block lands
    int dstImageWidth = 0, dstImageHeight = 0;
    int srcImageWidth = 0, srcImageHeight = 0;
    int rectX = 0, rectY = 0, rectWidth = 0, rectHeight = 0;  // the destination rectangle
    int srcX = 0, srcY = 0, srcWidth = 0, srcHeight = 0;
    // Outputs.
    int outDstX = 0, outDstY = 0, outSrcX = 0, outSrcY = 0, outWidth = 0, outHeight = 0;
};

// Keeps exactly the pixel pairs whose destination lies inside the destination image and
// rectangle and whose source lies inside the source image. 1 when something remains, else 0.
int ClipBlt(ClipBltRecord* record);
