// Bitmaps 118 and 119 (260 x 28, 16 colours), the sound page's decoration: 118 is the shape in
// white on black (drawn with SRCPAINT), 119 the picture on white (then SRCAND), so the page's
// background shows around the shape.
#include <cmath>

#include "resources/Tables.h"

namespace nuv::resources {
namespace {

// The 16-colour palette the two pictures use.
constexpr uint32_t kPalette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                   0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Which palette entry the decoration has at (x, y), or -1 outside it: a wave across the strip
// with five notes riding on it.
int Shape(int x, int y) {
    const double wave = 14 + 8 * std::sin(x * 0.07);
    if (std::fabs(y - wave) < 1.2) return 12;
    for (int n = 0; n < 5; ++n) {
        const int cx = 26 + n * 52, cy = static_cast<int>(14 + 8 * std::sin(cx * 0.07));
        const double dx = (x - cx) / 4.5, dy = (y - cy) / 3.2;
        if (dx * dx + dy * dy <= 1) return n % 2 ? 9 : 2;
        if (x == cx + 4 && y < cy && y >= cy - 12 && cy - 12 >= 0) return 0;
    }
    return -1;
}

void DrawMask(uint32_t* pixels, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[y * width + x] = Shape(x, y) >= 0 ? kPalette[15] : kPalette[0];
}

void DrawPicture(uint32_t* pixels, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int c = Shape(x, y);
            pixels[y * width + x] = kPalette[c >= 0 ? c : 15];
        }
}

}  // namespace

extern const BitmapResource kBitmaps[] = {
    {118, 260, 28, DrawMask},
    {119, 260, 28, DrawPicture},
};
extern const size_t kBitmapCount = sizeof kBitmaps / sizeof kBitmaps[0];

}  // namespace nuv::resources
