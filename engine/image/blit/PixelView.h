// A plain view of an image that the blit loops work on, so they know nothing of surfaces or
// locks: first pixel, row distance in bytes, size, and the pixel format code (555, 565, 888,
// 8888; a CDIB is 888).
#pragma once

#include <cstdint>

struct PixelView {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    uint32_t format = 0;

    uint8_t* Row(int y) const { return bits + static_cast<intptr_t>(y) * pitch; }
};

// Bytes per pixel of a format code; 0 for a code nothing draws into.
inline int PixelBytes(uint32_t format) {
    switch (format) {
    case 555:
    case 565: return 2;
    case 888: return 3;
    case 8888: return 4;
    default: return 0;
    }
}
