/*
 * Runs the two scrolling effects, which move a 16 x 8 window over a larger picture from one point
 * to another and draw what it shows into the target. Each picture pixel holds its own coordinates
 * in red and green, so the target's top left pixel tells where the window stands. The tests
 * advance the virtual clock, run a frame and read that position, the running flag and the work
 * surface, which must match the target at the end.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "game/scene/GameMain.h"
#include "screens/effects/Scroll2Effect.h"
#include "screens/effects/ScrollEffect.h"
#include "tests/game/effects/EffectFixture.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;
using effecttest::kRed;

// A 64 x 48 picture whose pixel (x, y) is (x, y, 0), under a 16 x 8 window.
class ScrollTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        ASSERT_EQ(picture.Create(64, 48, CDirectDrawSurface::kSystemMemory), 0);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) picture.FillRect(x, y, 1, 1, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0);
        // The finished picture is expected here as well as on the target, so this surface has to
        // exist at the window's size before a run ends.
        ASSERT_EQ(app->GetGameMain()->GetWorkSurface()->Create(kWidth, kHeight, CDirectDrawSurface::kSystemMemory), 0);
    }
    // The window's corner as the target shows it.
    void Corner(int* x, int* y) {
        *x = static_cast<int>(At(0, 0) >> 16);
        *y = static_cast<int>(At(0, 0) >> 8 & 0xFF);
    }
    CDirectDrawSurface picture;
};

TEST_F(ScrollTest, ADiagonalMovesBothWaysInProportionAndEndsExactly) {
    CScrollEffect* scroll = app->GetScrollEffect();
    // 30 across and 40 down: 50 pixels over 50 ms, 1 a ms.
    ASSERT_EQ(scroll->Start(50, 40, 40, 10, 0, &target, &picture, 1), 1u);
    EXPECT_EQ(scroll->GetDistance(), 50);
    Frame();
    int x, y;
    Corner(&x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 40);
    for (int t = 5; t < 50; t += 5) {
        nuv::headless::Advance(5);
        Frame();
        Corner(&x, &y);
        // The shares are 30 / 50 and 40 / 50 of the distance: after 25 ms the window should be
        // near (25, 20). The tolerance of 1 allows for whole-pixel positions.
        EXPECT_NEAR(40 - x, 0.6 * t, 1.0) << t;
        EXPECT_NEAR(40 - y, 0.8 * t, 1.0) << t;
    }
    nuv::headless::Advance(5);
    Frame();
    EXPECT_EQ(Running(), 0u);
    Corner(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(scenetest::Pixel(*app->GetGameMain()->GetWorkSurface(), 0, 0), At(0, 0));
}

TEST_F(ScrollTest, TheRightButtonSkipsOnlyWhenAllowedAndTheMarkCanBeCleared) {
    CScrollEffect* scroll = app->GetScrollEffect();
    scroll->Start(5000, 0, 0, 40, 40, &target, &picture, 1);
    LinkStarter(scroll, 1);
    Send(WM_RBUTTONUP);
    Frame();
    EXPECT_EQ(Running(), 1u);
    EXPECT_EQ(scroll->WasSkippedByUser(), 0u);
    // The click skip that LinkStarter turns on does not cover the right button. This permission
    // has to follow Start, because each Start takes it back.
    scroll->SetRightSkip(1);
    Send(WM_RBUTTONUP);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(scroll->WasSkippedByUser(), 1u);
    int x, y;
    Corner(&x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 40);
    scroll->ClearSkipped();
    EXPECT_EQ(scroll->WasSkippedByUser(), 0u);
    // A new start allows the right button no longer.
    scroll->Start(5000, 0, 0, 40, 40, &target, &picture, 1);
    LinkStarter(scroll, 1);
    Send(WM_RBUTTONUP);
    Frame();
    EXPECT_EQ(Running(), 1u);
}

TEST_F(ScrollTest, Scroll2HoldsItsOverlayStillOverTheTravellingWindow) {
    CDirectDrawSurface overlay;
    ASSERT_EQ(overlay.Create(4, 2, CDirectDrawSurface::kSystemMemory), 0);
    overlay.FillRect(0, 0, 4, 2, 0, 0, 255);
    overlay.GetAlphaPlane()->Fill(255);
    CScroll2Effect* scroll = app->GetScroll2Effect();
    ASSERT_EQ(scroll->Start(30, 0, 0, 30, 0, &target, &picture, 1, 2, 3, &overlay), 1u);
    // Frames fall at 0, 10, 20 and 30 ms, the last one ending the run. The overlay covers x 2 to 5
    // and y 3 to 4, so (5, 4) is its last pixel and (6, 3) lies just outside, where the picture
    // has no blue.
    for (int t = 0; t < 40; t += 10) {
        Frame();
        EXPECT_EQ(At(2, 3), kBlue) << t;
        EXPECT_EQ(At(5, 4), kBlue) << t;
        EXPECT_NE(At(6, 3), kBlue) << t;
        nuv::headless::Advance(10);
    }
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(At(0, 0), 30u << 16);
    EXPECT_EQ(scenetest::Pixel(*app->GetGameMain()->GetWorkSurface(), 2, 3), kBlue);
}

TEST_F(ScrollTest, PointsLessThanAPixelApartAreRefusedAndHugeOnesStayInRange) {
    app->SetEffectRunning(1);
    CScrollEffect* scroll = app->GetScrollEffect();
    EXPECT_EQ(scroll->Start(500, 7, 9, 7, 9, &target, &picture, 1), 0u);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(app->GetTaskList()->Contains(scroll), 0u);
    CScroll2Effect* scroll2 = app->GetScroll2Effect();
    EXPECT_EQ(scroll2->Start(500, 3, 3, 3, 3, &target, &picture, 1, 0, 0, nullptr), 0u);
    EXPECT_EQ(Running(), 0u);
    // Script values at the ends of the range: no overflow on the way, and the window ends there.
    ASSERT_EQ(scroll->Start(1000, INT_MIN, INT_MIN, INT_MAX, INT_MAX, &target, &picture, 1), 1u);
    // The true diagonal is about 6.07 thousand million pixels, more than an int holds, so the
    // distance stops at INT_MAX.
    EXPECT_EQ(scroll->GetDistance(), INT_MAX);
    for (int i = 0; i < 3; ++i) {
        nuv::headless::Advance(400);
        Frame();
    }
    EXPECT_EQ(Running(), 0u);
    int32_t x, y;
    // INT_MAX / 2 rounds down to 1073741823, just short of half way. In proportion, x is then
    // about -1.5, so it must still be negative.
    scroll->PositionAt(int64_t{INT_MAX} / 2, &x, &y);
    EXPECT_LT(x, 0);
}

}  // namespace
