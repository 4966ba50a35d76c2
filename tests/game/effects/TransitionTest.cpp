/*
 * Checks the timing arithmetic of level and scale runs by itself, then plays the cross-fade and
 * the fade to white on a virtual clock. The running times in kTimings are first compared with the
 * arithmetic, and the rows with 256 levels serve again as the expected lengths of real
 * cross-fades. A typical test starts an effect, draws a frame for the old picture, advances the
 * clock and draws again, then looks at the pixels and at the number of running effects.
 */
#include <gtest/gtest.h>

#include "screens/effects/Cross2Effect.h"
#include "screens/effects/CrossEffect.h"
#include "tests/game/effects/EffectFixture.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;
using effecttest::kRed;

// The first elapsed time at which the level reaches its last value.
uint32_t RunningTime(uint32_t duration, uint32_t levels) {
    // Searching millisecond by millisecond finds the real length, which differs from the requested
    // duration because the step sizes are whole numbers.
    const LevelTiming t = ComputeLevelTiming(duration, levels);
    uint32_t elapsed = 0;
    while (LevelAt(t, elapsed, levels) != levels - 1) ++elapsed;
    return elapsed;
}

// A requested duration and level count, with the time after which the last level is really
// reached.
struct TimingRow {
    uint32_t duration, levels, runningMs;
};
// Slow runs truncate ms per level: 1000 / 256 gives 3, and 255 levels x 3 ms = 765. Fast ones
// truncate levels per ms: 256 / 100 gives 2, and level 255 is reached after 128 ms.
const TimingRow kTimings[] = {{0, 256, 1},    {100, 256, 128}, {500, 256, 255}, {1000, 256, 765},
                              {1000, 512, 511}, {255, 256, 255}, {256, 256, 255}, {3000, 1024, 2046}};

TEST(LevelTiming, TruncatedStepsGiveTheRealRunningTime) {
    for (const TimingRow& r : kTimings)
        EXPECT_EQ(RunningTime(r.duration, r.levels), r.runningMs) << r.duration << " ms, " << r.levels << " levels";
}

// Scale runs: units per step and ms per step are truncated whole numbers of at least 1.
TEST(ScaleTiming, TruncatedStepsGiveTheRealRunningTime) {
    // For 1500 ms from 0 to 4096, 4096 / 1500 truncates to 2 units per ms, so the run takes 2048
    // ms. From 10 to 5 in 1000 ms it is one unit every 200 ms, downwards.
    struct Row {
        uint32_t duration;
        float from, to;
        uint32_t msPerStep;
        float stepsPerMs;
        uint32_t runningMs;
    } rows[] = {{1024, 1024, 2048, 1, 1, 1024}, {1500, 0, 4096, 1, 2, 2048}, {800, 1024, 1536, 1, 1, 512},
                {3000, 2048, 0, 1, 1, 2048},     {0, 0, 1024, 1, 1024, 1},    {1000, 10, 5, 200, 1, 1000},
                {4000000000u, 0, 0.001f, 4294967040u, 1, 0}};
    for (const Row& r : rows) {
        const ScaleTiming t = ComputeScaleTiming(r.duration, r.from, r.to);
        EXPECT_EQ(t.msPerStep, r.msPerStep) << r.duration << " " << r.from << " " << r.to;
        EXPECT_EQ(t.stepsPerMs, r.stepsPerMs) << r.duration << " " << r.from << " " << r.to;
        // A runningMs of 0 marks the row whose single step lasts 4294967040 ms, the largest float
        // below 2^32. Only its step sizes are compared, since the search below stops at 10000 ms.
        if (r.runningMs == 0) continue;
        uint32_t elapsed = 0;
        while (ScaleAt(t, elapsed) != r.to && elapsed < 10000) ++elapsed;
        EXPECT_EQ(elapsed, r.runningMs) << r.duration << " " << r.from << " " << r.to;
        EXPECT_EQ(ScaleAt(t, elapsed + 5000), r.to) << "clamped at the end";
    }
}

TEST_F(EffectTest, CrossFinishesAfterTheRunningTimeOfItsLevels) {
    for (const TimingRow& r : kTimings) {
        if (r.levels != 256) continue;
        CCrossEffect* cross = app->GetCrossEffect(2);
        cross->Start(r.duration, &target, &oldPicture, &newPicture, 1, nullptr);
        LinkStarter(cross, 1);
        Frame();
        EXPECT_EQ(RunToEnd(5000), r.runningMs) << r.duration << " ms";
        EXPECT_TRUE(All(kBlue));
        EXPECT_EQ(starter.IsResume(), 1) << "the finish wakes the starter";
        // Clears the wake-up so that the next row has to earn its own.
        starter.Reset();
    }
}

TEST_F(EffectTest, CrossDrawsTheOldPictureFirstThenFades) {
    CCrossEffect* cross = app->GetCrossEffect(2);
    cross->Start(1000, &target, &oldPicture, &newPicture, 1, nullptr);
    EXPECT_EQ(Running(), 1u);
    Frame();
    EXPECT_TRUE(All(kRed));
    // 1000 ms over 256 levels is 3 ms a level, so 192 ms lands exactly on level 64, about a
    // quarter of the way.
    nuv::headless::Advance(3 * 64);  // level 64
    Frame();
    const uint32_t mid = At(0, 0);
    EXPECT_GT(mid & 0xFF, 0u);
    // Red still outweighs blue this early, which shows the direction of the fade.
    EXPECT_GT(mid >> 16, mid & 0xFF);
    EXPECT_EQ(Running(), 1u);
}

