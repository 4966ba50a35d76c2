// The story's three people as stylised standing figures with alpha planes, 320 x 520.
#pragma once

#include "tools/demobuild/Canvas.h"

namespace demobuild {

Canvas Ruka();
Canvas Mio();
Canvas Lamplighter();

}  // namespace demobuild
