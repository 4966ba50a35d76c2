/*
 * Plays the screen shake on a virtual clock and measures the black strips that the displaced
 * picture leaves along the edges of a 64 x 48 target. The fixture counts black pixels inward from
 * an edge, and the tests compare the counts with the amplitude of the step just drawn. A frame
 * draws the current step first and moves on to the next one afterwards if that is due, so after a
 * frame the picture may belong to the step before the one GetStep reports.
 */
#include <gtest/gtest.h>

#include "platform/Random.h"
#include "screens/effects/ShakeEffect.h"
#include "tests/game/effects/EffectFixture.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;

constexpr int kW = 64, kH = 48;

class ShakeTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        Make(kW, kH);
    }
    // Black pixels from the left and from the right along row `y`, from the top and from the
    // bottom along column `x`.
    int Left(int y = kH / 2) { int n = 0; while (n < kW && At(n, y) == 0) ++n; return n; }
    int Right(int y = kH / 2) { int n = 0; while (n < kW && At(kW - 1 - n, y) == 0) ++n; return n; }
    int Top(int x = kW / 2) { int n = 0; while (n < kH && At(x, n) == 0) ++n; return n; }
    int Bottom(int x = kW / 2) { int n = 0; while (n < kH && At(x, kH - 1 - n) == 0) ++n; return n; }
};

TEST_F(ShakeTest, AmplitudesShrinkInPairs) {
    const int32_t want[] = {20, 20, 15, 15, 10, 10, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0};
    for (int32_t step = 0; step < 18; ++step) EXPECT_EQ(CShakeEffect::ShakeAmplitude(step), want[step]) << step;
    // A step below the table gives no displacement instead of reading in front of it.
    EXPECT_EQ(CShakeEffect::ShakeAmplitude(-1), 0);
}

TEST_F(ShakeTest, EachStepShows45MsWithItsBlackStripAndRepeatsZeroShakesOnce) {
    for (uint32_t mode : {CShakeEffect::kHorizontal, CShakeEffect::kVertical}) {
        SCOPED_TRACE(mode);
        CShakeEffect* shake = app->GetShakeEffect();
        // A repeat count of 0 still plays the shake once, which the check of Running after the
        // last step relies on.
        ASSERT_EQ(shake->Start(mode, 0, &target, &newPicture, 1), 1u);
        auto check = [&](int32_t step) {
            const int a = CShakeEffect::ShakeAmplitude(step);
            // Even steps leave the strip at the left or top, odd ones at the opposite edge. Step 2
            // has amplitude 15 on the left, step 3 the same 15 on the right.
            const bool even = step % 2 == 0;
            if (mode == CShakeEffect::kHorizontal) {
                EXPECT_EQ(Left(), even ? a : 0) << step;
                EXPECT_EQ(Right(), even ? 0 : a) << step;
                // Measured down column 32, which a side strip of at most 20 pixels never reaches,
                // so black here could only come from a vertical shift.
                EXPECT_EQ(Top(), 0) << step;
            } else {
                EXPECT_EQ(Top(), even ? a : 0) << step;
                EXPECT_EQ(Bottom(), even ? 0 : a) << step;
                EXPECT_EQ(Left(), 0) << step;
            }
        };
        // The first step is due at once: step 0 shows for one frame only.
        Frame();
        check(0);
        EXPECT_EQ(shake->GetStep(), 1);
        for (int32_t step = 1; step <= CShakeEffect::kLastStep; ++step) {
            nuv::headless::Advance(44);
            Frame();
            check(step);
            EXPECT_EQ(shake->GetStep(), step) << "not due before 45 ms";
            nuv::headless::Advance(1);
            Frame();
            check(step);
            if (step < CShakeEffect::kLastStep) {
                EXPECT_EQ(shake->GetStep(), step + 1);
            }
        }
        EXPECT_EQ(Running(), 0u) << "the repeat's end, and the only one";
        EXPECT_TRUE(All(kBlue)) << "the last frame is the undisplaced picture";
    }
}

TEST_F(ShakeTest, ALaterRepeatStartsAgainFromTheFirstStep) {
    CShakeEffect* shake = app->GetShakeEffect();
    shake->Start(CShakeEffect::kHorizontal, 2, &target, &newPicture, 1);
    Frame();
    for (int i = 0; i < CShakeEffect::kLastStep; ++i) {
        nuv::headless::Advance(45);
        Frame();
    }
    EXPECT_EQ(shake->GetStep(), 0);
    EXPECT_EQ(shake->GetRepeatsLeft(), 1);
    EXPECT_EQ(Running(), 1u);
    nuv::headless::Advance(45);
    Frame();
    EXPECT_EQ(Left(), 20) << "step 0 shows a whole 45 ms this time";
}

TEST_F(ShakeTest, BothWaysMovesDownOrUpAndToARandomSide) {
    // The fixed seed makes the sides drawn below the same in each run, so the final check that
    // both occurred cannot fail by chance.
    nuv::SRand(1);
    bool leftSeen = false, rightSeen = false;
    for (int i = 0; i < 8; ++i) {
        CShakeEffect* shake = app->GetShakeEffect();
        shake->Start(CShakeEffect::kBoth, 1, &target, &newPicture, 1);
        Frame();  // step 0: a = 20 down, and 20 to one side
        EXPECT_EQ(Top(kW / 2), 20);
        EXPECT_EQ(Bottom(kW / 2), 0);
        // The bottom row is clear of the strip at the top, so black pixels here come from the
        // sideways shift alone.
        const int left = Left(kH - 1), right = Right(kH - 1);
        EXPECT_TRUE((left == 20 && right == 0) || (left == 0 && right == 20)) << left << " " << right;
        leftSeen |= left == 20;
        rightSeen |= right == 20;
    }
    EXPECT_TRUE(leftSeen && rightSeen);
}

}  // namespace
