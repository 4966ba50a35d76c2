// The three 64 KiB tables every table blend reads in place of a division by 255.
// Built once at start-up (CDIB::InitBlendTables) and never changed afterwards.
#pragma once

#include <cstdint>

// [(c << 8) | a] = floor(c * a / 255)
extern uint8_t BlendMulTable[65536];
// [(c << 8) | a] = c - floor(c * a / 255), so that the two tables add up to c
extern uint8_t BlendInvTable[65536];
// [(a << 8) | c] = floor(a * c / 255), read by the smooth zoom
extern uint8_t BilinearWeightTable[65536];

void BuildBlendTables();
