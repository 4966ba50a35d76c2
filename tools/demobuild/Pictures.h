// The demo's pictures, drawn in code: each has a name and a recipe.
#pragma once

#include <string>
#include <vector>

#include "tools/bmpwriter/BmpWriter.h"

namespace demobuild {

struct NamedPicture {
    std::string name;  // the entry name in Pict.arc
    nuv::bmpwriter::Picture picture;
    nuv::bmpwriter::Kind kind;
};

std::vector<NamedPicture> DrawPictures();

}  // namespace demobuild
