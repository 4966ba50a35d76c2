// Pictures for the scene tests, made by our BMP writer, and a pixel reader for surfaces in the
// DIB form (no DirectDraw device is set up, so every surface is one).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/image/DirectDrawSurface.h"
#include "tools/bmpwriter/BmpWriter.h"

namespace scenetest {

// A w x h picture of one colour; alpha < 0 writes it without an alpha plane.
inline std::string Bmp(int w, int h, uint8_t r, uint8_t g, uint8_t b, int alpha = -1) {
    nuv::bmpwriter::Picture p;
    p.width = w;
    p.height = h;
    p.bgr.resize(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0; i < p.bgr.size(); i += 3) {
        p.bgr[i] = b;
        p.bgr[i + 1] = g;
        p.bgr[i + 2] = r;
    }
    if (alpha >= 0) p.alpha.assign(static_cast<size_t>(w * h), static_cast<uint8_t>(alpha));
    const std::vector<uint8_t> file =
        nuv::bmpwriter::Encode(p, alpha >= 0 ? nuv::bmpwriter::Kind::Rgb24Alpha : nuv::bmpwriter::Kind::Rgb24);
    return std::string(file.begin(), file.end());
}

// 0xRRGGBB, or 0xFF000000 outside the picture.
inline uint32_t Pixel(const CDirectDrawSurface& s, int x, int y) {
    const uint8_t* p = s.GetPixelPtr(x, y);
    if (!p) return 0xFF000000u;
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// Whether two surfaces of the same size hold the same pixels.
inline bool SamePixels(const CDirectDrawSurface& a, const CDirectDrawSurface& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (Pixel(a, x, y) != Pixel(b, x, y)) return false;
    return true;
}

}  // namespace scenetest
