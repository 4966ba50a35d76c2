// The tables that make up the program's resource module.
#pragma once

#include <cstddef>

#include "platform/Resources.h"

namespace nuv::resources {

extern const MenuResource kMenus[];
extern const size_t kMenuCount;
extern const DialogResource kDialogs[];
extern const size_t kDialogCount;
extern const BitmapResource kBitmaps[];
extern const size_t kBitmapCount;

}  // namespace nuv::resources
