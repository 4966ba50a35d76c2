/*
 * Checks the three looks that draw onto device contexts: anti-aliased, outlined, and both
 * combined. The first tests call the Dc look functions directly on plain byte images, with ink set
 * by hand, so the expected colours can be worked out on paper. The later ones go through CFontDraw
 * with real glyphs on 24-bit memory bitmaps, where exact shapes are unknown. They therefore check
 * relations instead: a clipped picture equals part of a larger one, and pixels outside a rectangle
 * keep their bytes. Pixels are stored blue, green, red throughout, while Rgb8 is red first.
 */
#include "game/text/DcLooks.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/text/FontDraw.h"
#include "game/text/GlyphLooks.h"
#include "tests/support/Headless.h"

namespace {

constexpr ptrdiff_t kStride = GlyphJob::kCanvasStride;
constexpr Rgb8 kColour{200, 100, 50};

// Three work images with ink placed by hand instead of a font.
struct Images {
    std::vector<uint8_t> canvas = std::vector<uint8_t>(kStride * 480);
    std::vector<uint8_t> back = canvas;
    // The 0xEE fill makes an unwritten pixel read as 238,238,238, which is how the tests see where
    // a look stops writing.
    std::vector<uint8_t> out = std::vector<uint8_t>(kStride * 480, 0xEE);  // untouched: 0xEE
    // Ink is a nonzero first byte of a pixel; the other two bytes stay 0.
    void Ink(int x, int y) { canvas[y * kStride + x * 3] = 1; }
    void Fill(std::vector<uint8_t>& image, Rgb8 c) {
        for (size_t i = 0; i < image.size(); i += 3) image[i] = c.b, image[i + 1] = c.g, image[i + 2] = c.r;
    }
    static Rgb8 At(const std::vector<uint8_t>& image, int x, int y) {
        const uint8_t* p = &image[y * kStride + x * 3];
        return {p[2], p[1], p[0]};
    }
};

// Comparing strings makes a failed expectation print the three channels instead of raw bytes.
std::string Text(Rgb8 c) { return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b); }

TEST(DcLooks, AntiAliasedMixesByTheCoverageOfThreeByThreePatterns) {
    // The pattern lies around the sample (10, 10) of result pixel (1, 1); background (40, 80, 120).
    struct Row {
        const char* name;
        // North-west and south-east add nothing by themselves; they count only as a pair through
        // an inked centre. So the falling diagonal gives centre 1 + pair 1 = 2, while the rising
        // one gives centre, north-east and south-west plus the pair, 4. The full pattern reaches
        // the maximum, 7 + 1 = 8.
        const char* rows;  // north row first
        Rgb8 expected;     // (b x (8 - c) + s x c) >> 3
    } rows[] = {
        {"full, c 8", "### ### ###", {200, 100, 50}},
        {"centre, c 1", "... .#. ...", {60, 82, 111}},
        {"falling diagonal, c 2", "#.. .#. ..#", {80, 85, 102}},
        {"rising diagonal, c 4", "..# .#. #..", {120, 90, 85}},
        {"ring without centre, c 6", "### #.# ###", {160, 95, 67}},
        {"north-west only, c 0", "#.. ... ...", {40, 80, 120}},
        {"vertical bar, c 4", ".#. .#. .#.", {120, 90, 85}},
        {"top row, c 2", "### ... ...", {80, 85, 102}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Images im;
        im.Fill(im.back, {40, 80, 120});
        // Each row string is three marks and a space, hence the factor 4: k = 5 reads character 1
        // * 4 + 2 = 6 and inks (11, 10).
        for (int k = 0; k < 9; ++k)
            if (r.rows[k / 3 * 4 + k % 3] == '#') im.Ink(9 + k % 3, 9 + k / 3);
        DcAaLook(im.canvas.data(), im.back.data(), im.out.data(), 2, 2, kColour);
        EXPECT_EQ(Text(Images::At(im.out, 1, 1)), Text(r.expected));
        EXPECT_EQ(Text(Images::At(im.out, 3, 1)), "40,80,120");  // no ink near: the background
        EXPECT_EQ(Text(Images::At(im.out, 4, 0)), "238,238,238");  // beyond the 4 x 2 block
    }
}

TEST(DcLooks, OutlinedPutsOneBlackRingOfEightNeighbours) {
    Images im;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = &im.back[y * kStride + x * 3];
            // Blue holds x and green holds y, so a background pixel copied from the wrong place
            // differs from the one expected. Red is 9 everywhere, so no background pixel can pass
            // for black.
            p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 9;
        }
    im.Ink(6, 5);
    // The 4 x 2 block starts at image pixel (4, 4) and this look reaches three pixels beyond it on
    // each side, so columns run from 4 - 3 = 1 to 4 + 4 + 3 - 1 = 10 and rows from 1 to 8.
    DcEdgeLook(im.canvas.data(), im.back.data(), im.out.data(), 2, 2, kColour);  // writes (1..10, 1..8)
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x) {
            SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
            const Rgb8 got = Images::At(im.out, x, y);
            if (x < 1 || x >= 11 || y < 1 || y >= 9)
                EXPECT_EQ(Text(got), "238,238,238");
            else if (x == 6 && y == 5)
                EXPECT_EQ(Text(got), Text(kColour));
            else if (std::abs(x - 6) <= 1 && std::abs(y - 5) <= 1)
                EXPECT_EQ(Text(got), "0,0,0");
            else
                EXPECT_EQ(Text(got), Text(Images::At(im.back, x, y)));
        }
}

