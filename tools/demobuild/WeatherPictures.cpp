/*
 * Draws the weather's small pictures by computing each pixel from a formula: a soft round flake,
 * strips of tumbling leaves and a two-colour street mask. kLeafStrips sets the size of each strip,
 * and LeafStrip takes the leaf's kind and tilt from the index into that table, so the two must
 * stay in step.
 */
#include "tools/demobuild/WeatherPictures.h"

#include <cmath>

#include "tools/demobuild/Backgrounds.h"

namespace demobuild {

// Three strips per kind in a row, since LeafStrip uses type / 3 as the kind and type % 3 as the
// variant: type 5 is kind 1, variant 2.
const LeafStripInfo kLeafStrips[9] = {
    {"sakura00.bmp", 48, 48, 6},   {"sakura01.bmp", 48, 48, 8},   {"sakura02.bmp", 48, 48, 8},
    {"midoriha00.bmp", 80, 64, 6}, {"midoriha01.bmp", 80, 80, 8}, {"midoriha02.bmp", 112, 48, 8},
    {"chaha00.bmp", 80, 64, 6},    {"chaha01.bmp", 80, 80, 8},    {"chaha02.bmp", 112, 48, 8},
};

Canvas Flake() {
    Canvas c(16, 16, false);
    c.Fill([](double x, double y) {
        // A bell curve: 255 at the centre, about 94 at 4.5 pixels out and about 11 at 8, so the
        // dot has nearly faded at the edge.
        const double d = std::hypot(x - 8, y - 8) / 4.5;
        const double k = 255 * std::exp(-d * d);
        return Rgb{k, k, k};
    });
    return c;
}

Canvas LeafStrip(int type) {
    const LeafStripInfo& info = kLeafStrips[type];
    const int kind = type / 3, variant = type % 3;
    const Rgb colours[3][2] = {{{250, 188, 204}, {214, 120, 150}},   // sakura: pale petal, deeper base
                               {{104, 170, 72}, {50, 104, 40}},      // midoriha: fresh green
                               {{176, 104, 44}, {112, 60, 24}}};     // chaha: dry brown
    const Rgb light = colours[kind][0], dark = colours[kind][1];
    Canvas c(info.cellWidth * info.frames, info.cellHeight, false);
    c.Fill([&](double x, double y) {
        const int cell = static_cast<int>(x) / info.cellWidth;
        const double cx = cell * info.cellWidth + info.cellWidth / 2.0, cy = info.cellHeight / 2.0;
        // The leaf tumbles: its width follows the cosine of the turn, its tilt the variant.
        const double turn = 3.14159265358979 * cell / info.frames;
        const double tilt = 0.5 + variant * 0.7;
        // Turns the pixel into the leaf's own axes, u along its length and v across it.
        const double u = (x - cx) * std::cos(tilt) + (y - cy) * std::sin(tilt);
        const double v = -(x - cx) * std::sin(tilt) + (y - cy) * std::cos(tilt);
        const double rx = 0.42 * std::min(info.cellWidth, info.cellHeight) * 1.1;
        // In a 48-pixel cell the half width is about 11.6 at cell 0. At cell 4 of 8 the leaf is
        // edge-on, and the floor of 1.5 keeps it visible.
        const double ry = std::max(1.5, 0.22 * std::min(info.cellWidth, info.cellHeight) * std::abs(std::cos(turn)) + 1);
        double d = EllipseDistance(u, v, 0, 0, rx, ry);
        // Petals have a notch at their tip; leaves a darker middle vein.
        if (kind == 0) d = std::max(d, -CircleDistance(u, v, rx * 1.02, 0, rx * 0.22));
        // A hard cut with no blending, so the leaf's edge carries no green.
        if (d >= 0) return Rgb{0, 255, 0};
        // The cosine keeps its sign here, so the leaf darkens through the half turn and cells of
        // equal width still differ.
        const double shade = 0.75 + 0.25 * std::cos(turn);
        Rgb col = Scale(Mix(dark, light, Clamp01(0.35 + u / rx * 0.5)), shade);
        if (kind != 0 && std::abs(v) < 0.8) col = Scale(dark, 0.9);
        return col;
    });
    return c;
}

Canvas StreetMask() {
    Canvas c(800, 600, false);
    c.Fill([](double x, double y) { return StreetHouseAt(x, y) ? Rgb{0, 0, 255} : Rgb{0, 0, 0}; });
    return c;
}

}  // namespace demobuild
