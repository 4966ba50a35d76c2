// The pattern tiles, the noise cross and the two blurs: grids, refusals, timings and clamps.
#include <gtest/gtest.h>

#include <functional>

#include "screens/effects/Blur2Effect.h"
#include "screens/effects/BlurEffect.h"
#include "screens/effects/NoiseCEffect.h"
#include "screens/effects/PatternEffect.h"
#include "tests/game/effects/EffectFixture.h"
#include "tests/game/effects/MaskPictures.h"
#include "tests/game/support/ScriptArchive.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;
using effecttest::kRed;

class PatternTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        pict.OpenInto(app->GetPictArchive());
    }
    // Four cells; the last nearly clear.
    ScriptArchive pict{{{"strip.bmp", masktest::StripBmp(4, 4, {255, 160, 80, 10})},
                        {"strip350.bmp", masktest::StripBmp(350, 300, {255, 160, 80, 10})}}};
};

TEST_F(PatternTest, TheGridHasTheNearestWholeNumberOfTiles) {
    Make(800, 600);
    CPatternEffect* pattern = app->GetPatternEffect();
    struct Row {
        int32_t tileWidth, tileHeight, columns, rows;
    } rows[] = {{300, 300, 3, 2}, {350, 350, 2, 2}, {100, 100, 8, 6}, {799, 1300, 1, 0}};
    for (const Row& r : rows) {
        ASSERT_EQ(pattern->Start(100, "strip.bmp", 4, r.tileWidth, r.tileHeight, &target, &newPicture, 1), 1u);
        EXPECT_EQ(pattern->GetColumns(), r.columns) << r.tileWidth;
        EXPECT_EQ(pattern->GetRows(), r.rows) << r.tileHeight;
    }
}

// 350 rounds to 2 columns, which leave the right 100 pixels plain (kept: the grid is as rounded).
TEST_F(PatternTest, RoundedDownTilesLeaveAPlainStripAndTheLastFrameStays) {
    Make(800, 600);
    CPatternEffect* pattern = app->GetPatternEffect();
    ASSERT_EQ(pattern->Start(40, "strip350.bmp", 4, 350, 300, &target, &newPicture, 1), 1u);
    Frame();
    EXPECT_EQ(At(400, 300), kBlue) << "the new picture first";
    nuv::headless::Advance(10);  // frame 1 of 4
    Frame();
    const uint32_t frame1 = At(1, 1);
    EXPECT_NE(frame1, kBlue);
    nuv::headless::Advance(30);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_NE(At(1, 1), kBlue) << "the last frame, alpha 10, stays over the cell";
    EXPECT_NE(At(1, 1), frame1);
    EXPECT_EQ(At(1, 1), At(351, 301)) << "every cell shows it";
    EXPECT_EQ(At(701, 1), kBlue) << "the strip beyond the two columns stays plain";
}

TEST_F(PatternTest, NoFramesOrNoTileRefuses) {
    CPatternEffect* pattern = app->GetPatternEffect();
    struct Row {
        int32_t frames, w, h;
    } rows[] = {{0, 4, 4}, {-3, 4, 4}, {4, 0, 4}, {4, 4, 0}, {4, -1, 4}};
    for (const Row& r : rows) {
        app->SetEffectRunning(1);
        const uint32_t started = pattern->Start(100, "strip.bmp", r.frames, r.w, r.h, &target, &newPicture, 1);
        LinkStarter(pattern, started);
        EXPECT_EQ(started, 0u) << r.frames << " " << r.w << " " << r.h;
        EXPECT_EQ(Running(), 0u);
        EXPECT_EQ(starter.IsStopped(), 0);
        EXPECT_EQ(app->GetTaskList()->Contains(pattern), 0u);
    }
}

using NoiseTest = EffectTest;

TEST_F(NoiseTest, AHalfOfAtLeastOneMsEndsEachHalfAtItsFirstStep) {
    for (uint32_t duration : {0u, 1u}) {
        CNoiseCEffect* noise = app->GetNoiseCEffect();
        target.FillRect(0, 0, kWidth, kHeight, 0, 0, 0);
        ASSERT_EQ(noise->Start(duration, &target, &oldPicture, &newPicture, 1, nullptr), 1u);
        Frame();
        EXPECT_TRUE(All(kRed)) << duration;
        nuv::headless::Advance(1);
        Frame();
        EXPECT_EQ(noise->GetHalf(), 1u) << "level 255 of the first half: all noise";
        EXPECT_FALSE(All(kRed));
        Frame();
        EXPECT_TRUE(All(kRed)) << "each half starts from the old picture";
        nuv::headless::Advance(1);
        Frame();
        EXPECT_EQ(Running(), 0u) << duration;
        EXPECT_TRUE(All(kBlue));
    }
}

