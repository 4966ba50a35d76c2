/*
 * Runs the zoom, zoom-with-turn and rotate effects against the headless clock and checks their
 * scale, pixels and running state. A test starts an effect from the fixture's newPicture onto its
 * target, advances the clock and calls Frame, because time passing draws nothing by itself. Step
 * counts come from whole milliseconds since the start, so the times chosen sit right on or beside
 * a step boundary. Clicks reach the effect through Send, and LinkStarter hands it the waiting
 * starter. The longest test rebuilds each frame with plain blits and compares every pixel.
 */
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
    // All rows share the app's one zoom object, so a row has to run to its end before the next can
    // start cleanly.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.at);
        CZoomEffect* zoom = app->GetZoomEffect();
        ASSERT_EQ(zoom->Start(r.duration, r.from, r.to, &target, &newPicture, 1), 1u);
        nuv::headless::Advance(r.at);
        Frame();
        // Exact comparison works because the expected scales are whole numbers a float holds
        // exactly. In the sixth row 7 ms at 4 ms a step is one step, so 256 becomes 257.
        EXPECT_EQ(zoom->GetScale(), r.scale);
        EXPECT_EQ(Running(), r.running ? 1u : 0u);
        // Longer than the longest duration in the table, so rows sampled halfway also finish here.
        nuv::headless::Advance(5000);
        Frame();
        ASSERT_EQ(Running(), 0u);
    }
}

TEST_F(ZoomTest, NothingIsDrawnBeforeTheFirstStepAndTheWorkSurfaceKeepsTheOldScreen) {
    target.FillRect(0, 0, kWidth, kHeight, 255, 0, 0);
    CZoomEffect* zoom = app->GetZoomEffect();
    // 511 units over 1024 ms is about 2 ms a unit, so the frame at 0 ms has no step to draw and
    // the one after Advance(2) does.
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
    // The end scale 1024 is the picture's real size, which is why the click can be checked by the
    // whole target being blue.
    zoom->Start(5000, 0, 1024, &target, &newPicture, 1);
    LinkStarter(zoom, 1);
    Send(WM_LBUTTONUP);
    EXPECT_TRUE(All(kBlue)) << "drawn by the receiver, before any frame";
    // The click only draws. Ending the effect and resuming the starter are left to the next frame.
    EXPECT_EQ(Running(), 1u);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsResume(), 1);
}

// The angle is the scale less 1024, kept within a turn of 1024 steps: 1500 gives 476. The fraction
// is dropped toward zero first, so -1.5 becomes -1 and wraps to 1023; rounding down would give
// 1022.
TEST_F(ZoomTest, ZoomRTurnsByTheScaleAndAClickEndsUnturnedAtTheEndScale) {
    EXPECT_EQ(CZoomREffect::AngleOf(1500.0f), 476);
    EXPECT_EQ(CZoomREffect::AngleOf(1024.0f), 0);
    // Negative scales stay inside the turn (a plain remainder would index before the table).
    EXPECT_EQ(CZoomREffect::AngleOf(-1.5f), 1023);
    EXPECT_EQ(CZoomREffect::AngleOf(-1024.0f), 0);

    CZoomREffect* zoom = app->GetZoomREffect();
    ASSERT_EQ(zoom->Start(5000, 0, 1024, &target, &newPicture, 1), 1u);
    // The scale starts at 0, yet this frame shows the full picture, unlike the plain zoom, which
    // leaves the screen alone until its first step.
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
    // 2045 ms at 2 ms a step is level 1022, one short of the last, so the effect must still be
    // running; one more millisecond reaches 1023.
    nuv::headless::Advance(2045);
    Frame();
    EXPECT_EQ(Running(), 1u);
    nuv::headless::Advance(1);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(kBlue));
    EXPECT_EQ(rotate->AngleAt(256), 256);
    // With the reverse flag set the angle counts down from a full turn: 1024 - 256 = 768.
    rotate->Start(3000, 1, &target, &newPicture, 0);
    EXPECT_EQ(rotate->AngleAt(256), 768) << "WatchR turns the other way";
}

