// Grey masks and a pattern strip for the mask transitions, in an archive that the application
// opens as its own Pict archive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tools/bmpwriter/BmpWriter.h"

namespace masktest {

// A grey picture: every channel of (x, y) is value(x, y).
inline std::string GreyBmp(int w, int h, const std::function<uint8_t(int, int)>& value) {
    nuv::bmpwriter::Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t v = value(x, y);
            p.bgr.insert(p.bgr.end(), {v, v, v});
        }
    const std::vector<uint8_t> file = nuv::bmpwriter::Encode(p, nuv::bmpwriter::Kind::Rgb24);
    return std::string(file.begin(), file.end());
}

// `frames` cells of w x h side by side, cell k white with alpha alphas[k].
inline std::string StripBmp(int w, int h, const std::vector<uint8_t>& alphas) {
    nuv::bmpwriter::Picture p;
    p.width = w * static_cast<int>(alphas.size());
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < p.width; ++x) {
            p.bgr.insert(p.bgr.end(), {255, 255, 255});
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < p.width; ++x) p.alpha.push_back(alphas[static_cast<size_t>(x / w)]);
    const std::vector<uint8_t> file = nuv::bmpwriter::Encode(p, nuv::bmpwriter::Kind::Rgb24Alpha);
    return std::string(file.begin(), file.end());
}

}  // namespace masktest
