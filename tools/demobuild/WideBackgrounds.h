// The backgrounds larger than the screen, that the scrolls travel over.
#pragma once

#include "tools/demobuild/Canvas.h"

namespace demobuild {

// 800 x 1200: the stone steps from the street up to the hill, under the night sky.
Canvas Slope();
// 1600 x 600: the town's roofs at night from the hillside, the harbour on the right.
Canvas TownWide();

}  // namespace demobuild
