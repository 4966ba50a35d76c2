// The parameter screen's eight pictures: the value panel with the heroine's six labels, the lamp
// oil's panel, the date frame, the command panel with its ten dim labels, the lit and pressed
// command plates, and the end button's two looks on the colour key.
#pragma once

#include <vector>

#include "tools/demobuild/Pictures.h"

namespace demobuild {

std::vector<NamedPicture> TrainingPictures();

}  // namespace demobuild
