// The decimal text of a number for message windows.
#pragma once

#include <cstdint>

// The text lives in a static buffer until the next call. With `comma` a "," follows every
// third digit from the right when more digits follow; with `fullWidth` every character is
// double-byte ("０" to "９", "，").
const char* FormatNumberText(uint32_t value, bool fullWidth, bool comma);