TEST_F(EffectTest, CrossFadesOnlyItsRectangle) {
    // Position and size, not two corners: columns 4 to 11 and rows 2 to 5.
    const EffectRect rect{4, 2, 8, 4};
    CCrossEffect* cross = app->GetCrossEffect(1);
    cross->Start(100, &target, &oldPicture, &newPicture, 1, &rect);
    Frame();
    // Longer than the 128 ms that a 100 ms fade really takes.
    nuv::headless::Advance(200);
    Frame();
    EXPECT_EQ(Running(), 0u);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 2 && y < 6;
            EXPECT_EQ(At(x, y), inside ? kBlue : kRed) << x << "," << y;
        }
}

// Which messages cut a cross-fade short, by click-skippable and right-button permission.
TEST_F(EffectTest, ASkipInTheFirstFrameGivesTheFinalPicture) {
    struct Row {
        const char* name;
        UINT message;
        WPARAM wParam;
        uint32_t clickSkip, rightSkip, skips;
    } rows[] = {
        {"left release", WM_LBUTTONUP, 0, 1, 0, 1},
        {"Enter release", WM_KEYUP, VK_RETURN, 1, 0, 1},
        {"Enter press", WM_KEYDOWN, VK_RETURN, 1, 0, 0},
        {"other key release", WM_KEYUP, VK_SPACE, 1, 0, 0},
        {"left press", WM_LBUTTONDOWN, 0, 1, 0, 0},
        {"right release, not allowed", WM_RBUTTONUP, 0, 1, 0, 0},
        {"right release, allowed", WM_RBUTTONUP, 0, 1, 1, 1},
        {"left release, not skippable", WM_LBUTTONUP, 0, 0, 0, 0},
    };
    for (const Row& r : rows) {
        // Black matches neither picture, so a blue result cannot be left over from the row before.
        target.FillRect(0, 0, kWidth, kHeight, 0, 0, 0);
        CCrossEffect* cross = app->GetCrossEffect(2);
        cross->Start(1000, &target, &oldPicture, &newPicture, 1, nullptr);
        cross->SetClickSkip(r.clickSkip);
        cross->SetRightSkip(r.rightSkip);
        // Sent before any frame is drawn, so a skip has to replace the very first picture of the
        // fade.
        Send(r.message, r.wParam);
        Frame();
        EXPECT_EQ(Running(), r.skips ? 0u : 1u) << r.name;
        EXPECT_EQ(All(kBlue), r.skips == 1) << r.name;
        EXPECT_EQ(cross->WasSkippedByUser(), r.skips) << r.name;
        // Let a fade that goes on end before the next row.
        nuv::headless::Advance(1000);
        Frame();
        app->GetWindow()->GetReceiverList()->Purge();
    }
}

TEST_F(EffectTest, AFinishedEffectIgnoresClicksAndIsUnlisted) {
    CCrossEffect* cross = app->GetCrossEffect(2);
    cross->Start(0, &target, &oldPicture, &newPicture, 0, nullptr);
    LinkStarter(cross, 1);
    // Even a duration of 0 needs 1 ms to reach the last level, as the first row of kTimings says.
    nuv::headless::Advance(1);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsResume(), 0) << "notify 0 signals nobody";
    EXPECT_EQ(app->GetTaskList()->Contains(cross), 0u);
    // The fade has ended, so this click must neither be recorded as a skip nor find a receiver
    // still listed.
    Send(WM_LBUTTONUP);
    EXPECT_EQ(cross->IsSkipRequested(), 0u);
    EXPECT_EQ(app->GetWindow()->GetReceiverList()->GetCount(), 0u);
}

TEST_F(EffectTest, ACrossStartedAgainRunsAgain) {
    CCrossEffect* cross = app->GetCrossEffect(2);
    for (int run = 0; run < 2; ++run) {
        // Without the black fill, the second run could pass on pixels drawn by the first.
        target.FillRect(0, 0, kWidth, kHeight, 0, 0, 0);
        cross->Start(100, &target, &oldPicture, &newPicture, 1, nullptr);
        Frame();
        EXPECT_TRUE(All(kRed)) << run;
        nuv::headless::Advance(128);
        Frame();
        EXPECT_TRUE(All(kBlue)) << run;
        EXPECT_EQ(Running(), 0u) << run;
    }
}

TEST_F(EffectTest, Cross2BrightensToWhiteAndAClickDrawsTheEndAtOnce) {
    CCross2Effect* cross2 = app->GetCross2Effect();
    cross2->Start(500, &target, &oldPicture, 1, nullptr);
    Frame();
    EXPECT_TRUE(All(kRed));
    nuv::headless::Advance(100);
    Frame();
    // 500 ms over 256 levels is 1 ms a level, so 100 ms is level 100, or 0x64, in green and blue.
    // Red is already full.
    EXPECT_EQ(At(0, 0), 0xFF6464u);
    cross2->SetClickSkip(1);
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(All(0xFFFFFFu)) << "drawn by the click itself";
    // The click draws the final picture, but the effect ends only in the next frame.
    EXPECT_EQ(Running(), 1u);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(0xFFFFFFu));
}

TEST_F(EffectTest, Cross2EndsAtTheBrightestPicture) {
    app->GetCross2Effect()->Start(500, &target, &oldPicture, 1, nullptr);
    Frame();
    // One millisecond short of level 255, the last.
    nuv::headless::Advance(254);
    Frame();
    EXPECT_EQ(Running(), 1u);
    nuv::headless::Advance(1);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(0xFFFFFFu));
}

}  // namespace
