// The story's backgrounds, 800 x 600.
#pragma once

#include "tools/demobuild/Canvas.h"

namespace demobuild {

Canvas Dusk();
Canvas Street();
Canvas Workshop();
Canvas Hill(bool lit);

}  // namespace demobuild
