/*
 * Fills three tables with the scaled products of two byte values, so that blends read a result
 * where they would divide.
 */
#include "engine/image/BlendTables.h"

uint8_t BlendMulTable[65536];
uint8_t BlendInvTable[65536];
uint8_t BilinearWeightTable[65536];

void BuildBlendTables() {
    for (int a = 0; a < 256; ++a) {
        for (int c = 0; c < 256; ++c) {
            int mul = c * a / 255;
            BlendMulTable[(c << 8) | a] = static_cast<uint8_t>(mul);
            BilinearWeightTable[(a << 8) | c] = static_cast<uint8_t>(a * c / 255);
            int inv = c * (255 - a) / 255;
            // For c = 100 and a = 128, mul is 50 and inv 49; the step to 50 restores the sum.
            if (inv + mul != c) ++inv;
            BlendInvTable[(c << 8) | a] = static_cast<uint8_t>(inv);
        }
    }
}
