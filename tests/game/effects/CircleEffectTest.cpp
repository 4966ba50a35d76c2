/*
 * Checks the circle transition through its weight map, one byte a pixel, and through the blended
 * target, where weight 0 shows the old red picture and 255 brings up the new blue one. The fixture
 * builds the global effect table before any Start and frees it before the base teardown. Tests
 * advance the virtual clock and then call Frame, so what they read belongs to the last frame run.
 * Refusal and click are checked by the flag, the starter and the target.
 */
#include <gtest/gtest.h>

#include "engine/math/EffectTable.h"
#include "screens/effects/CircleEffect.h"
#include "tests/game/effects/EffectFixture.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;
using effecttest::kRed;

constexpr int kW = 64, kH = 48;

class CircleTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_TRUE(g_effectTable.Init(kW, kH));
        Make(kW, kH);
    }
    void TearDown() override {
        g_effectTable.Free();
        EffectTest::TearDown();
    }
    // The blend by map's MMX rule divides by 256, so weight 255 gives 254 of a full channel.
    bool AllNear(uint32_t colour) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                for (int shift : {0, 8, 16}) {
                    // Signed ints let want - 1 fall below 0 without wrapping. For kBlue the low
                    // channel passes at 254 or 255, while red and green, with want 0, pass only at
                    // exactly 0.
                    const int got = At(x, y) >> shift & 0xFF, want = colour >> shift & 0xFF;
                    if (got < want - 1 || got > want) return false;
                }
        return true;
    }
    uint8_t Weight(int x, int y) { return app->GetCircleEffect()->GetMap()[y * kW + x]; }
};

TEST_F(CircleTest, TheIrisOpensFromTheCentreOutward) {
    CCircleEffect* circle = app->GetCircleEffect();
    ASSERT_EQ(circle->Start(1024, 0, &target, &oldPicture, &newPicture, 1), 1u);
    bool opened = false;
    for (int t = 0; t < 1023 && Running(); t += 31) {
        Frame();
        EXPECT_GE(Weight(32, 24), Weight(0, 0)) << t;
        EXPECT_GE(Weight(32, 24), Weight(48, 24)) << t;
        // The two checks above also hold on a flat map, so at least one frame must show the centre
        // strictly ahead of the corner.
        if (Weight(32, 24) > Weight(0, 0)) opened = true;
        nuv::headless::Advance(31);
    }
    EXPECT_TRUE(opened);
    nuv::headless::Advance(1024);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(AllNear(kBlue)) << "level 1023 weighs every pixel 255";
}

TEST_F(CircleTest, TheSweepShowsTheOldPictureFirstAndDependsOnDirectionOnly) {
    CCircleEffect* circle = app->GetCircleEffect();
    ASSERT_EQ(circle->Start(1024, 1, &target, &oldPicture, &newPicture, 1), 1u);
    Frame();
    EXPECT_TRUE(AllNear(kRed)) << "level -512 keeps every weight 0";
    bool varied = false;
    for (int t = 0; t < 1600 && Running(); t += 50) {  // ends at level 1023, about 1.5 D
        nuv::headless::Advance(50);
        Frame();
        if (!Running()) break;
        // Two points on one ray from the centre, and one on the opposite ray.
        EXPECT_EQ(Weight(40, 24), Weight(60, 24)) << t;
        EXPECT_EQ(Weight(32, 8), Weight(32, 0)) << t;
        if (Weight(40, 24) != Weight(16, 24)) varied = true;
    }
    EXPECT_TRUE(varied) << "directions fill at different times";
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(AllNear(kBlue));
}

TEST_F(CircleTest, AModeOutsideZeroAndOneIsTheIris) {
    CCircleEffect* circle = app->GetCircleEffect();
    circle->Start(1024, 7, &target, &oldPicture, &newPicture, 1);
    nuv::headless::Advance(400);
    Frame();
    // Copied because the same effect object runs again below, and its map then holds the second
    // run. The clock first goes on to 1400 ms, past the 1024 ms of this run.
    std::vector<uint8_t> seven(circle->GetMap(), circle->GetMap() + kW * kH);
    nuv::headless::Advance(1000);
    Frame();
    circle->Start(1024, 0, &target, &oldPicture, &newPicture, 1);
    nuv::headless::Advance(400);
    Frame();
    EXPECT_TRUE(std::equal(seven.begin(), seven.end(), circle->GetMap()));
}

// The fault: a refused Start left the flag set and the starter waiting for ever.
TEST_F(CircleTest, ARefusedStartClearsTheFlagAndTheStarterDoesNotWait) {
    g_effectTable.Free();
    // Set beforehand, so that a flag of 0 after the refusal shows that Start itself cleared it.
    app->SetEffectRunning(1);
    CCircleEffect* circle = app->GetCircleEffect();
    const uint32_t started = circle->Start(500, 0, &target, &oldPicture, &newPicture, 1);
    LinkStarter(circle, started);
    EXPECT_EQ(started, 0u);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsStopped(), 0);
    EXPECT_EQ(app->GetTaskList()->Contains(circle), 0u);
    EXPECT_EQ(app->GetWindow()->GetReceiverList()->GetCount(), 0u);
}

TEST_F(CircleTest, AClickEndsTheIrisWithoutAnotherPicture) {
    CCircleEffect* circle = app->GetCircleEffect();
    circle->Start(1024, 0, &target, &oldPicture, &newPicture, 1);
    LinkStarter(circle, 1);
    // No frame has run yet, so the target still has the black fill from Make, and any drawing by
    // the ending frame would show.
    Send(WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsResume(), 1);
    EXPECT_TRUE(All(0)) << "the shared end body draws nothing";
}

}  // namespace
