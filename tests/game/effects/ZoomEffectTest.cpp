#include <gtest/gtest.h>

#include "screens/effects/RotateEffect.h"
#include "screens/effects/ZoomEffect.h"
#include "screens/effects/ZoomREffect.h"
#include "tests/game/effects/EffectFixture.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;
using effecttest::kRed;

using ZoomTest = EffectTest;

TEST_F(ZoomTest, ScaleUnitsStepWithTheClockAndEndExactlyOnTheTarget) {
    struct Row {
        uint32_t duration;
        float from, to;
        uint32_t at;     // ms after the start
        float scale;     // drawn at that time
        bool running;
    } rows[] = {
        // 1024 units over 1024 ms: 1 ms a step, 1 unit a step; it ends at 1024 ms on 2048.0.
        {1024, 1024, 2048, 1, 1025, true},
        {1024, 1024, 2048, 1023, 2047, true},
        {1024, 1024, 2048, 1024, 2048, false},
        // 1024 units over 512 ms: 2 units a ms, shrinking.
        {512, 2048, 1024, 511, 1026, true},
        {512, 2048, 1024, 512, 1024, false},
        // 256 units over 1024 ms: 4 ms a step.
        {1024, 256, 512, 7, 257, true},
        {1024, 256, 512, 1024, 512, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at);
        CZoomEffect* zoom = app->GetZoomEffect();
        ASSERT_EQ(zoom->Start(r.duration, r.from, r.to, &target, &newPicture, 1), 1u);
        nuv::headless::Advance(r.at);
        Frame();
        EXPECT_EQ(zoom->GetScale(), r.scale);
        EXPECT_EQ(Running(), r.running ? 1u : 0u);
        nuv::headless::Advance(5000);
        Frame();
        ASSERT_EQ(Running(), 0u);
    }
}

TEST_F(ZoomTest, NothingIsDrawnBeforeTheFirstStepAndTheWorkSurfaceKeepsTheOldScreen) {
    target.FillRect(0, 0, kWidth, kHeight, 255, 0, 0);
    CZoomEffect* zoom = app->GetZoomEffect();
    zoom->Start(1024, 1, 512, &target, &newPicture, 1);
    Frame();
    EXPECT_TRUE(All(kRed));
    nuv::headless::Advance(2);
    Frame();
    // A tiny picture in the middle over the copy of the screen at the start.
    EXPECT_EQ(At(0, 0), kRed);
}

TEST_F(ZoomTest, AClickDrawsTheEndScaleAtOnceAndTheNextFrameFinishes) {
    target.FillRect(0, 0, kWidth, kHeight, 255, 0, 0);
    CZoomEffect* zoom = app->GetZoomEffect();
    zoom->Start(5000, 0, 1024, &target, &newPicture, 1);
    LinkStarter(zoom, 1);
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(All(kBlue)) << "drawn by the receiver, before any frame";
    EXPECT_EQ(Running(), 1u);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsResume(), 1);
}

TEST_F(ZoomTest, ZoomRTurnsByTheScaleAndAClickEndsUnturnedAtTheEndScale) {
    EXPECT_EQ(CZoomREffect::AngleOf(1500.0f), 476);
    EXPECT_EQ(CZoomREffect::AngleOf(1024.0f), 0);
    // Negative scales stay inside the turn (a plain remainder would index before the table).
    EXPECT_EQ(CZoomREffect::AngleOf(-1.5f), 1023);
    EXPECT_EQ(CZoomREffect::AngleOf(-1024.0f), 0);

    CZoomREffect* zoom = app->GetZoomREffect();
    ASSERT_EQ(zoom->Start(5000, 0, 1024, &target, &newPicture, 1), 1u);
    Frame();
    EXPECT_TRUE(All(kBlue)) << "the first frame is the picture itself";
    nuv::headless::Advance(2000);
    Frame();
    EXPECT_FALSE(All(kBlue)) << "turned and smaller";
    LinkStarter(zoom, 1);
    Send(WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(kBlue));
}

TEST_F(ZoomTest, RotateTurnsOnceIn1024StepsAndEndsOnTheUnturnedPicture) {
    CRotateEffect* rotate = app->GetRotateEffect();
    // 3000 ms: 2 ms a step, 1 step each: level 1023 at 2046 ms.
    ASSERT_EQ(rotate->Start(3000, 0, &target, &newPicture, 1), 1u);
    Frame();
    EXPECT_TRUE(All(kBlue));
    nuv::headless::Advance(2045);
    Frame();
    EXPECT_EQ(Running(), 1u);
    nuv::headless::Advance(1);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(kBlue));
    EXPECT_EQ(rotate->AngleAt(256), 256);
    rotate->Start(3000, 1, &target, &newPicture, 0);
    EXPECT_EQ(rotate->AngleAt(256), 768) << "WatchR turns the other way";
}

TEST_F(ZoomTest, EqualEndsAreRefusedAndTheStarterGoesOn) {
    app->SetEffectRunning(1);
    CZoomEffect* zoom = app->GetZoomEffect();
    uint32_t started = zoom->Start(500, 300, 300, &target, &newPicture, 1);
    LinkStarter(zoom, started);
    EXPECT_EQ(started, 0u);
    app->SetEffectRunning(1);
    CZoomREffect* zoomR = app->GetZoomREffect();
    EXPECT_EQ(zoomR->Start(500, 7, 7, &target, &newPicture, 1), 0u);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsStopped(), 0);
    EXPECT_EQ(app->GetTaskList()->Contains(zoom), 0u);
    EXPECT_EQ(app->GetTaskList()->Contains(zoomR), 0u);
    EXPECT_EQ(app->GetWindow()->GetReceiverList()->GetCount(), 0u);
}

}  // namespace
