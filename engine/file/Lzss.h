// LZSS with a 4096-byte ring window starting at 0xFEE, flag bits lowest first, 1 for a literal,
// 0 for a 12-bit position and a 3-to-18-byte length; no end marker.
#pragma once

#include <cstdint>

// Stops at whichever bound comes first: the destination full or the source used up (also inside
// a reference). Returns the bytes written.
uint32_t LzssDecode(const uint8_t* source, uint32_t sourceSize, uint8_t* destination, uint32_t destinationSize);

// The most that sourceSize bytes can unpack to: every flag byte followed by eight references of
// 18 bytes each (17 source bytes give 144). An unpacked size above it cannot be genuine.
uint64_t LzssMaxDecodedSize(uint32_t sourceSize);
