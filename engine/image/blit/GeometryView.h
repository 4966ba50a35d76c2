// The plain picture the geometric blits (zoom, rotation, lines) work on, so that their loops
// know nothing of surfaces: first pixel, row distance in bytes, size, and the pixel format code
// (555, 565, 888, 8888; a CDIB is 888).
#pragma once

#include <cstdint>

struct GeometryView {
    uint8_t* bits = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
    uint32_t format = 0;

    uint8_t* Row(int y) const { return bits + static_cast<intptr_t>(y) * pitch; }
};

// Bytes per pixel of a format code; 0 for a code the blits do not draw.
inline int GeometryPixelBytes(uint32_t format) {
    switch (format) {
    case 555:
    case 565: return 2;
    case 888: return 3;
    case 8888: return 4;
    default: return 0;
    }
}
