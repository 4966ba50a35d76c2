/*
 * Turns signed distances into pixel coverage, blends colours into a floating-point buffer and
 * finally rounds that buffer to bytes. A distance function goes to Shape, which passes the
 * coverage on to Paint; text ends in Paint too, once GDI has drawn it into a coverage map. An
 * empty alpha buffer marks an opaque canvas, and Paint and ToPicture both branch on it. Colours
 * are not limited between calls, since Glow can push them past 255; only ToPicture clamps them.
 */
#include "tools/demobuild/Canvas.h"

#include <cstring>

#include "platform/Gdi.h"

namespace demobuild {

double CircleDistance(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }

double EllipseDistance(double x, double y, double cx, double cy, double rx, double ry) {
    // Scaled circle distance: exact on the axes, close enough elsewhere for soft edges.
    double nx = (x - cx) / rx, ny = (y - cy) / ry;
    double k = std::hypot(nx, ny);
    // k is 1 on the outline, so the sign is right everywhere; the smaller radius turns the rest
    // into pixels, exactly so along the shorter axis.
    return (k - 1.0) * std::min(rx, ry);
}

double BoxDistance(double x, double y, double left, double top, double right, double bottom, double radius) {
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    // The box shrinks by `radius` here and grows back by it in the return, which rounds the
    // corners: a side of 10 with radius 2 has hx = 3.
    double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    double qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    // At most one of the first two terms is nonzero: the first measures outside the shrunken box,
    // the second is the negative depth inside it.
    return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
}

double CapsuleDistance(double x, double y, double x0, double y0, double x1, double y1, double r) {
    double dx = x1 - x0, dy = y1 - y0;
    double len2 = dx * dx + dy * dy;
    // Clamping t to the segment gives the round ends; a segment of zero length becomes a circle
    // instead of a division by zero.
    double t = len2 > 0 ? Clamp01(((x - x0) * dx + (y - y0) * dy) / len2) : 0;
    return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - r;
}

double PolygonDistance(double x, double y, const std::vector<std::pair<double, double>>& corners) {
    // Area sign tells the turning order, so each edge's outward side is known.
    double area = 0;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        // Sums to twice the signed area: corners (0,0), (10,0), (10,10), (0,10) give 200, so sign
        // is 1.
        area += a.first * b.second - b.first * a.second;
    }
    double sign = area > 0 ? 1 : -1;
    double d = -1e9;
    for (size_t i = 0; i < corners.size(); ++i) {
        const auto& a = corners[i];
        const auto& b = corners[(i + 1) % corners.size()];
        double ex = b.first - a.first, ey = b.second - a.second;
        double len = std::hypot(ex, ey);
        // A repeated corner makes an edge without a direction; skipping it avoids dividing by
        // zero.
        if (len == 0) continue;
        // In that square the first edge gives -y: -5 at y = 5, inside, and 3 at y = -3, outside.
        double side = sign * ((x - a.first) * ey - (y - a.second) * ex) / len;
        // Inside means behind every edge, so the largest value decides; this is why the polygon
        // must be convex. Past a corner it measures to an edge's extended line, so a shape grown
        // by subtracting a constant keeps sharp corners.
        d = std::max(d, side);
    }
    return d;
}

double Hash(int a, int b) {
    // Unsigned arithmetic makes the overflow wrap, so negative inputs are fine and the result
    // repeats from run to run.
    uint32_t h = static_cast<uint32_t>(a) * 73856093u ^ static_cast<uint32_t>(b) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // Keeps 24 bits and divides by 2^24, so the result can be 0 but never reaches 1.
    return (h & 0xFFFFFF) / static_cast<double>(0x1000000);
}

Canvas::Canvas(int width, int height, bool withAlpha)
    : m_width(width), m_height(height), m_rgb(static_cast<size_t>(width) * height, Rgb{0, 0, 0}) {
    if (withAlpha) m_alpha.assign(static_cast<size_t>(width) * height, 0.0);
}

