#include "engine/file/Lzss.h"

uint32_t LzssDecode(const uint8_t* source, uint32_t sourceSize, uint8_t* destination, uint32_t destinationSize) {
    uint8_t window[4096] = {};
    uint32_t r = 0xFEE;
    uint32_t in = 0;
    uint32_t out = 0;
    // The high byte counts the flag bits left; a new flag byte comes when it runs out.
    uint32_t flags = 0;
    while (out < destinationSize) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in >= sourceSize) break;
            flags = source[in++] | 0xFF00u;
        }
        if (flags & 1) {
            if (in >= sourceSize) break;
            uint8_t c = source[in++];
            destination[out++] = c;
            window[r] = c;
            r = (r + 1) & 0xFFF;
        } else {
            if (sourceSize - in < 2) break;
            uint32_t b0 = source[in++];
            uint32_t b1 = source[in++];
            uint32_t p = b0 | ((b1 & 0xF0) << 4);
            uint32_t length = (b1 & 0x0F) + 3;
            // Byte by byte through the window, so a reference may repeat what it is producing.
            for (uint32_t k = 0; k < length && out < destinationSize; ++k) {
                uint8_t c = window[(p + k) & 0xFFF];
                destination[out++] = c;
                window[r] = c;
                r = (r + 1) & 0xFFF;
            }
        }
    }
    return out;
}

uint64_t LzssMaxDecodedSize(uint32_t sourceSize) {
    const uint64_t groups = sourceSize / 17;
    // A last group: its flag byte, then as many two-byte references as fit and one literal for an
    // odd byte left.
    const uint32_t rest = sourceSize % 17;
    const uint32_t after = rest ? rest - 1 : 0;
    return groups * 144 + after / 2 * 18 + after % 2;
}
