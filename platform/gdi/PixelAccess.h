// Reading and writing one pixel of an image in each pixel format GDI handles. Colours travel
// between formats as 0x00RRGGBB; a new format adds a case to each function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace nuv::gdi {

// Rgb555 and Rgb565 are little-endian 16-bit words (555: bit 15 ignored).
enum class PixelFormat { Bgr888, Bgrx8888, Rgb555, Rgb565 };

constexpr int BytesPerPixel(PixelFormat f) {
    return f == PixelFormat::Bgr888 ? 3 : f == PixelFormat::Bgrx8888 ? 4 : 2;
}

// Rows top-down from `top`, `pitch` bytes apart (negative for bottom-up memory).
struct PixelBuffer {
    uint8_t* top = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t pitch = 0;
    PixelFormat format = PixelFormat::Bgr888;

    uint8_t* Row(int y) const { return top + pitch * y; }
    uint8_t* At(int x, int y) const { return Row(y) + static_cast<ptrdiff_t>(x) * BytesPerPixel(format); }
};

// The pixel's bits as the format stores them.
inline uint32_t LoadRaw(PixelFormat f, const uint8_t* p) {
    switch (f) {
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565: return p[0] | (p[1] << 8);
    case PixelFormat::Bgr888: return p[0] | (p[1] << 8) | (p[2] << 16);
    case PixelFormat::Bgrx8888: {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
    return 0;
}

inline void StoreRaw(PixelFormat f, uint8_t* p, uint32_t v) {
    switch (f) {
    case PixelFormat::Rgb555:
    case PixelFormat::Rgb565:
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        return;
    case PixelFormat::Bgr888:
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        p[2] = static_cast<uint8_t>(v >> 16);
        return;
    case PixelFormat::Bgrx8888: std::memcpy(p, &v, 4); return;
    }
}

// 16 to 24 bits shifts each field to the top of its byte; the low bits stay 0 (no bit copying).
inline uint32_t RawToRgb(PixelFormat f, uint32_t raw) {
    switch (f) {
    case PixelFormat::Rgb555:
        return ((raw & 0x7C00) << 9) | ((raw & 0x03E0) << 6) | ((raw & 0x001F) << 3);
    case PixelFormat::Rgb565:
        return ((raw & 0xF800) << 8) | ((raw & 0x07E0) << 5) | ((raw & 0x001F) << 3);
    case PixelFormat::Bgr888:
    case PixelFormat::Bgrx8888: return raw & 0xFFFFFF;
    }
    return 0;
}

// 24 to 32 bits leaves the fourth byte 0; 24 to 16 bits truncates each field, so pure green
// becomes exactly the 16-bit colour key.
inline uint32_t RgbToRaw(PixelFormat f, uint32_t rgb) {
    switch (f) {
    case PixelFormat::Rgb555:
        return ((rgb >> 9) & 0x7C00) | ((rgb >> 6) & 0x03E0) | ((rgb >> 3) & 0x001F);
    case PixelFormat::Rgb565:
        return ((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F);
    case PixelFormat::Bgr888:
    case PixelFormat::Bgrx8888: return rgb & 0xFFFFFF;
    }
    return 0;
}

}  // namespace nuv::gdi
