// The layout of the read-flag table (sys\kidoku.dat holds it as it is): the file count, one
// 32-byte name record per file, one first-flag offset per file, then the flag bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace readflags {

constexpr size_t kRecordSize = 32;
constexpr size_t kRecordName = 28;
constexpr size_t kSpare = 100000;

inline uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

inline void WriteU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace readflags