// Alpha is left alone, so on a canvas with an alpha plane filled pixels stay as transparent as
// they were.
void Canvas::Fill(const std::function<Rgb(double, double)>& colourAt) {
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x) m_rgb[Index(x, y)] = colourAt(x + 0.5, y + 0.5);
}

void Canvas::Paint(int x, int y, Rgb colour, double coverage) {
    // Pixels off the canvas are dropped here, which lets Text run over the edges.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0) return;
    coverage = Clamp01(coverage);
    const size_t i = Index(x, y);
    if (m_alpha.empty()) {
        m_rgb[i] = Mix(m_rgb[i], colour, coverage);
        return;
    }
    const double a = m_alpha[i];
    // Half coverage over alpha 0.5 gives 0.75; the new colour then weighs 0.5 / 0.75, two thirds,
    // and the old one a third.
    const double out = coverage + a * (1 - coverage);
    if (out <= 0) return;
    // A reference is enough, because the new Rgb is built whole before it is assigned over the old
    // one.
    const Rgb& old = m_rgb[i];
    m_rgb[i] = {(colour.r * coverage + old.r * a * (1 - coverage)) / out,
                (colour.g * coverage + old.g * a * (1 - coverage)) / out,
                (colour.b * coverage + old.b * a * (1 - coverage)) / out};
    m_alpha[i] = out;
}

void Canvas::Shape(double left, double top, double right, double bottom,
                   const std::function<double(double, double)>& distance, const std::function<Rgb(double, double)>& colourAt,
                   double opacity) {
    // One spare pixel on each side leaves room for the smoothed edge, and clamping keeps the loops
    // on the canvas. Anything the distance function describes beyond that is cut off.
    const int x0 = std::max(0, static_cast<int>(std::floor(left)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(top)) - 1);
    const int x1 = std::min(m_width, static_cast<int>(std::ceil(right)) + 1);
    const int y1 = std::min(m_height, static_cast<int>(std::ceil(bottom)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // The edge ramp is one pixel wide: distance -0.25 gives 0.75, 0 gives half, and 0.5 or
            // more gives nothing.
            const double coverage = Clamp01(0.5 - distance(px, py));
            if (coverage > 0) Paint(x, y, colourAt(px, py), coverage * opacity);
        }
    }
}

void Canvas::Shape(double left, double top, double right, double bottom,
                   const std::function<double(double, double)>& distance, Rgb colour, double opacity) {
    Shape(left, top, right, bottom, distance, [colour](double, double) { return colour; }, opacity);
}

void Canvas::Glow(double cx, double cy, double radius, Rgb colour, double strength) {
    // At three radii the light has fallen to e^-9, about 0.0001 of its strength, so the cut does
    // not show.
    const int reach = static_cast<int>(radius * 3);
    for (int y = std::max(0, static_cast<int>(cy) - reach); y < std::min(m_height, static_cast<int>(cy) + reach); ++y) {
        for (int x = std::max(0, static_cast<int>(cx) - reach); x < std::min(m_width, static_cast<int>(cx) + reach); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) / radius;
            const double k = strength * std::exp(-d * d);
            Rgb& c = m_rgb[Index(x, y)];
            c = {c.r + colour.r * k, c.g + colour.g * k, c.b + colour.b * k};
        }
    }
}

