/*
 * Checks the smooth zoom by comparison and by fixed values. The parameterised tests draw one
 * random picture twice, once with the reference and once with PlanSmoothZoom followed by
 * RunSmoothZoom, and expect equal codes and pixels in the formats of kFormats. The plain tests pin
 * single pixels, alpha sums and plan fields by number. Planning does the clipping and returns a
 * code, and only code 0 leaves a plan to run. Tests that draw fill the blend tables first.
 */
#include <gtest/gtest.h>

#include "engine/image/DIB.h"
#include "engine/image/blit/SmoothZoom.h"
#include "tests/engine/zoom/Pictures.h"

namespace {

class SmoothZoom : public ::testing::TestWithParam<uint32_t> {
protected:
    static void SetUpTestSuite() { CDIB::InitBlendTables(); }
    // The loop's result and picture against the reference's.
    static void Compare(Picture& dst, Picture& src, int x, int y, int scale) {
        // Copied before either loop draws, so both start from the same random destination and
        // pixels outside the zoomed area are compared too.
        Picture expected(dst);
        const int want = ref::SmoothZoom(expected, src, x, y, scale);
        SmoothZoomPlan plan;
        const int got = PlanSmoothZoom(dst.width, dst.height, src.width, src.height, x, y, scale, &plan);
        ASSERT_EQ(got, want);
        // With a non-zero code nothing is drawn here, so the comparison below then demands that
        // the reference left its copy untouched as well.
        if (got == 0) RunSmoothZoom(plan, dst.View(), dst.alpha, src.View(), src.alpha);
        EXPECT_TRUE(dst == expected);
    }
};

TEST_P(SmoothZoom, MatchesTheReferenceForRandomPicturesOffsetsWidthsAndClipping) {
    std::mt19937 rng(GetParam());
    const int scales[] = {1024, 512, 700, 1536, 3000, 333};
    for (int w = 1; w <= 9; ++w)
        for (int scale : scales)
            for (int x : {-5, -1, 0, 1, 3, 7}) {
                SCOPED_TRACE(testing::Message() << "w " << w << " scale " << scale << " x " << x);
                Picture src(GetParam(), w, 1 + w % 4 + 2), dst(GetParam(), 11, 9);
                src.Randomise(rng);
                dst.Randomise(rng);
                // The row offset follows the column: x -5 gives y -3 and x 7 gives y 2, so the top
                // edge is clipped in some rounds and not in others.
                Compare(dst, src, x, x / 2 - 1, scale);
            }
}

TEST_P(SmoothZoom, MatchesTheReferenceOnALargerPicture) {
    std::mt19937 rng(7 + GetParam());
    Picture src(GetParam(), 37, 23), dst(GetParam(), 50, 40);
    src.Randomise(rng);
    dst.Randomise(rng);
    Compare(dst, src, -3, 5, 1333);
    // Draws over the result of the call above, which clipped on the left. Here 37 columns at
    // 911/1024 are at least 32 wide, so from x 20 they pass the right edge at 50, and y -7 cuts
    // the top.
    Compare(dst, src, 20, -7, 911);
}

// Rows long enough for the four-pixel steps: whole steps, the pixels after them, consecutive and
// repeated columns, the clamped last column inside a step, clipping on both sides.
TEST_P(SmoothZoom, MatchesTheReferenceInFourPixelSteps) {
    std::mt19937 rng(11 + GetParam());
    // At 1:1 a width of 13 is three steps of four and one pixel over. Starting at x -3 leaves 10
    // columns, two steps and two pixels, and x 27 leaves room for just 13 in the 40 wide
    // destination.
    for (int w = 13; w <= 21; ++w)
        for (int scale : {1024, 1280, 819, 2048})
            for (int x : {-3, 0, 5, 27}) {
                SCOPED_TRACE(testing::Message() << "w " << w << " scale " << scale << " x " << x);
                Picture src(GetParam(), w, 5), dst(GetParam(), 40, 8);
                src.Randomise(rng);
                dst.Randomise(rng);
                Compare(dst, src, x, x % 3 - 1, scale);
            }
}

INSTANTIATE_TEST_SUITE_P(Formats, SmoothZoom, ::testing::ValuesIn(kFormats));

// One opaque source pixel colour over black at 1:1.
uint32_t OverBlack(uint32_t format, uint32_t colour) {
    Picture src(format, 3, 3), dst(format, 3, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // All nine pixels are alike, so the neighbours blended into the centre cannot change
            // it and only the rounding of the format shows.
            src.Set(x, y, colour);
            src.A(x, y) = 255;
        }
    SmoothZoomPlan plan;
    EXPECT_EQ(PlanSmoothZoom(3, 3, 3, 3, 0, 0, 1024, &plan), 0);
    RunSmoothZoom(plan, dst.View(), dst.alpha, src.View(), src.alpha);
    EXPECT_EQ(dst.A(1, 1), 255);
    return dst.Get(1, 1);
}

TEST(SmoothZoomValues, PinnedFormatRules) {
    CDIB::InitBlendTables();
    struct Row {
        const char* name;
        // Colours are whole pixel values of the format. Pure red 0xF800 holds 31 in its top five
        // bits and comes out as 30, which is 0xF000.
        uint32_t format, colour, expected;
    } rows[] = {
        {"565 white gives (30,62,31)", 565, 0xFFFF, 30u << 11 | 62u << 5 | 31u},
        {"555 white gives (30,30,28)", 555, 0x7FFF, 30u << 10 | 30u << 5 | 28u},
        {"565 pure red loses one step", 565, 0xF800, 0xF000},
        {"888 copies exactly", 888, 0x123456, 0x123456},
        {"8888 copies the colour, keeps the fourth byte", 8888, 0xAB123456, 0x00123456},
    };
    for (const Row& r : rows) EXPECT_EQ(OverBlack(r.format, r.colour), r.expected) << r.name;
}

TEST(SmoothZoomValues, AlphaAddsWithSaturation) {
    CDIB::InitBlendTables();
    // The source adds 100: 200 would reach 300 and stops at 255, 100 becomes 200, and 155 lands on
    // the limit exactly.
    for (auto [before, after] : {std::pair{200, 255}, {100, 200}, {155, 255}}) {
        Picture src(888, 1, 1), dst(888, 1, 1);
        src.A(0, 0) = 100;
        dst.A(0, 0) = static_cast<uint8_t>(before);
        SmoothZoomPlan plan;
        ASSERT_EQ(PlanSmoothZoom(1, 1, 1, 1, 0, 0, 1024, &plan), 0);
        RunSmoothZoom(plan, dst.View(), dst.alpha, src.View(), src.alpha);
        EXPECT_EQ(dst.A(0, 0), after) << before;
    }
}

TEST(SmoothZoomValues, SkipRulesDifferBetween888And565) {
    CDIB::InitBlendTables();
    // A transparent sample pixel with an opaque neighbour half a pixel away.
    for (auto [format, drawn] : {std::pair{888u, false}, {565u, true}}) {
        Picture src(format, 2, 1), dst(format, 2, 1);
        src.Set(1, 0, 0xFFFF);
        src.A(1, 0) = 255;
        SmoothZoomPlan plan;
        // At 2048 the two columns become four and the destination keeps two. Its column 1 maps
        // back to 0.5, between the transparent and the opaque pixel, and its alpha tells whether
        // it was drawn.
        ASSERT_EQ(PlanSmoothZoom(2, 1, 2, 1, 0, 0, 2048, &plan), 0);
        RunSmoothZoom(plan, dst.View(), dst.alpha, src.View(), src.alpha);
        EXPECT_EQ(dst.A(1, 0) != 0, drawn) << format;  // samples column 0 half-way to 1
    }
}

TEST(SmoothZoomPlanning, SizesStepsAndCodes) {
    struct Row {
        const char* name;
        // Sizes are source times scale over 1024: 100 * 5 / 1024 is below 1, hence code 1. At x
        // -30 the plan skips 30 columns and keeps 70. A negative scale counts as nothing visible,
        // code 3, not as a zero width.
        int srcW, srcH, x, y, scale, code, dstX, width, height, skipX;
    } rows[] = {
        {"half size", 100, 60, 0, 0, 512, 0, 0, 50, 30, 0},
        {"zoomed width 0", 100, 60, 0, 0, 5, 1, 0, 0, 0, 0},
        {"zoomed height 0", 1000, 10, 0, 0, 50, 2, 0, 0, 0, 0},
        {"left of the destination", 100, 60, -30, 0, 1024, 0, 0, 70, 60, 30},
        {"wholly right of it", 100, 60, 200, 0, 1024, 3, 0, 0, 0, 0},
        {"negative scale", 100, 60, 0, 0, -1024, 3, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        SmoothZoomPlan p;
        EXPECT_EQ(PlanSmoothZoom(200, 100, r.srcW, r.srcH, r.x, r.y, r.scale, &p), r.code) << r.name;
        // The fields are checked after failing codes too, where the rows expect zeros.
        EXPECT_EQ(p.dstX, r.dstX) << r.name;
        EXPECT_EQ(p.width, r.width) << r.name;
        EXPECT_EQ(p.height, r.height) << r.name;
        EXPECT_EQ(p.skipX, r.skipX) << r.name;
    }
}

}  // namespace
