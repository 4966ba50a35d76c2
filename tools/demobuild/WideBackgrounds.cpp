// The two pictures a scroll shows part of at a time: each reads as one scene at every window
// position, so that the travel itself is the picture.
#include "tools/demobuild/WideBackgrounds.h"

#include <cmath>

namespace demobuild {
namespace {

// Stars thinning towards the horizon at `horizon`.
void Stars(Canvas& c, double horizon, int seed) {
    for (int i = 0; i < c.Width() * 0.4; ++i) {
        const double x = Hash(i, seed) * c.Width(), y = Hash(i, seed + 1) * horizon;
        const double bright = Hash(i, seed + 2) * (1 - y / horizon);
        if (bright > 0.25) c.Paint(static_cast<int>(x), static_cast<int>(y), Rgb{230, 230, 255}, bright);
    }
}

// An unlit lamp post standing at (x, base), h high.
void LampPost(Canvas& c, double x, double base, double h, Rgb iron) {
    const double w = std::max(1.5, h * 0.025), lw = h * 0.08, top = base - h;
    c.Shape(x - w * 2, top, x + w * 2, base,
            [=](double px, double py) { return BoxDistance(px, py, x - w / 2, top + h * 0.08, x + w / 2, base, 0); }, iron);
    c.Shape(x - lw, top - lw, x + lw, top + h * 0.1, [=](double px, double py) {
        return PolygonDistance(px, py, {{x - lw * 0.75, top}, {x + lw * 0.75, top}, {x + lw * 0.5, top + h * 0.09},
                                        {x - lw * 0.5, top + h * 0.09}});
    }, Mix(iron, Rgb{70, 80, 100}, 0.6));
    c.Shape(x - lw, top - lw * 0.5, x + lw, top + 1, [=](double px, double py) {
        return PolygonDistance(px, py, {{x - lw, top + 1}, {x, top - lw * 0.5}, {x + lw, top + 1}});
    }, iron);
}

}  // namespace

Canvas Slope() {
    Canvas c(800, 1200, false);
    const Rgb skyTop{8, 12, 34}, skyLow{40, 54, 92}, fog{96, 110, 136}, stone{70, 70, 84}, wall{40, 42, 58};
    const double hillTop = 330;  // where the steps meet the sky
    // The steps narrow as they climb: their edges lean in towards the top.
    auto left = [](double y) { return 120 + (1200 - y) * 0.18; };
    auto right = [](double y) { return 680 - (1200 - y) * 0.18; };
    c.Fill([&](double x, double y) {
        if (y < hillTop) return Mix(skyTop, skyLow, Smooth(0, hillTop, y));
        Rgb col;
        if (x < left(y) || x > right(y)) {
            // Garden walls of rough stone on both sides.
            const int row = static_cast<int>(y / 26), brick = static_cast<int>((x + (row % 2) * 20) / 40);
            col = Mix(wall, Rgb{54, 56, 74}, Hash(row, brick) * 0.6);
            const double fy = std::fmod(y, 26.0), fx = std::fmod(x + (row % 2) * 20, 40.0);
            if (fy < 2 || fx < 2) col = Scale(col, 0.6);
        } else {
            // Steps: a lit tread and a dark riser every 40 rows.
            const double f = std::fmod(y - hillTop, 40.0) / 40.0;
            col = f < 0.7 ? Mix(stone, Rgb{92, 94, 110}, Hash(static_cast<int>(y / 40), static_cast<int>(x / 60)) * 0.5)
                          : Rgb{34, 34, 46};
        }
        // Fog lies thick in the middle of the climb and thins at the top.
        const double mist = 0.55 * std::exp(-std::pow((y - 620) / 220.0, 2));
        return Mix(col, fog, mist);
    });
    Stars(c, hillTop, 31);
    // The lighthouse waits on the hill top, small and dark.
    const double lx = 520, base = hillTop + 2, top = hillTop - 110;
    c.Shape(lx - 24, top, lx + 24, base, [=](double x, double y) {
        return PolygonDistance(x, y, {{lx - 10, top}, {lx + 10, top}, {lx + 18, base}, {lx - 18, base}});
    }, Rgb{36, 36, 52});
    c.Shape(lx - 16, top - 22, lx + 16, top + 1,
            [=](double x, double y) { return BoxDistance(x, y, lx - 13, top - 18, lx + 13, top, 2); }, Rgb{60, 64, 84});
    // Lamp posts up both sides, smaller as they climb.
    for (int i = 0; i < 6; ++i) {
        const double base = 1180 - i * 150, h = 190 - i * 22;
        LampPost(c, left(base) - 14, base, h, Rgb{18, 20, 30});
        LampPost(c, right(base) + 14, base, h, Rgb{18, 20, 30});
    }
    return c;
}

Canvas TownWide() {
    Canvas c(1600, 600, false);
    const Rgb skyTop{10, 14, 40}, skyLow{52, 60, 104}, sea{18, 28, 52};
    const double horizon = 330;
    c.Fill([&](double x, double y) {
        if (y < horizon) return Mix(skyTop, skyLow, Smooth(0, horizon, y));
        // The harbour's water on the right, the hillside's dark grass on the left.
        const double shore = 1180 + 40 * std::sin(y / 40.0);
        if (x > shore) return Mix(sea, Rgb{40, 56, 90}, 0.3 * Hash(static_cast<int>(y / 3), static_cast<int>(x / 50)));
        return Mix(Rgb{26, 30, 40}, Rgb{20, 22, 30}, (y - horizon) / 270.0);
    });
    Stars(c, horizon, 57);
    // Three rows of houses falling away down the hill, with lit windows.
    for (int row = 0; row < 3; ++row) {
        const double base = 400 + row * 60, scale = 0.6 + row * 0.2;
        const Rgb wall = Mix(Rgb{62, 54, 80}, Rgb{34, 30, 46}, row / 2.0);
        for (double x = -20 + row * 30; x < 1180 - row * 40;) {
            const int n = static_cast<int>(x) + row * 1000;
            const double w = (50 + 40 * Hash(n, 1)) * scale, h = (40 + 50 * Hash(n, 2)) * scale;
            const double roof = h * 0.45, top = base - h;
            c.Shape(x, top, x + w, base + 2,
                    [=](double px, double py) { return BoxDistance(px, py, x, top, x + w, base + 12, 0); }, wall);
            c.Shape(x - 4, top - roof, x + w + 4, top + 1, [=](double px, double py) {
                return PolygonDistance(px, py, {{x - 4, top + 1}, {x + w / 2, top - roof}, {x + w + 4, top + 1}});
            }, Scale(wall, 0.8));
            for (double wy = top + 6; wy + 8 < base - 3; wy += 16 * scale)
                for (double wx = x + 6; wx + 6 < x + w - 3; wx += 14 * scale)
                    if (Hash(static_cast<int>(wx), static_cast<int>(wy)) < 0.35)
                        c.Shape(wx, wy, wx + 6 * scale, wy + 8 * scale, [=](double px, double py) {
                            return BoxDistance(px, py, wx, wy, wx + 6 * scale, wy + 8 * scale, 1);
                        }, Rgb{250, 210, 120});
            x += w + 3 + 10 * Hash(n, 3);
        }
    }
    // The bell tower in the middle of the town.
    const double tx = 760;
    c.Shape(tx - 20, 250, tx + 20, 402, [=](double x, double y) { return BoxDistance(x, y, tx - 20, 250, tx + 20, 410, 0); },
            Rgb{44, 38, 58});
    c.Shape(tx - 28, 200, tx + 28, 252, [=](double x, double y) {
        return PolygonDistance(x, y, {{tx - 28, 252}, {tx, 200}, {tx + 28, 252}});
    }, Rgb{38, 32, 50});
    // The lighthouse at the harbour mouth, its lamp still dark.
    const double lx = 1420, base = 380, top = 230;
    c.Shape(lx - 30, top, lx + 30, base, [=](double x, double y) {
        return PolygonDistance(x, y, {{lx - 12, top}, {lx + 12, top}, {lx + 22, base}, {lx - 22, base}});
    }, [=](double, double y) { return static_cast<int>((y - top) / 30) % 2 ? Rgb{150, 60, 60} : Rgb{210, 210, 220}; });
    c.Shape(lx - 20, top - 26, lx + 20, top + 1,
            [=](double x, double y) { return BoxDistance(x, y, lx - 15, top - 22, lx + 15, top, 2); }, Rgb{70, 74, 96});
    // Mist over the rooftops.
    for (int y = 300; y < 600; ++y)
        for (int x = 0; x < 1600; ++x) c.Paint(x, y, Rgb{120, 120, 150}, 0.16 * std::exp(-std::pow((y - 420) / 40.0, 2)));
    return c;
}

}  // namespace demobuild
