// The opening's pictures, the title picture with its button captions and the title's button
// sheet (hover and pressed cells on the colour key).
#pragma once

#include <vector>

#include "tools/demobuild/Pictures.h"

namespace demobuild {

// The seventeen pictures of the opening, "title_05.bmp" among them, and "title_button.bmp".
std::vector<NamedPicture> TitlePictures();

}  // namespace demobuild
