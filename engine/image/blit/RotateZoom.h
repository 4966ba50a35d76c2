// The rotating zooms: every destination pixel mapped back into the source with 16.16 steps
// taken from three exactly computed positions (nearest sample, no filtering); and the keyed
// form that turns one cell of a sprite sheet about its centre inside its bounding square.
#pragma once

#include <cstdint>

#include "engine/image/AlphaPlane.h"
#include "engine/image/blit/PixelView.h"

// Source position (16.16) at destination (0, 0) and its change per destination column and row.
// Kept in 64 bits so that small zooms cannot overflow.
struct RotateSteps {
    int64_t u0 = 0, v0 = 0;
    int64_t duX = 0, dvX = 0;
    int64_t duY = 0, dvY = 0;
};

// The steps of a source turned by `angle` (1024 per turn, clockwise on the screen) and scaled by
// zoom / 1024 about its point (cx, cy), which lands on destination (pivotX, pivotY). False when
// nothing can be drawn: a zoom of 0, a non-finite step, or positions too large to step through
// `span` destination pixels.
bool ComputeRotateSteps(int cx, int cy, int64_t pivotX, int64_t pivotY, int angle, float zoom, int span, RotateSteps* out);

// Every destination pixel whose position falls inside the source takes the source pixel there;
// both views have the destination's format (another code copies nothing).
void RunRotateZoom(const PixelView& dst, const PixelView& src, const RotateSteps& steps);
// The same over bytes, for alpha planes.
void RunRotateZoomPlane(CAlphaPlane& dst, const CAlphaPlane& src, const RotateSteps& steps);

// The keyed form's clipped bounding square and the position at its top-left pixel.
struct KeyedPlan {
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive; may be empty
    RotateSteps steps;  // u0, v0 at (left, top)
    bool draws = false;  // false when the steps could not be computed
};

// 1 for a zoom below 4.0 (or not finite), 2 when the turned cell lies wholly outside a
// dstWidth x dstHeight destination, else 0 with the plan.
int PlanRotateZoomKeyed(int dstWidth, int dstHeight, int x, int y, int sw, int sh, int angle, float zoom,
                        KeyedPlan* plan);
// Draws the cell (sx, sy, sw, sh) of `sheet` through the plan, skipping key-coloured pixels and,
// with a mask, pixels under a mask byte of 255. Cell pixels outside the sheet are not read, and
// destination pixels outside the mask are not held back.
void RunRotateZoomKeyed(const KeyedPlan& plan, const PixelView& dst, const PixelView& sheet, int sx, int sy,
                        int sw, int sh, const CAlphaPlane* mask);
