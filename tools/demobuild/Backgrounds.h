// The story's backgrounds, 800 x 600.
#pragma once

#include "tools/demobuild/Canvas.h"

namespace demobuild {

Canvas Dusk();
// The street; `litLamps` of its five lamp pairs burn, the farthest first.
Canvas Street(int litLamps = 0);
// Whether (x, y) of the street lies on a house front (the weather mask hides far rain there).
bool StreetHouseAt(double x, double y);
Canvas Workshop();
Canvas Hill(bool lit, bool beams = true);
// The lantern's two beams and glow, turned by `turn` radians from the still picture's.
void LighthouseBeams(Canvas& c, double turn);

}  // namespace demobuild
