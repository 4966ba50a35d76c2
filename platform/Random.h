// The program's random numbers: the classic generator the game expects (values 0 to 32767, seed 1,
// x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF), one sequence for the whole process.
#pragma once

#include <cstdint>

namespace nuv {

int32_t Rand();
void SRand(uint32_t seed);

}  // namespace nuv
