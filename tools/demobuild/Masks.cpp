/*
 * Paints each mask by giving Fill a function of the pixel position, and the glow strip by plain
 * loops that set colour and alpha apart. The masks work out a brightness of roughly 0 to 1, and
 * most pass it through Grey, which clamps it before scaling to 255, so their formulas may
 * overshoot. Each function starts from a new canvas and returns it, so they can be called in any
 * order.
 */
#include "tools/demobuild/Masks.h"

#include <cmath>

namespace demobuild {

namespace {

constexpr double kPi = 3.14159265358979323846;

Rgb Grey(double v) {
    const double g = 255.0 * Clamp01(v);
    return {g, g, g};
}

// Smooth value noise: hashed corners of a `cell`-pixel grid, blended.
double ValueNoise(double x, double y, double cell, int seed) {
    const double gx = x / cell, gy = y / cell;
    // floor picks the grid square and the rest is the place inside it: x = 200 with a 160-pixel
    // cell gives gx = 1.25, so ix = 1 and the fraction is 0.25.
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    const double fx = Smooth(0, 1, gx - ix), fy = Smooth(0, 1, gy - iy);
    auto corner = [seed](int a, int b) { return Hash(a * 7 + seed, b * 13 - seed); };
    const double top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * fx;
    const double bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

}  // namespace

Canvas FogMask() {
    Canvas c(800, 600, false);
    c.Fill([](double x, double y) {
        const double n = 0.55 * ValueNoise(x, y, 160, 3) + 0.3 * ValueNoise(x, y, 60, 11) + 0.15 * ValueNoise(x, y, 20, 29);
        // Stretched so the darkest and brightest patches reach 0 and 255.
        return Grey((n - 0.2) / 0.6);
    });
    return c;
}

Canvas FlameMask() {
    Canvas c(256, 256, false);
    c.Fill([](double x, double y) {
        // A teardrop: round at the bottom, narrowing to a tip that sways to the right.
        const double t = Clamp01((236 - y) / 216);
        // The square root brings the width to 0 at the tip, where t = 1; at the bottom, where t =
        // 0, the half-width is about 55.
        const double width = 80 * std::sqrt(std::max(0.0, 1 - t)) * (0.55 + 0.45 * std::sin(t * kPi * 0.95 + 0.3));
        const double centre = 128 + 18 * std::sin(t * kPi * 1.4) * t;
        const double d = std::fabs(x - centre) - width;
        // t is clamped, so without the row test the bottom row's shape would repeat down to the
        // picture's edge.
        return Grey(y > 236 || y < 20 ? 0 : 1 - Smooth(-10, 6, d));
    });
    return c;
}

Canvas RaysMask() {
    Canvas c(800, 600, false);
    c.Fill([](double x, double y) {
        const double dx = x - 400, dy = y - 300;
        const double angle = std::atan2(dy, dx), r = std::hypot(dx, dy);
        const double spokes = 0.5 + 0.5 * std::cos(angle * 12);
        // The corners lie hypot(400, 300) = 500 from the centre, so the middle's light runs out
        // just there.
        return Grey(0.65 * spokes + 0.35 * (1 - Clamp01(r / 500)));
    });
    return c;
}

Canvas EdgeMask() {
    Canvas c(800, 600, false);
    c.Fill([](double x, double y) {
        // The two waves shift the front by at most 85, so the ramp starts between x = -65 and x =
        // 105.
        const double front = 400 + 60 * std::sin(y / 600 * kPi * 3) + 25 * std::sin(y / 600 * kPi * 11);
        return Grey(Smooth(front - 380, front + 380, x));
    });
    return c;
}

Canvas GlowStrip() {
    Canvas c(800, 100, true);
    for (int k = 0; k < 8; ++k) {
        const double radius = 14 + 5.5 * k, strength = 1.0 - k / 7.6;  // the last cell: about 0.08
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const double d = std::hypot(x + 0.5 - 50, y + 0.5 - 50);
                const double ring = std::exp(-std::pow((d - radius) / 9.0, 2));
                const double core = std::exp(-std::pow(d / (radius * 0.8), 2)) * 0.5;
                const double a = strength * std::min(1.0, ring + core);
                // The colour is the same all over the cell; the ring's shape is in the alpha
                // alone.
                c.Paint(k * 100 + x, y, Rgb{255, 226, 160}, 1.0);
                c.SetAlpha(k * 100 + x, y, a);
            }
    }
    return c;
}

}  // namespace demobuild
