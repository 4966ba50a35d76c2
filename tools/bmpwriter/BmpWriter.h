// Writes BMP pictures the game reads: 24-bit, 24-bit followed by an 8-bit alpha plane (marked by
// a non-zero first reserved word), and 32-bit with the alpha in each pixel's fourth byte, with the
// 40-byte header or, as common image tools write it, a 124-byte version 5 header with bit fields
// (the standard masks: red 0x00FF0000, green 0x0000FF00, blue 0x000000FF, alpha 0xFF000000).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nuv::bmpwriter {

enum class Kind { Rgb24, Rgb24Alpha, Rgba32, Rgba32V5 };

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
// Where the pixel rows start: after the 40-byte header, or after the version 5 header.
constexpr uint32_t kPixelOffset = 54;
constexpr uint32_t kPixelOffsetV5 = 14 + 124;
// Where the version 5 header keeps its red, green, blue and alpha masks.
constexpr uint32_t kMasksV5 = 54;

// The whole file; empty when the sizes do not match the picture's buffers or are not positive.
std::vector<uint8_t> Encode(const Picture& picture, Kind kind);
// Encode, then written to `path` in one go; false when encoding or writing fails.
bool WriteFile(const std::string& path, const Picture& picture, Kind kind);

}  // namespace nuv::bmpwriter
