// The weather's pictures: the snowflake, the nine leaf strips (cells on key green) and the
// street's weather mask.
#pragma once

#include "tools/demobuild/Canvas.h"

namespace demobuild {

// The strips' names and cells, in the game's leaf-type order.
struct LeafStripInfo {
    const char* name;
    int cellWidth, cellHeight, frames;
};
extern const LeafStripInfo kLeafStrips[9];

// A soft white dot on black, added over the scene.
Canvas Flake();
// Strip `type` (0..8): its cells show the leaf tumbling, on pure green.
Canvas LeafStrip(int type);
// Blue 255 over the house fronts, so that far rain falls behind them.
Canvas StreetMask();

}  // namespace demobuild
