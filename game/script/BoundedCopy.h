// Copies of script text into the fixed-size fields of the records.
#pragma once

#include <cstring>
#include <string_view>

#include "platform/Cp932.h"

// At most size - 1 bytes, never splitting a double-byte character, then a NUL.
inline void CopyBounded(char* out, size_t size, std::string_view text) {
    size_t n = nuv::CutToCharBoundary(text, size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
}

// Whether `text` and its NUL fit a field of `size` bytes.
inline bool FitsField(const char* text, size_t size) { return std::strlen(text) < size; }
