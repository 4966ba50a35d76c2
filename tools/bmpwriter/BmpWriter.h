// Writes BMP pictures the game reads: 24-bit, 24-bit followed by an 8-bit alpha plane (marked by
// a non-zero first reserved word), and 32-bit with the alpha in each pixel's fourth byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nuv::bmpwriter {

enum class Kind { Rgb24, Rgb24Alpha, Rgba32 };

// A picture given top-down: 3 bytes (blue, green, red) per pixel, rows packed without padding,
// and, for the kinds with alpha, width x height alpha bytes (0 transparent, 255 opaque).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgr;
    std::vector<uint8_t> alpha;
};

// The value the writer puts in the first reserved word of a file with an alpha plane.
constexpr uint16_t kAlphaMarker = 1;
// Where the pixel rows start in every file written here.
constexpr uint32_t kPixelOffset = 54;

// The whole file; empty when the sizes do not match the picture's buffers or are not positive.
std::vector<uint8_t> Encode(const Picture& picture, Kind kind);
// Encode, then written to `path` in one go; false when encoding or writing fails.
bool WriteFile(const std::string& path, const Picture& picture, Kind kind);

}  // namespace nuv::bmpwriter
