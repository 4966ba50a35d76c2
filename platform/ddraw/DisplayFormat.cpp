/*
 * Turns the NUV_DISPLAY_BPP setting into a pixel layout for drawing and the matching DirectDraw
 * description, so both always agree.
 */
#include "platform/ddraw/DisplayFormat.h"

#include <cstdlib>
#include <cstring>

namespace nuv::ddraw {
namespace {

DisplayFormat Make(gdi::PixelFormat f, DWORD bits, DWORD r, DWORD g, DWORD b) {
    DisplayFormat d{f, {}};
    d.described.dwSize = sizeof(DDPIXELFORMAT);
    d.described.dwFlags = DDPF_RGB;
    d.described.dwRGBBitCount = bits;
    d.described.dwRBitMask = r;
    d.described.dwGBitMask = g;
    d.described.dwBBitMask = b;
    return d;
}

}  // namespace

DisplayFormat ReadDisplayFormat() {
    const char* v = std::getenv("NUV_DISPLAY_BPP");
    // Text that is not a number reads as 0 and so falls to the 32-bit default.
    int bits = v ? std::atoi(v) : 32;
    switch (bits) {
    // Described as 16 bits because each pixel fills two bytes; the masks cover only 15.
    case 15: return Make(gdi::PixelFormat::Rgb555, 16, 0x7C00, 0x03E0, 0x001F);
    case 16: return Make(gdi::PixelFormat::Rgb565, 16, 0xF800, 0x07E0, 0x001F);
    case 24: return Make(gdi::PixelFormat::Bgr888, 24, 0xFF0000, 0xFF00, 0xFF);
    default: return Make(gdi::PixelFormat::Bgrx8888, 32, 0xFF0000, 0xFF00, 0xFF);
    }
}

}  // namespace nuv::ddraw
