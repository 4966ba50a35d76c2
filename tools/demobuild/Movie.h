// The demo's movie: the lighthouse's beams sweeping over the misty town, over a chime.
#pragma once

#include <string>

namespace demobuild {

// Writes the MPEG-1 movie (800 x 600, 30 fps, 4 s, MP2 sound); false with the reason.
bool WriteLighthouseMovie(const std::string& path, std::string* error);

}  // namespace demobuild
