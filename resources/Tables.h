// The tables that make up the program's resource module.
#pragma once

#include <cstddef>

#include "platform/Resources.h"

namespace nuv::resources {

extern const MenuResource kMenus[];
extern const size_t kMenuCount;

}  // namespace nuv::resources