TEST(DcLooks, AntiAliasedOutlinedAveragesTheDoubledRings) {
    // One ink pixel at (10, 10) of the doubled canvas; background (u x 10, v x 10, 7).
    Images im;
    for (int v = 0; v < 20; ++v)
        for (int u = 0; u < 20; ++u) {
            uint8_t* p = &im.back[v * kStride + u * 3];
            p[0] = 7, p[1] = static_cast<uint8_t>(v * 10), p[2] = static_cast<uint8_t>(u * 10);
        }
    im.Ink(10, 10);
    // Each result pixel is the mean of four doubled samples: ink in the text colour, grey 128 one
    // step away, black two steps away, and background elsewhere, diagonals included. Pixel (1, 1)
    // covers the ink, two greys and one background sample (50, 50, 7), so its red is (200 + 128 +
    // 128 + 50) / 4 = 126. Pixel (2, 1) covers one black and three background samples, so its red
    // is 3 x 60 / 4 = 45.
    DcAaEdgeLook(im.canvas.data(), im.back.data(), im.out.data(), 2, 2, kColour);
    // Result pixel (i, j) is image pixel (4 + i, 4 + j).
    const char* expected[2][4] = {{"40,40,7", "57,52,35", "60,40,7", "70,40,7"},
                                  {"52,57,35", "126,101,78", "45,37,5", "70,50,7"}};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Text(Images::At(im.out, 4 + i, 4 + j)), expected[j][i]) << i << "," << j;
}

// A 24-bit memory DC whose pixel (x, y) starts as a pattern that tells positions apart.
struct Dib {
    // (ox, oy) shifts the pattern: pixel (x, y) here starts with the same bytes as pixel (x + ox,
    // y + oy) of a Dib made with origin (0, 0). That lets a small picture act as a window onto a
    // large one.
    Dib(int w, int h, int ox, int oy) : width(w), height(h) {
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down, so row 0 comes first in memory, as
        // Pixel() assumes.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        kept = SelectObject(dc, bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t* q = Pixel(x, y);
                q[0] = static_cast<uint8_t>((x + ox) * 7), q[1] = static_cast<uint8_t>((y + oy) * 11);
                q[2] = static_cast<uint8_t>((x + ox + y + oy) * 3);
            }
    }
    ~Dib() {
        // The bitmap must leave the DC before it is deleted, so the object that was selected first
        // goes back in. DeleteObject also frees the memory behind bits.
        SelectObject(dc, kept);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Rows of a DIB are padded to a multiple of four bytes; a width of 60 gives 180 bytes, which
    // needs no padding.
    uint8_t* Pixel(int x, int y) { return bits + y * ((width * 3 + 3) & ~3) + x * 3; }
    int width, height;
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ kept;
    uint8_t* bits;
};

class DcTextTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        font.Init();
        font.SetSize(24, 24);
        font.SetColor(255, 255, 255);
    }
    CFontDraw font;
};

