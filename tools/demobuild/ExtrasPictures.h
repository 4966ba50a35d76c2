// The extras menu and its galleries: the menu's and the galleries' backgrounds, the shared parts
// sheet of their buttons, and the thumbnail sheets cut from the story's own pictures.
#pragma once

#include <vector>

#include "tools/demobuild/Pictures.h"

namespace demobuild {

// `story` holds the pictures the thumbnails are made from.
std::vector<NamedPicture> ExtrasPictures(const std::vector<NamedPicture>& story);

}  // namespace demobuild
