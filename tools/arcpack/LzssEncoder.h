// LZSS encoder for the engine's decoder: 4096-byte window of zeros with the write position at
// 0xFEE, flag bits lowest first (1 literal, 0 reference), references of 3 to 18 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace arcpack {

// Greedy longest match through hash chains; the window's initial zeros count as history.
std::vector<uint8_t> LzssEncode(const uint8_t* data, size_t size);

}  // namespace arcpack
