/*
 * Checks line drawing in its stages: clipping the end points to an inclusive rectangle, walking
 * the pixels between them, and lightening those pixels in each format. The later tests compare two
 * ways of drawing, DrawLineOnView over a plain view and the CDIB methods, which treat mask bytes
 * differently.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/image/DIB.h"
#include "engine/image/blit/Lines.h"
#include "tests/engine/zoom/Pictures.h"

namespace {

using Points = std::vector<std::pair<int, int>>;

// Collects the pixels of a line clipped to 0..99 in both directions. A negative clip result means
// nothing is visible, so the walk is skipped and the list stays empty.
Points Walk(int x1, int y1, int x2, int y2) {
    Points p;
    if (ClipLineSegment(&x1, &y1, &x2, &y2, 0, 0, 99, 99) < 0) return p;
    WalkLine(x1, y1, x2, y2, [&](int x, int y) { p.emplace_back(x, y); });
    return p;
}

TEST(Lines, ClippedPointsOnAHundredSquare) {
    Points row;
    for (int x = 0; x <= 10; ++x) row.emplace_back(x, 5);
    // The longer axis advances by one and the other is rounded to the nearest pixel. For the steep
    // line x is 1/3 at y = 1 and 2/3 at y = 2, giving 0 and 1. Points come in drawing order, so
    // the backwards line starts at (3, 1).
    struct Row {
        const char* name;
        int x1, y1, x2, y2;
        Points expected;
    } rows[] = {
        {"(-10,5)-(10,5) draws 11 points", -10, 5, 10, 5, row},
        {"left of the image draws nothing", -5, -5, -1, 20, {}},
        {"a single point", 7, 8, 7, 8, {{7, 8}}},
        {"45 degrees in x-major order", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"steep", 0, 0, 1, 3, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},
        {"backwards", 3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    };
    for (const Row& r : rows) EXPECT_EQ(Walk(r.x1, r.y1, r.x2, r.y2), r.expected) << r.name;
}

TEST(Lines, ClipResults) {
    // Result 0 means unchanged, 1 moved, -1 nothing visible. In the last row the ends lie outside
    // different sides, so no single side rejects the line; it reaches x = 0 only at y = -5.
    struct Row {
        const char* name;
        int x1, y1, x2, y2, result, cx1, cy1, cx2, cy2;
    } rows[] = {
        {"inside", 1, 2, 3, 4, 0, 1, 2, 3, 4},
        {"first point moved", -10, 5, 10, 5, 1, 0, 5, 10, 5},
        {"both moved", -10, -10, 200, 200, 1, 0, 0, 99, 99},
        {"second point moved", 50, 50, 50, 150, 1, 50, 50, 50, 99},
        {"sharing an outside half", 120, 0, 130, 50, -1, 120, 0, 130, 50},
        {"crossing only the corner region", -10, 5, 5, -10, -1, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        int x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2;
        EXPECT_EQ(CDIB::ClipLine(&x1, &y1, &x2, &y2, 0, 0, 99, 99), r.result) << r.name;
        // After a rejection the coordinates are not checked, so callers should not rely on them.
        if (r.result >= 0) {
            EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({r.cx1, r.cy1, r.cx2, r.cy2})) << r.name;
        }
    }
}

TEST(Lines, LighteningPerFormat) {
    CDIB::InitBlendTables();
    // In 565 the level is scaled to the channel: 64 adds 64 / 8 = 8 to red and blue and 64 / 4 =
    // 16 to green. In 555 the step depends on the distance to 31: 31 * 64 / 256 = 7 from black,
    // and 15 at level 128.
    struct Row {
        const char* name;
        uint32_t format, before;
        int level;
        uint32_t after;
    } rows[] = {
        {"888 level 0 keeps", 888, 0x123456, 0, 0x123456},
        {"888 level 255 whitens", 888, 0x123456, 255, 0xFFFFFF},
        {"888 level 64 on black", 888, 0, 64, 0x404040},
        {"888 white stays white", 888, 0xFFFFFF, 64, 0xFFFFFF},
        {"8888 lightens all four bytes", 8888, 0x00000000, 64, 0x40404040},
        {"565 adds (8,16,8)", 565, 1u << 11 | 2u << 5 | 3u, 64, 9u << 11 | 18u << 5 | 11u},
        {"565 saturates", 565, 30u << 11 | 60u << 5 | 31u, 64, 0xFFFF},
        {"555 toward the maximum by L/256", 555, 0, 64, 7u << 10 | 7u << 5 | 7u},
        {"555 keeps bit 15", 555, 0x8000 | 31u << 10, 128, 0x8000 | 31u << 10 | 15u << 5 | 15u},
    };
    for (const Row& r : rows) {
        // A one-point line in the middle of three pixels shows whether the drawing spills to the
        // left.
        Picture p(r.format, 3, 1);
        p.Set(1, 0, r.before);
        DrawLineOnView(p.View(), 1, 0, 1, 0, static_cast<uint8_t>(r.level), nullptr);
        EXPECT_EQ(p.Get(1, 0), r.after) << r.name;
        EXPECT_EQ(p.Get(0, 0), 0u) << r.name;
    }
}

// A mask byte of 128 holds the surface's line back but not the picture's; 255 holds both.
TEST(Lines, HoldBackBySurfaceAndPictureRules) {
    CDIB::InitBlendTables();
    // 254 is the largest byte that still lets the picture's line through.
    for (int maskByte : {0, 128, 254, 255}) {
        CAlphaPlane mask;
        mask.Create(4, 1);
        mask.Fill(static_cast<uint8_t>(maskByte));
        Picture view(888, 4, 1);
        DrawLineOnView(view.View(), 0, 0, 3, 0, 64, &mask);
        CDIB dib;
        dib.Create(4, 1, 1, 24);
        EXPECT_EQ(dib.DrawLineMasked(0, 0, 3, 0, 64, mask), 0);
        // Here the image's own alpha plane serves as the mask, under the same rule as a mask
        // passed in.
        CDIB own;
        own.Create(4, 1, 1, 24);
        own.GetAlphaPlane()->Fill(static_cast<uint8_t>(maskByte));
        EXPECT_EQ(own.DrawLine(0, 0, 3, 0, 64), 0);
        EXPECT_EQ(view.Get(2, 0) != 0, maskByte == 0) << maskByte;
        EXPECT_EQ(dib.GetPixelPtr(2, 0)[0] != 0, maskByte != 255) << maskByte;
        EXPECT_EQ(own.GetPixelPtr(2, 0)[0] != 0, maskByte != 255) << maskByte;
    }
}

TEST(Lines, AMaskSmallerThanThePictureHoldsNothingBackOutsideIt) {
    CDIB::InitBlendTables();
    CAlphaPlane mask;
    mask.Create(2, 1);
    mask.Fill(255);
    CDIB dib;
    dib.Create(6, 3, 1, 24);
    // Row 2 lies wholly below the one-row mask, so its 255s must not apply, and black lightened at
    // level 64 gives 64.
    EXPECT_EQ(dib.DrawLineMasked(0, 2, 5, 2, 64, mask), 0);
    EXPECT_EQ(dib.GetPixelPtr(5, 2)[0], 64);
}

}  // namespace
