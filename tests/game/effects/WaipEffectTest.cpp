#include <gtest/gtest.h>

#include <algorithm>

#include "screens/effects/WaipEffect.h"
#include "tests/game/effects/EffectFixture.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;
using effecttest::kRed;

// 40 rows: bands at 0, 16 and 32 (the last clipped to 8 rows), (40 + 256) / 16 = 18 fronts.
class WaipTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        Make(4, 40);
    }
    // Lines of band k already showing the new picture, counted from the band's leading edge.
    int NewLines(int k, bool vertical) {
        int n = 0;
        const int size = vertical ? 40 : 4;
        for (int i = k * 16; i < std::min(size, k * 16 + 16); ++i)
            if ((vertical ? At(0, i) : At(i, 0)) == kBlue) ++n;
        return n;
    }
};

TEST_F(WaipTest, FrontsFillEachBandLineByLineAndClipTheLastBand) {
    // Duration 18 gives one front per ms; each row jumps straight from the start to its front,
    // so the fronts in between are drawn in the same frame. Front f shows 1 line of band f, 2 of
    // band f - 1, ... and completes band f - 15.
    struct Row {
        uint32_t front;
        int band0, band1, band2;
    } rows[] = {{1, 2, 1, 0}, {5, 6, 5, 4}, {9, 10, 9, 8}, {15, 16, 15, 8}, {17, 16, 16, 8}};
    for (const Row& r : rows) {
        CWaipEffect* waip = app->GetWaipEffect();
        target.FillRect(0, 0, 4, 40, 0, 0, 0);
        waip->Start(18, 1, 1, &target, &oldPicture, &newPicture, 1);
        Frame();
        EXPECT_TRUE(All(kRed)) << "front " << r.front;
        nuv::headless::Advance(r.front);
        Frame();
        EXPECT_EQ(NewLines(0, true), r.band0) << "front " << r.front;
        EXPECT_EQ(NewLines(1, true), r.band1) << "front " << r.front;
        EXPECT_EQ(NewLines(2, true), r.band2) << "front " << r.front;
        nuv::headless::Advance(1000);
        Frame();
        EXPECT_EQ(Running(), 0u);
    }
}

TEST_F(WaipTest, TheClippedLastBandCompletesAndTheEndShowsTheNewPicture) {
    CWaipEffect* waip = app->GetWaipEffect();
    waip->Start(18, 1, 1, &target, &oldPicture, &newPicture, 1);
    Frame();
    nuv::headless::Advance(9);
    Frame();
    EXPECT_EQ(NewLines(2, true), 8) << "band 2 holds 8 rows and fills at front 2 + 7";
    EXPECT_EQ(NewLines(1, true), 9);
    nuv::headless::Advance(8);  // front 17
    Frame();
    EXPECT_EQ(Running(), 1u);
    nuv::headless::Advance(1);  // front 18, the last
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(kBlue));
}

TEST_F(WaipTest, Over600RowsThereAre53Fronts) {
    Make(4, 600);
    app->GetWaipEffect()->Start(53, 1, 1, &target, &oldPicture, &newPicture, 1);
    Frame();
    nuv::headless::Advance(52);
    Frame();
    EXPECT_EQ(Running(), 1u);
    nuv::headless::Advance(1);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(kBlue));
}

TEST_F(WaipTest, HorizontalBandsAreColumnsMovingRight) {
    Make(40, 4);
    app->GetWaipEffect()->Start(18, 0, 1, &target, &oldPicture, &newPicture, 1);
    Frame();
    nuv::headless::Advance(3);
    Frame();
    // Front 3: 4 columns of band 0, 3 of band 1, 2 of band 2, each from its left edge.
    for (int x = 0; x < 40; ++x) EXPECT_EQ(At(x, 3), x % 16 < 4 - x / 16 ? kBlue : kRed) << x;
}

TEST_F(WaipTest, BlindFadesBandsInFromTheOldPicture) {
    CWaipEffect* waip = app->GetWaipEffect();
    waip->Start(18, 1, 0, &target, &oldPicture, &newPicture, 1);
    Frame();
    nuv::headless::Advance(17);  // front 17: band 2 at alpha 15 + 16 x 15, band 1 at 255 long ago
    Frame();
    EXPECT_EQ(At(0, 0), kBlue);
    const uint32_t band2 = At(0, 32);
    EXPECT_GT(band2 & 0xFF, band2 >> 16);
    nuv::headless::Advance(1);
    Frame();
    EXPECT_TRUE(All(kBlue));
}

TEST_F(WaipTest, BlindShorterThanItsBandsStillAdvancesAndCompletes) {
    // 5 ms over 18 fronts: 3 fronts per ms, done after 6 ms.
    app->GetWaipEffect()->Start(5, 1, 0, &target, &oldPicture, &newPicture, 1);
    Frame();
    nuv::headless::Advance(1);
    Frame();
    const uint32_t first = At(0, 0);
    EXPECT_NE(first, kRed);
    EXPECT_NE(first, kBlue);
    nuv::headless::Advance(4);
    Frame();
    EXPECT_EQ(Running(), 1u);
    nuv::headless::Advance(1);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(kBlue));
}

TEST_F(WaipTest, AClickSkipsToTheNewPicture) {
    CWaipEffect* waip = app->GetWaipEffect();
    waip->Start(18, 1, 1, &target, &oldPicture, &newPicture, 1);
    LinkStarter(waip, 1);
    Send(WM_KEYUP, VK_RETURN);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_TRUE(All(kBlue));
    EXPECT_EQ(starter.IsResume(), 1);
}

}  // namespace
