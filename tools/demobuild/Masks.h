// The grey masks of the mask transitions (their blue channel is the weight) and the glow strip
// of the pattern transition.
#pragma once

#include "tools/demobuild/Canvas.h"

namespace demobuild {

// 800 x 600 drifting fog: soft bright and dark patches, brightest first.
Canvas FogMask();
// A 256 x 256 flame, white inside, soft at its edge; zoomed about the screen centre.
Canvas FlameMask();
// 800 x 600 rays from the centre, bright along twelve spokes and toward the middle.
Canvas RaysMask();
// 800 x 600 ramp from black on the left to white on the right with a wavy front.
Canvas EdgeMask();
// Eight 100 x 100 cells of a glow ring that widens and fades; the last is nearly clear.
Canvas GlowStrip();

}  // namespace demobuild