TEST_F(NoiseTest, HalvesOf500MsEachTake255Ms) {
    CNoiseCEffect* noise = app->GetNoiseCEffect();
    noise->Start(1000, &target, &oldPicture, &newPicture, 1, nullptr);
    uint32_t elapsed = 0, switched = 0;
    Frame();
    while (Running() && elapsed < 3000) {
        nuv::headless::Advance(1);
        ++elapsed;
        Frame();
        if (!switched && noise->GetHalf() == 1) switched = elapsed;
    }
    EXPECT_EQ(switched, 255u);
    EXPECT_EQ(elapsed, 510u);
    EXPECT_TRUE(All(kBlue));
}

// The fault mended: a click skipped the end, leaving the old picture or the noise on screen.
TEST_F(NoiseTest, AClickGivesTheNewPicture) {
    CNoiseCEffect* noise = app->GetNoiseCEffect();
    noise->Start(1000, &target, &oldPicture, &newPicture, 1, nullptr);
    LinkStarter(noise, 1);
    Frame();
    nuv::headless::Advance(100);
    Frame();
    Send(WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsResume(), 1);
    EXPECT_TRUE(All(kBlue));
}

using BlurTest = EffectTest;

TEST_F(BlurTest, LevelsAreClampedToTheTables) {
    struct Row {
        int32_t level;
        uint32_t kept;
    } rows[] = {{-1, 0}, {0, 0}, {64, 64}, {255, 255}, {256, 255}, {INT32_MAX, 255}, {INT32_MIN, 0}};
    for (const Row& r : rows) {
        ASSERT_EQ(app->GetBlurEffect()->Start(100, 1024, 2048, &target, &newPicture, r.level, 1, 1), 1u);
        EXPECT_EQ(app->GetBlurEffect()->GetLevel(), r.kept) << r.level;
        ASSERT_EQ(app->GetBlur2Effect()->Start(100, &target, &newPicture, 0, r.level, 1), 1u);
        EXPECT_EQ(app->GetBlur2Effect()->GetLevel(), r.kept) << r.level;
    }
}

TEST_F(BlurTest, BlurFromEqualToToRefuses) {
    app->SetEffectRunning(1);
    CBlurEffect* blur = app->GetBlurEffect();
    const uint32_t started = blur->Start(100, 700, 700, &target, &newPicture, 64, 0, 1);
    LinkStarter(blur, started);
    EXPECT_EQ(started, 0u);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsStopped(), 0);
}

// A flat picture stays flat under any zoom and mix: what shows is the timing and the end.
TEST_F(BlurTest, BlursRunTheirTimeAndLeaveTheLastFrame) {
    struct Row {
        const char* what;
        std::function<uint32_t()> start;
        uint32_t runningMs;
        bool flat;
    };
    const Row rows[] = {
        // 1024 -> 2048 over 512 ms: 2 units a ms; ends at 2048 after 512 ms.
        {"Blur", [&] { return app->GetBlurEffect()->Start(512, 1024, 2048, &target, &newPicture, 64, 1, 1); }, 512, true},
        // Spinning while shrinking below 0 turns by a negative scale.
        {"Blur below 0", [&] { return app->GetBlurEffect()->Start(100, 50, -50, &target, &newPicture, 64, 1, 1); },
         100, false},
        // Scales beyond the int range still give an angle in the turn.
        {"Blur huge", [&] { return app->GetBlurEffect()->Start(100, INT32_MIN, INT32_MAX, &target, &newPicture, 64, 1, 1); },
         100, false},
        // Across 16 pixels the streak grows to 1 pixel: 160 tenths, 10 ms a pixel.
        {"Blur2", [&] { return app->GetBlur2Effect()->Start(16, &target, &newPicture, 0, 128, 1); }, 10, true},
        // Down 8 rows: a tenth is 0 pixels, so the first step ends it.
        {"Blur2 vertical", [&] { return app->GetBlur2Effect()->Start(16, &target, &newPicture, 1, 128, 1); }, 20, true},
    };
    for (const Row& r : rows) {
        target.FillRect(0, 0, kWidth, kHeight, 0, 0, 0);
        ASSERT_EQ(r.start(), 1u) << r.what;
        Frame();
        EXPECT_TRUE(All(kBlue)) << r.what << ": the picture first";
        EXPECT_EQ(RunToEnd(2000), r.runningMs) << r.what;
        // The MMX mix divides by 256, so each frame can lose a little of a full channel.
        if (r.flat) {
            EXPECT_TRUE(AllNear(kBlue, 8)) << r.what;
        }
    }
}

}  // namespace