// Every frame of the three is the picture turned and scaled by RotateZoomBlt about its centre
// into a work surface that starts as a copy of the screen and is never cleared, then copied out.
TEST_F(ZoomTest, EachFrameIsThePictureTurnedAndScaledOverTheKeptScreen) {
    constexpr int w = 24, h = 16;
    Make(w, h);
    // The products stay below 256 (at most 230 and 225), so no two pixels are alike and a turn or
    // centre that is off shows up in the comparison.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            newPicture.FillRect(x, y, 1, 1, static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 15), 200);
    enum Kind { kZoom, kZoomR, kRotate };
    struct Row {
        const char* name;
        Kind kind;
        uint32_t duration;
        float from, to;  // Rotate: from is the reverse flag
        // Milliseconds since the start, ascending. The zoom rows begin above 0 because a plain
        // zoom draws nothing at step 0, and the check that each frame differs from the start would
        // fail.
        uint32_t times[4];
    } rows[] = {
        {"zoom shrinking leaves a trail", kZoom, 1000, 2048, 512, {1, 300, 650, 1600}},
        {"zoom growing", kZoom, 700, 300, 1500, {120, 400, 699, 1300}},
        {"zoom with turn", kZoomR, 1000, 700, 1900, {0, 250, 610, 1200}},
        {"zoom with turn, shrinking", kZoomR, 900, 1900, 100, {333, 500, 800, 950}},
        {"rotate", kRotate, 2048, 0, 0, {0, 500, 1300, 2100}},
        {"rotate, reverse", kRotate, 1500, 1, 0, {40, 700, 1022, 1500}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Painted again for each row, since the previous effect left its last picture here.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                target.FillRect(x, y, 1, 1, 90, static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 11));
        // start keeps the untouched screen, work imitates the effect's own work surface and
        // expected is what the target should show. All three begin as the same copy.
        CDirectDrawSurface start, work, expected;
        for (CDirectDrawSurface* s : {&start, &work, &expected})
            ASSERT_EQ(s->Create(w, h, CDirectDrawSurface::kSystemMemory), 0);
        start.Blt(0, 0, w, h, &target, 0, 0, 0);
        work.Blt(0, 0, w, h, &target, 0, 0, 0);
        expected.Blt(0, 0, w, h, &target, 0, 0, 0);
        CTransition* effect = nullptr;
        if (r.kind == kZoom) {
            effect = app->GetZoomEffect();
            ASSERT_EQ(app->GetZoomEffect()->Start(r.duration, r.from, r.to, &target, &newPicture, 1), 1u);
        } else if (r.kind == kZoomR) {
            effect = app->GetZoomREffect();
            ASSERT_EQ(app->GetZoomREffect()->Start(r.duration, r.from, r.to, &target, &newPicture, 1), 1u);
        } else {
            effect = app->GetRotateEffect();
            ASSERT_EQ(app->GetRotateEffect()->Start(r.duration, static_cast<uint32_t>(r.from), &target, &newPicture, 1),
                      1u);
        }
        // Both timings are computed for every row, but the branches below read only the one that
        // belongs to the row's kind.
        const ScaleTiming scale = ComputeScaleTiming(r.duration, r.from, r.to);
        const LevelTiming level = ComputeLevelTiming(r.duration, CRotateEffect::kLevels);
        uint32_t now = 0;
        for (uint32_t at : r.times) {
            SCOPED_TRACE(at);
            nuv::headless::Advance(at - now);
            now = at;
            // Read before the frame, because the frame that ends an effect still draws its final
            // picture and must be modelled.
            const bool wasRunning = Running() != 0;
            Frame();
            // work is not reset between frames, so a shrinking picture leaves the rims of its
            // larger frames behind, as the effect does.
            auto turned = [&](int angle, float zoom) {
                work.RotateZoomBlt(0, 0, w / 2, h / 2, &newPicture, angle, zoom);
                expected.Blt(0, 0, w, h, &work, 0, 0, 0);
            };
            // Once the effect has ended, expected stays as it is: the target must keep the last
            // frame.
            if (!wasRunning) {
            } else if (r.kind == kZoom) {
                if (at / scale.msPerStep != 0) turned(0, ScaleAt(scale, at));
            } else if (r.kind == kZoomR) {
                // Step 0 puts the picture straight on the screen and leaves work alone, so later
                // frames still lie over the old screen.
                if (at / scale.msPerStep == 0) {
                    expected.Blt(0, 0, w, h, &newPicture, 0, 0, 0);
                } else {
                    const float s = ScaleAt(scale, at);
                    // The end scale is drawn unturned whatever its angle would be: 1900 gives 876,
                    // but the last frame uses 0.
                    turned(s == r.to ? 0 : CZoomREffect::AngleOf(s), s);
                }
            } else if (at / level.msPerStep == 0) {
                expected.Blt(0, 0, w, h, &newPicture, 0, 0, 0);
            } else {
                const uint32_t l = LevelAt(level, at, CRotateEffect::kLevels);
                turned(app->GetRotateEffect()->AngleAt(l), 1024.0f);
                // The last level, 1023, is still one step short of a full turn, so the plain
                // picture is copied over it.
                if (l == CRotateEffect::kLevels - 1) expected.Blt(0, 0, w, h, &newPicture, 0, 0, 0);
            }
            EXPECT_TRUE(scenetest::SamePixels(target, expected));
            EXPECT_FALSE(scenetest::SamePixels(target, start)) << "each frame shows the effect";
        }
        EXPECT_EQ(Running(), 0u) << "the last time is past the end";
        EXPECT_EQ(app->GetTaskList()->Contains(effect), 0u);
        nuv::headless::Advance(5000);
        Frame();
    }
}

// With equal ends there is nothing to step through, so Start returns 0. The caller passes that on
// to LinkStarter, and the starter is not stopped.
TEST_F(ZoomTest, EqualEndsAreRefusedAndTheStarterGoesOn) {
    app->SetEffectRunning(1);
    CZoomEffect* zoom = app->GetZoomEffect();
    uint32_t started = zoom->Start(500, 300, 300, &target, &newPicture, 1);
    LinkStarter(zoom, started);
    EXPECT_EQ(started, 0u);
    // Raised again so that the 0 checked below is the second Start's doing and not left over from
    // the first.
    app->SetEffectRunning(1);
    CZoomREffect* zoomR = app->GetZoomREffect();
    EXPECT_EQ(zoomR->Start(500, 7, 7, &target, &newPicture, 1), 0u);
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(starter.IsStopped(), 0);
    // A refused Start may leave neither a task nor a click receiver behind.
    EXPECT_EQ(app->GetTaskList()->Contains(zoom), 0u);
    EXPECT_EQ(app->GetTaskList()->Contains(zoomR), 0u);
    EXPECT_EQ(app->GetWindow()->GetReceiverList()->GetCount(), 0u);
}

}  // namespace
