/*
 * Checks rotated and zoomed copies of pictures, alpha planes and colour-keyed cells. The picture
 * and keyed tests draw the same random input once with the functions under test and once with the
 * slow rules in ref, then compare whole memories. Small cases with hand-worked results fix the
 * direction of rotation, the pivot and the truncated sizes. Drawing goes in two stages: steps or a
 * plan are computed first, then a run function applies them to the views.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/image/blit/RotateZoom.h"
#include "tests/engine/zoom/Pictures.h"

namespace {

// Gives the pivot's destination as (x + cx, y + cy), widened before the addition so it cannot
// overflow an int. When no usable steps come back, the destination stays untouched, like the
// reference.
void Rotate(Picture& dst, Picture& src, int x, int y, int cx, int cy, int angle, float zoom) {
    RotateSteps steps;
    if (ComputeRotateSteps(cx, cy, int64_t{x} + cx, int64_t{y} + cy, angle, zoom, dst.width + dst.height, &steps))
        RunRotateZoom(dst.View(), src.View(), steps);
}

class RotateZoom : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RotateZoom, MatchesTheReferenceForRandomPictures) {
    // Seeding with the format gives each format its own pictures and makes a failure repeatable.
    std::mt19937 rng(GetParam());
    for (int w = 1; w <= 9; ++w)
        for (int angle : {0, 1, 100, 256, 300, 512, 700, 768, 1023})
            for (float zoom : {1024.0f, 700.0f, 2500.0f, -1024.0f}) {
                SCOPED_TRACE(testing::Message() << "w " << w << " angle " << angle << " zoom " << zoom);
                Picture src(GetParam(), w, 5), dst(GetParam(), 13, 11);
                src.Randomise(rng);
                dst.Randomise(rng);
                // Copied before either version draws, so both start from the same background.
                Picture expected(dst);
                // Starts run from -1 to 1 across and -1 to 3 down, so some pictures begin outside
                // the destination.
                const int x = w % 3 - 1, y = 3 - w % 5;
                ref::RotateZoom(expected, src, x, y, w / 2, 2, angle, zoom);
                Rotate(dst, src, x, y, w / 2, 2, angle, zoom);
                EXPECT_TRUE(dst == expected);
            }
}

INSTANTIATE_TEST_SUITE_P(Formats, RotateZoom, ::testing::ValuesIn(kFormats));

// A 3 x 2 plane, 1 2 3 / 4 5 6, turned about its pixel (1, 1) placed at (3, 3) on an 8 x 8 plane
// of 0xEE; the rows are the destination's rows 2 to 4, columns 2 to 4.
TEST(PlaneRotateZoom, QuarterAndHalfTurnsOfAnAsymmetricPlane) {
    // At angle 256 the source position is (1 + (Y - 3), 1 - (X - 3)). Destination (3, 4) therefore
    // reads source (2, 1), the 6, and (4, 2) reads (0, 0), the 1. A negative zoom reverses the
    // sign of both steps, which equals half a turn.
    struct Row {
        const char* name;
        int angle;
        float zoom;
        uint8_t expected[3][3];
    } rows[] = {
        {"angle 0 copies", 0, 1024.0f, {{1, 2, 3}, {4, 5, 6}, {0xEE, 0xEE, 0xEE}}},
        {"256: right of the pivot lands below it", 256, 1024.0f, {{0xEE, 4, 1}, {0xEE, 5, 2}, {0xEE, 6, 3}}},
        {"512 turns it upside down", 512, 1024.0f, {{0xEE, 0xEE, 0xEE}, {6, 5, 4}, {3, 2, 1}}},
        {"a negative zoom is a half turn", 0, -1024.0f, {{0xEE, 0xEE, 0xEE}, {6, 5, 4}, {3, 2, 1}}},
    };
    for (const Row& r : rows) {
        CAlphaPlane src, dst;
        src.Create(3, 2);
        const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
        src.SetData(bytes, 6);
        dst.Create(8, 8);
        dst.Fill(0xEE);
        EXPECT_EQ(dst.RotateZoomBlt(2, 2, 1, 1, src, r.angle, r.zoom), 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // The bytes outside the 3 x 3 window are checked too, so a stray write anywhere on
                // the plane fails.
                const bool inside = x >= 2 && x <= 4 && y >= 2 && y <= 4;
                EXPECT_EQ(dst.GetRow(y)[x], inside ? r.expected[y - 2][x - 2] : 0xEE) << r.name << " at " << x << "," << y;
            }
    }
}

TEST(PlaneRotateZoom, ZoomGuard) {
    // Twice the size turns 3 x 2 into 6 x 4 = 24 bytes. The infinite zoom covers all 16 x 16 =
    // 256. Each row must return 0, even where nothing is drawn.
    struct Row {
        const char* name;
        float zoom;
        int changed;  // bytes that differ from the fill afterwards
    } rows[] = {
        {"zoom 0 draws nothing", 0.0f, 0},
        {"a non-finite step draws nothing", std::numeric_limits<float>::quiet_NaN(), 0},
        // Steps of 0: the pivot pixel, magnified without end, covers everything.
        {"an infinite zoom fills with the pivot", std::numeric_limits<float>::infinity(), 256},
        // 16.16 positions a million source pixels apart: only the pivot stays on the source.
        {"a tiny zoom draws only the pivot", 0.001f, 1},
        {"twice the size", 2048.0f, 24},
    };
    for (const Row& r : rows) {
        CAlphaPlane src, dst;
        src.Create(3, 2);
        src.Fill(7);
        dst.Create(16, 16);
        EXPECT_EQ(dst.RotateZoomBlt(5, 5, 1, 1, src, 0, r.zoom), 0) << r.name;
        int changed = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) changed += dst.GetRow(y)[x] != 0;
        EXPECT_EQ(changed, r.changed) << r.name;
        if (r.changed == 1) {
            // The pivot (1, 1) placed from (5, 5) lands on (6, 6).
            EXPECT_EQ(dst.GetRow(6)[6], 7);
        }
    }
}

// The source has no Create call, and the copy has to return 0 and leave the fill alone.
TEST(PlaneRotateZoom, AnEmptySourceChangesNothing) {
    CAlphaPlane src, dst;
    dst.Create(4, 4);
    dst.Fill(9);
    EXPECT_EQ(dst.RotateZoomBlt(0, 0, 0, 0, src, 0, 1024.0f), 0);
    EXPECT_EQ(dst.GetRow(3)[3], 9);
}

class Keyed : public ::testing::TestWithParam<uint32_t> {};

// Must agree with ref::IsKey, or the planted pixels would no longer test the skipping.
uint32_t KeyOf(uint32_t format) {
    switch (format) {
    case 555: return 0x03E0;
    case 565: return 0x07E0;
    case 8888: return 0xFF00FF00;  // the fourth byte plays no part
    default: return 0x00FF00;
    }
}

TEST_P(Keyed, MatchesTheReferenceWithKeysMasksAndCellsOffTheSheet) {
    std::mt19937 rng(GetParam() + 1);
    CAlphaPlane mask;
    mask.Create(15, 12);
    // Every third diagonal is 255 and holds back; the rest is 254 or 0 and must draw, which pins
    // the threshold at exactly 255.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 15; ++x) mask.GetRow(y)[x] = (x + y) % 3 == 0 ? 255 : (x * y) % 2 ? 254 : 0;
    // The sheet is 9 x 7. The cell at (-2, 1) starts left of it, and the one at (6, 4) reaches
    // column 11 and row 8, past both edges; the last is a single pixel.
    struct Cell {
        int sx, sy, sw, sh;
    } cells[] = {{1, 1, 5, 4}, {0, 0, 9, 7}, {4, 3, 3, 3}, {-2, 1, 6, 4}, {6, 4, 6, 5}, {2, 0, 1, 1}};
    for (const Cell& c : cells)
        for (int angle : {0, 77, 256, 512, 900})
            for (float zoom : {1024.0f, 1700.0f, 600.0f})
                for (bool masked : {false, true}) {
                    SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh << " angle "
                                                    << angle << " zoom " << zoom << " masked " << masked);
                    Picture sheet(GetParam(), 9, 7), dst(GetParam(), 15, 12);
                    sheet.Randomise(rng);
                    // Random pixels rarely match the key, above all in the wider formats, so some
                    // are planted.
                    for (int i = 0; i < 12; ++i) sheet.Set(rng() % 9, rng() % 7, KeyOf(GetParam()));
                    dst.Randomise(rng);
                    Picture expected(dst);
                    const int x = angle % 5 - 1, y = angle % 3;
                    const CAlphaPlane* m = masked ? &mask : nullptr;
                    const int want = ref::Keyed(expected, sheet, x, y, c.sx, c.sy, c.sw, c.sh, angle, zoom, m);
                    KeyedPlan plan;
                    // The plan's code is compared before drawing, so a wrong refusal is reported
                    // as such and not as a picture difference.
                    ASSERT_EQ(PlanRotateZoomKeyed(15, 12, x, y, c.sw, c.sh, angle, zoom, &plan), want);
                    RunRotateZoomKeyed(plan, dst.View(), sheet.View(), c.sx, c.sy, c.sw, c.sh, m);
                    EXPECT_TRUE(dst == expected);
                }
}

INSTANTIATE_TEST_SUITE_P(Formats, Keyed, ::testing::ValuesIn(kFormats));

// Columns drawn by an opaque cell at zoom 1024 and angle 0: the bounding square is truncated.
TEST(KeyedSquare, TruncatedBoundingSquareAndCodes) {
    // The square spans 2 * r columns. Size 3 gives 1.5, cut to 1, so 2 columns; size 5 gives r = 2
    // and 4 columns; size 1 gives 0. Zoom 4 is accepted, but 5 * 4 / 2048 is cut to 0 and nothing
    // shows.
    struct Row {
        const char* name;
        int size, x;
        float zoom;
        int code, columns;
    } rows[] = {
        {"3x3 draws 2 columns", 3, 4, 1024.0f, 0, 2},
        {"5x5 draws 4", 5, 4, 1024.0f, 0, 4},
        {"1x1 draws none", 1, 4, 1024.0f, 0, 0},
        {"zoom 3.9 is refused", 5, 4, 3.9f, 1, 0},
        {"zoom 4 is drawn", 5, 4, 4.0f, 0, 0},
        {"far left of the destination", 5, -40, 1024.0f, 2, 0},
    };
    for (const Row& r : rows) {
        Picture sheet(565, 5, 5), dst(565, 16, 16);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) sheet.Set(x, y, 0x1234);
        KeyedPlan plan;
        EXPECT_EQ(PlanRotateZoomKeyed(16, 16, r.x, 4, r.size, r.size, 0, r.zoom, &plan), r.code) << r.name;
        // Runs even after a refusal: a plan with code 1 or 2 must be one that draws nothing.
        RunRotateZoomKeyed(plan, dst.View(), sheet.View(), 0, 0, r.size, r.size, nullptr);
        int columns = 0;
        for (int x = 0; x < 16; ++x) {
            bool any = false;
            for (int y = 0; y < 16; ++y) any = any || dst.Get(x, y) != 0;
            columns += any;
        }
        EXPECT_EQ(columns, r.columns) << r.name;
    }
}

TEST(KeyedSquare, QuarterTurnAboutTheCellCentre) {
    // A 3x3 cell has a 2x2 square at zoom 1024: at angle 256 the pixel left of the centre lands
    // above it.
    Picture sheet(888, 3, 3), dst(888, 8, 8);
    // The nine pixels hold 0x10 to 0x90 in reading order, so each result names its source: 0x50 is
    // the centre, 0x40 its left neighbour and 0x80 the one below. None equals the key.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) sheet.Set(x, y, static_cast<uint32_t>(0x10 * (y * 3 + x + 1)));
    KeyedPlan plan;
    ASSERT_EQ(PlanRotateZoomKeyed(8, 8, 2, 2, 3, 3, 256, 1024.0f, &plan), 0);
    RunRotateZoomKeyed(plan, dst.View(), sheet.View(), 0, 0, 3, 3, nullptr);
    EXPECT_EQ(dst.Get(3, 3), 0x50u);  // the centre stays
    EXPECT_EQ(dst.Get(3, 2), 0x40u);  // (0, 1) of the cell, left of the centre, is now above it
    EXPECT_EQ(dst.Get(2, 3), 0x80u);  // (1, 2), below the centre, is now left of it
}

}  // namespace