// Returns width x height coverage bytes, row by row. If the font, the device context or the bitmap
// cannot be made, the result is empty and both sizes are 0, so Text draws nothing and returns 0.
std::vector<uint8_t> Canvas::Lettering(int cellHeight, const char* text, bool bold, int* width, int* height) {
    constexpr int kOver = 4;
    LOGFONTA font{};
    // A positive lfHeight asks for the cell height; a negative one would mean the character
    // height.
    font.lfHeight = cellHeight * kOver;
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(font.lfFaceName, "ＭＳ ゴシック");
    HFONT hfont = CreateFontIndirectA(&font);
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<uint8_t> coverage;
    *width = *height = 0;
    if (hfont && dc) {
        HGDIOBJ oldFont = SelectObject(dc, hfont);
        SIZE size{};
        const int length = static_cast<int>(std::strlen(text));
        GetTextExtentPoint32A(dc, text, length, &size);
        // Rounds up to whole pixels and adds a spare column and row: an extent of 81 gives 21 + 1
        // = 22.
        const int w = (size.cx + kOver - 1) / kOver + 1, h = cellHeight + 1;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w * kOver;
        // A negative height makes the bitmap top-down, so row 0 is the top line of the text.
        info.bmiHeader.biHeight = -h * kOver;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(dc, &info, 0, &bits, nullptr, 0);
        if (bitmap && bits) {
            HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(255, 255, 255));
            TextOutA(dc, 0, 0, text, length);
            // DIB rows are padded to four bytes. With kOver at 4 a row is 12 * w bytes and needs
            // no padding, but another factor could.
            const size_t stride = (static_cast<size_t>(w) * kOver * 3 + 3) & ~size_t{3};
            const uint8_t* rows = static_cast<const uint8_t*>(bits);
            coverage.assign(static_cast<size_t>(w) * h, 0);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    int sum = 0;
                    for (int sy = 0; sy < kOver; ++sy)
                        for (int sx = 0; sx < kOver; ++sx)
                            sum += rows[(static_cast<size_t>(y) * kOver + sy) * stride + (static_cast<size_t>(x) * kOver + sx) * 3];
                    // Averages the 16 samples, read from one colour channel: four at 255 give 1020
                    // / 16 = 63.
                    coverage[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(sum / (kOver * kOver));
                }
            }
            *width = w;
            *height = h;
            // The old objects go back first, since GDI does not delete a bitmap or font properly
            // while it is selected into a device context.
            SelectObject(dc, oldBitmap);
            DeleteObject(bitmap);
        }
        SelectObject(dc, oldFont);
    }
    if (dc) DeleteDC(dc);
    if (hfont) DeleteObject(hfont);
    return coverage;
}

int Canvas::Text(int x, int y, int cellHeight, const char* text, Rgb colour, bool bold, double opacity) {
    int w = 0, h = 0;
    const std::vector<uint8_t> coverage = Lettering(cellHeight, text, bold, &w, &h);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            Paint(x + col, y + row, colour, coverage[static_cast<size_t>(row) * w + col] / 255.0 * opacity);
    return w;
}

// Runs the full drawing and discards it, so the width equals what Text returns, spare column
// included, at nearly the same cost.
int Canvas::TextWidth(int cellHeight, const char* text, bool bold) {
    int w = 0, h = 0;
    Lettering(cellHeight, text, bold, &w, &h);
    return w;
}

nuv::bmpwriter::Picture Canvas::ToPicture() const {
    nuv::bmpwriter::Picture p;
    p.width = m_width;
    p.height = m_height;
    p.bgr.resize(m_rgb.size() * 3);
    // Clamps before rounding to nearest, so the cast cannot wrap: 254.6 becomes 255 and a glow of
    // 300 stays at 255.
    auto byte = [](double v) { return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : v + 0.5); };
    for (size_t i = 0; i < m_rgb.size(); ++i) {
        // The picture stores blue first.
        p.bgr[i * 3] = byte(m_rgb[i].b);
        p.bgr[i * 3 + 1] = byte(m_rgb[i].g);
        p.bgr[i * 3 + 2] = byte(m_rgb[i].r);
    }
    if (!m_alpha.empty()) {
        p.alpha.resize(m_alpha.size());
        for (size_t i = 0; i < m_alpha.size(); ++i) p.alpha[i] = byte(m_alpha[i] * 255);
    }
    return p;
}

}  // namespace demobuild
