#include "tools/demobuild/Pictures.h"

#include <cmath>
#include <cstdint>

namespace demobuild {
namespace {

using nuv::bmpwriter::Kind;
using nuv::bmpwriter::Picture;

struct Rgb {
    double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

void Put(Picture& p, int x, int y, Rgb c) {
    auto clamp = [](double v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
    size_t i = (static_cast<size_t>(y) * p.width + x) * 3;
    p.bgr[i] = clamp(c.b);
    p.bgr[i + 1] = clamp(c.g);
    p.bgr[i + 2] = clamp(c.r);
}

Picture Blank(int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    p.bgr.assign(static_cast<size_t>(width) * height * 3, 0);
    return p;
}

// An evening sky over a dark town line: a background of 800 x 600.
Picture Dusk() {
    Picture p = Blank(800, 600);
    const Rgb top{34, 40, 96}, horizon{236, 150, 110}, ground{30, 26, 40};
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            double t = y / 420.0;
            Rgb c = y < 420 ? Mix(top, horizon, t * t) : ground;
            // Roofs: a skyline of blocks whose height follows a slow wave.
            int roof = 420 - static_cast<int>(40 + 30 * std::sin(x / 37.0) + 20 * std::sin(x / 11.0 + 1));
            if (y >= roof && y < 420) c = Mix(ground, Rgb{60, 50, 70}, (420 - y) / 120.0);
            // Lit windows.
            if (y >= roof + 8 && y < 418 && (x / 9) % 4 == 1 && ((y - roof) / 12) % 3 == 1 && (x * 7 + y) % 5) c = {250, 214, 120};
            Put(p, x, y, c);
        }
    }
    return p;
}

// The window parts sheet; so far only the three page-wait cells at (400 + 24 n, 200): a
// down-pointing triangle that sinks a pixel further in each frame.
Picture WinParts() {
    Picture p = Blank(480, 320);
    p.alpha.assign(static_cast<size_t>(p.width) * p.height, 0);
    for (int n = 0; n < 3; ++n) {
        for (int y = 0; y < 14; ++y) {
            for (int x = y / 2; x < 14 - y / 2; ++x) {
                int px = 400 + 24 * n + 5 + x, py = 200 + 4 + n + y;
                Put(p, px, py, Rgb{250, 240, 200});
                p.alpha[static_cast<size_t>(py) * p.width + px] = 255;
            }
        }
    }
    return p;
}

}  // namespace

std::vector<NamedPicture> DrawPictures() {
    std::vector<NamedPicture> out;
    out.push_back({"bg_dusk.bmp", Dusk(), Kind::Rgb24});
    out.push_back({"WIN_PARTS.BMP", WinParts(), Kind::Rgb24Alpha});
    return out;
}

}  // namespace demobuild
