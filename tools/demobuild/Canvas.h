// A small painter for the demo's pictures: colours in floating point, shapes given as signed
// distance functions (so every edge is smoothed by its pixel coverage), glows and gradients.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "tools/bmpwriter/BmpWriter.h"

namespace demobuild {

struct Rgb {
    double r, g, b;
};

inline Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
inline Rgb Scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }
inline double Clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
inline double Smooth(double e0, double e1, double x) {
    double t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Signed distances in pixels: negative inside the shape.
double CircleDistance(double x, double y, double cx, double cy, double r);
double EllipseDistance(double x, double y, double cx, double cy, double rx, double ry);
double BoxDistance(double x, double y, double left, double top, double right, double bottom, double radius);
double CapsuleDistance(double x, double y, double x0, double y0, double x1, double y1, double r);
// A convex polygon with its corners in either turning order.
double PolygonDistance(double x, double y, const std::vector<std::pair<double, double>>& corners);

// A hash of two integers in 0..1, for scattering stars, windows and grain the same way every build.
double Hash(int a, int b);

class Canvas {
public:
    // A canvas with an alpha plane starts fully transparent; one without starts black.
    Canvas(int width, int height, bool withAlpha);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Every pixel from a function of its centre.
    void Fill(const std::function<Rgb(double x, double y)>& colourAt);
    // Paints `colour` over the pixel with the given coverage (0..1), straight alpha.
    void Paint(int x, int y, Rgb colour, double coverage);
    // A shape inside the bounding box, painted by coverage from its distance; `colourAt` may shade it.
    void Shape(double left, double top, double right, double bottom, const std::function<double(double, double)>& distance,
               const std::function<Rgb(double, double)>& colourAt, double opacity = 1.0);
    void Shape(double left, double top, double right, double bottom, const std::function<double(double, double)>& distance,
               Rgb colour, double opacity = 1.0);
    // Adds light around (cx, cy): colour × strength × e^-(d/r)², colours only.
    void Glow(double cx, double cy, double radius, Rgb colour, double strength);
    // Text in CP932 through the platform's fonts, smoothed by drawing it four times larger.
    // (x, y) is the top-left of the first cell; returns the width drawn.
    int Text(int x, int y, int cellHeight, const char* text, Rgb colour, bool bold, double opacity = 1.0);
    int TextWidth(int cellHeight, const char* text, bool bold);

    Rgb At(int x, int y) const { return m_rgb[Index(x, y)]; }
    double AlphaAt(int x, int y) const { return m_alpha.empty() ? 1.0 : m_alpha[Index(x, y)]; }
    void SetAlpha(int x, int y, double a) {
        if (!m_alpha.empty()) m_alpha[Index(x, y)] = Clamp01(a);
    }

    nuv::bmpwriter::Picture ToPicture() const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * m_width + x; }
    std::vector<uint8_t> Lettering(int cellHeight, const char* text, bool bold, int* width, int* height);

    int m_width, m_height;
    std::vector<Rgb> m_rgb;
    std::vector<double> m_alpha;
};

}  // namespace demobuild
