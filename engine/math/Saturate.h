// Arithmetic on values that come from data (script arguments, stored records): done in 64 bits
// and brought back to 32 at the place where the result is stored, so a damaged value clamps at
// the ends of the range instead of wrapping.
#pragma once

#include <cstdint>
#include <limits>

inline int32_t SaturateToInt32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}
