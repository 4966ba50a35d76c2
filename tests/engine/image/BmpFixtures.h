// Pictures for the image tests, written by our own BMP writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/bmpwriter/BmpWriter.h"

namespace bmpfixture {

// Every pixel and alpha byte differs, so a swapped row or column shows.
inline nuv::bmpwriter::Picture Make(int width, int height) {
    nuv::bmpwriter::Picture p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            p.bgr.push_back(static_cast<uint8_t>(10 * y + x + 1));
            p.bgr.push_back(static_cast<uint8_t>(100 + 10 * y + x));
            p.bgr.push_back(static_cast<uint8_t>(200 + 10 * y + x));
            p.alpha.push_back(static_cast<uint8_t>(50 + 20 * y + x));
        }
    return p;
}

inline void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
inline void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); }

// Header fields the reader looks at.
constexpr size_t kAlphaMarker = 6, kOffset = 10, kInfoSize = 14, kWidth = 18, kHeight = 22, kBits = 28;

}  // namespace bmpfixture