TEST_F(DcTextTest, EveryEdgeClipsLikeAWindowOntoTheSamePicture) {
    // The character drawn on a large picture and on a small one that shows part of it: the
    // small one must equal that part, wherever its edges cut the cell.
    const int ax = 60, ay = 40;
    struct Cut {
        const char* edge;
        // With "left" the character lands at x = 60 - 65 = -5, losing five columns; with "bottom"
        // it lands at y = 40 - 14 = 26, leaving 14 rows. The corner case puts it at (2, 1), where
        // only the outlined look, reaching three pixels out, crosses the edges.
        int ox, oy;  // the small picture's origin in the large one
    } cuts[] = {{"left", ax + 5, ay - 10}, {"top", ax - 10, ay + 6}, {"right", ax + 30 - 60, ay - 10},
                {"bottom", ax - 10, ay + 14 - 40}, {"top-left corner", ax - 2, ay - 1}};
    for (int look : {2, 3, 4}) {
        for (const Cut& c : cuts) {
            SCOPED_TRACE(std::string(c.edge) + " look " + std::to_string(look));
            Dib large(200, 120, 0, 0), small(60, 40, c.ox, c.oy);
            font.SetMode(look);
            font.SetPos(ax, ay);
            font.DrawTextDC(large.dc, "あ");
            // Subtracting the small picture's origin puts the character over the same background
            // pixels as in the large one.
            font.SetPos(ax - c.ox, ay - c.oy);
            font.DrawTextDC(small.dc, "あ");
            // The cell's right half has no ink: the picture shows through where it was.
            Dib fresh(200, 120, 0, 0);
            // The cell is 48 pixels wide for a size of 24. The comparison covers columns 30 to 47,
            // past the three pixels an outline may spill over from the left half.
            for (int y = ay; y < ay + 24; ++y)
                EXPECT_EQ(std::memcmp(large.Pixel(ax + 30, y), fresh.Pixel(ax + 30, y), 18 * 3), 0) << y;
            int differing = 0;
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 60; ++x)
                    differing += std::memcmp(small.Pixel(x, y), large.Pixel(x + c.ox, y + c.oy), 3) != 0;
            EXPECT_EQ(differing, 0);
        }
    }
}

TEST_F(DcTextTest, LooksKeepToTheirRectanglesAndColours) {
    struct Row {
        int look;
        int left, top, right, bottom;  // the written rectangle around the cell at (x, y)
    } rows[] = {{2, 0, 0, 48, 24}, {3, -3, -3, 51, 27}, {4, 0, 0, 48, 24}};
    const int x = 40, y = 30;
    std::set<int> kMixes;
    // The nine possible mixes of 0 and 255 by coverage 0 to 8: 0, 31, 63, 95 and so on up to 255.
    for (int c = 0; c <= 8; ++c) kMixes.insert((255 * c) >> 3);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.look);
        Dib before(140, 90, 0, 0), after(140, 90, 0, 0);
        // A blue background: white text mixes only red and green.
        for (int py = 0; py < 90; ++py)
            for (int px = 0; px < 140; ++px) {
                uint8_t* p = after.Pixel(px, py);
                // The blue area contains the widest written rectangle, x 37 to 90 and y 27 to 56,
                // so no background pixel inside it counts as white or black below.
                if (px >= 30 && px < 100 && py >= 20 && py < 65) p[0] = 255, p[1] = 0, p[2] = 0;
            }
        // The reference is taken after the blue is painted and before the text is drawn.
        for (int py = 0; py < 90; ++py) std::memcpy(before.Pixel(0, py), after.Pixel(0, py), 140 * 3);
        font.SetMode(r.look);
        font.SetPos(x, y);
        font.DrawTextDC(after.dc, "字");
        int white = 0, black = 0;
        for (int py = 0; py < 90; ++py)
            for (int px = 0; px < 140; ++px) {
                const uint8_t* p = after.Pixel(px, py);
                const bool inside = px >= x + r.left && px < x + r.right && py >= y + r.top && py < y + r.bottom;
                if (!inside) {
                    ASSERT_EQ(std::memcmp(p, before.Pixel(px, py), 3), 0) << px << "," << py;
                    continue;
                }
                white += p[0] == 255 && p[1] == 255 && p[2] == 255;
                black += p[0] == 0 && p[1] == 0 && p[2] == 0;
                if (r.look == 2) {
                    // (0 x (8 - c) + 255 x c) >> 3 in red and green; blue stays 255.
                    EXPECT_EQ(p[0], 255);
                    EXPECT_EQ(p[1], p[2]);
                    EXPECT_TRUE(kMixes.count(p[2])) << int(p[2]);
                }
                if (r.look == 3) {
                    // Text, black touching the text, or the background as it was.
                    bool touches = false;
                    for (int v = -1; v <= 1; ++v)
                        for (int u = -1; u <= 1; ++u) {
                            // The neighbours lie at most one pixel outside the written rectangle,
                            // which is still well within the bitmap.
                            const uint8_t* q = after.Pixel(px + u, py + v);
                            touches |= q[0] == 255 && q[1] == 255 && q[2] == 255;
                        }
                    if (p[0] == 0 && p[1] == 0 && p[2] == 0) {
                        EXPECT_TRUE(touches) << px << "," << py;
                    } else if (!(p[0] == 255 && p[1] == 255 && p[2] == 255)) {
                        EXPECT_EQ(std::memcmp(p, before.Pixel(px, py), 3), 0) << px << "," << py;
                    }
                }
            }
        // A look that drew nothing would satisfy the per-pixel checks, so a minimum of text pixels
        // is required as well.
        EXPECT_GT(white, 20);
        if (r.look == 3) {
            EXPECT_GT(black, 20);
        }
    }
}

}  // namespace
