// The mask transitions' weight maps, refusals and end pictures on small one-colour pictures.
#include <gtest/gtest.h>

#include <memory>

#include "engine/image/Mmx.h"
#include "screens/effects/AlphaCEffect.h"
#include "screens/effects/ImageBlindEffect.h"
#include "screens/effects/ImageCross2Effect.h"
#include "screens/effects/ImageCrossEffect.h"
#include "tests/game/effects/EffectFixture.h"
#include "tests/game/effects/MaskPictures.h"
#include "tests/game/support/ScriptArchive.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;
using effecttest::kRed;
using masktest::GreyBmp;

// Puts four grey masks into the application's Pict archive, where the effects find them by name,
// and keeps the base fixture's 16 x 8 surfaces unless a test makes larger ones.
class MaskTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        pict.OpenInto(app->GetPictArchive());
    }
    void TearDown() override {
        // The MMX switch and the detection result are not part of the application object, so they
        // would last into the next test. The switch is cleared first, then the detection runs
        // again.
        SetMmxDisabledForTest(0);
        TestProcessorForMmx();
        EffectTest::TearDown();
    }
    static uint8_t Byte(const CAlphaPlane& plane, int x, int y) { return plane.GetRow(y)[x]; }

    // 16 x 8 pictures: a flat 200, a left-to-right ramp, and an 8 x 8 flat 100.
    ScriptArchive pict{{{"flat.bmp", GreyBmp(16, 8, [](int, int) { return uint8_t{200}; })},
                        {"ramp.bmp", GreyBmp(16, 8, [](int x, int) { return static_cast<uint8_t>(x * 17); })},
                        {"small.bmp", GreyBmp(8, 8, [](int, int) { return uint8_t{100}; })},
                        {"wide.bmp", GreyBmp(800, 600, [](int x, int y) { return static_cast<uint8_t>((x + y) % 251); })}}};
};

TEST_F(MaskTest, ImageBlindSoftStartsAt236AndIsFullAt255) {
    CImageBlindEffect* blind = app->GetImageBlindEffect();
    // The mask byte is 200 everywhere, so the level sets the sum. Level 36 gives 236 and a weight
    // of (236 * 11 + 10) % 256 = 46; each further step adds 11, up to 255 at sum 255. Level 56
    // makes the sum 256, which must stay full and not wrap. With soft 0 there is no band: sum 254
    // gives 0 and 255 gives 255.
    struct Row {
        uint32_t soft, level;
        uint8_t want;
    } rows[] = {{1, 35, 0}, {1, 36, 46}, {1, 37, 57}, {1, 54, 244}, {1, 55, 255}, {1, 56, 255},
                {0, 54, 0},  {0, 55, 255}};
    for (const Row& r : rows) {
        // A new Start for each row, because RaiseMap never lowers a weight: the 255 left by level
        // 56 would otherwise hide the 0 expected at level 54.
        ASSERT_EQ(blind->Start(1000, "flat.bmp", &target, &oldPicture, &newPicture, 1, r.soft), 1u);
        blind->RaiseMap(r.level);
        EXPECT_EQ(Byte(blind->GetMap(), 3, 3), r.want) << "soft " << r.soft << " level " << r.level;
    }
}

TEST_F(MaskTest, ImageBlindKeepsItsMapAndCountsOutsideASmallerMaskAs0) {
    CImageBlindEffect* blind = app->GetImageBlindEffect();
    blind->Start(1000, "small.bmp", &target, &oldPicture, &newPicture, 1, 1);
    blind->RaiseMap(140);  // 100 + 140 = 240: inside the band
    EXPECT_EQ(Byte(blind->GetMap(), 2, 2), (240 * 11 + 10) % 256);
    EXPECT_EQ(Byte(blind->GetMap(), 12, 2), 0) << "0 + 140 is below the band";
    // At level 0 the sum is only 100, below the band, yet the weight stays at the 90 it got from
    // (2640 + 10) % 256.
    blind->RaiseMap(0);
    EXPECT_EQ(Byte(blind->GetMap(), 2, 2), (240 * 11 + 10) % 256) << "a pixel never turns back";
    // A pixel outside the 8 x 8 mask counts as 0, so it becomes full only when the level alone
    // reaches 255.
    blind->RaiseMap(255);
    EXPECT_EQ(Byte(blind->GetMap(), 12, 2), 255);
}

TEST_F(MaskTest, ImageCrossWeightsOnTheTableAndTheMmxRules) {
    // Levels up to 255 scale the mask byte, and those from 256 raise it towards full: a byte of 0
    // at level 384 gets 384 - 256 = 128. The MMX rows divide by 256 and drop the fraction, so 85 *
    // 255 / 256 gives 84. At level 511 a byte of 255 has nothing left to add and keeps 255.
    struct Row {
        int noMmx;
        uint32_t level;
        int x;          // ramp value x * 17
        uint8_t want;
    } rows[] = {
        {1, 255, 5, 85},   {1, 255, 15, 255}, {1, 511, 0, 255},  {1, 511, 7, 255}, {1, 128, 15, 128},
        {1, 384, 0, 128},  {0, 255, 5, 84},   {0, 255, 15, 254}, {0, 511, 0, 254}, {0, 511, 7, 254},
        {0, 511, 15, 255}, {0, 0, 15, 0},
    };
    for (const Row& r : rows) {
        SetMmxDisabledForTest(r.noMmx);
        TestProcessorForMmx();
        if (!r.noMmx && !IsMmxAvailable()) continue;
        CImageCrossEffect* cross = app->GetImageCrossEffect();
        cross->Start(1000, "ramp.bmp", &target, &oldPicture, &newPicture, 1);
        cross->BuildMap(r.level);
        EXPECT_EQ(Byte(cross->GetMap(), r.x, 0), r.want) << "mmx " << !r.noMmx << " level " << r.level << " x " << r.x;
    }
}

TEST_F(MaskTest, MaskKindsRunTheirTimeAndEndOnTheNewPicture) {
    // ImageCross: 512 levels over 512 ms; ImageBlind: 256 over 256; ImageCross2 over a 16-pixel
    // width travels 6 steps; a missing mask still runs its time.
    struct Row {
        const char* what;
        std::function<uint32_t()> start;
        uint32_t runningMs;
    };
    CImageCrossEffect* cross = app->GetImageCrossEffect();
    CImageBlindEffect* blind = app->GetImageBlindEffect();
    CImageCross2Effect* slide = app->GetImageCross2Effect();
    const Row rows[] = {
        {"ImageCross", [&] { return cross->Start(512, "ramp.bmp", &target, &oldPicture, &newPicture, 1); }, 511},
        {"ImageCross, no mask", [&] { return cross->Start(512, "none.bmp", &target, &oldPicture, &newPicture, 1); },
         511},
        {"ImageBlind", [&] { return blind->Start(256, "ramp.bmp", &target, &oldPicture, &newPicture, 1, 1); }, 255},
        {"ImageCross2", [&] { return slide->Start(6, "ramp.bmp", &target, &oldPicture, &newPicture, 2, 1); }, 6},
    };
    for (const Row& r : rows) {
        target.FillRect(0, 0, kWidth, kHeight, 0, 0, 0);
        ASSERT_EQ(r.start(), 1u) << r.what;
        // RunToEnd advances the clock before its first frame, so the picture at 0 ms has to be
        // drawn here. Level 511 is then reached at 511 ms, one short of the duration, while the
        // slide needs all 6 steps.
        Frame();
        EXPECT_TRUE(All(kRed)) << r.what << ": the old picture first";
        EXPECT_EQ(RunToEnd(2000), r.runningMs) << r.what;
        EXPECT_TRUE(All(kBlue)) << r.what;
    }
}

// 800 x 600 with a mask of that size: the mask lies exactly on the screen at step 100 across
// and 75 down, the passed side is new, the side ahead old.
TEST_F(MaskTest, ImageCross2CoversTheScreenExactlyInTheMiddleOfItsTravel) {
    Make(800, 600);
    CImageCross2Effect* slide = app->GetImageCross2Effect();
    struct Row {
        uint32_t direction;
        // Steps that carry the mask from the screen's edge to full cover, 8 pixels each: 800 / 8 =
        // 100 across and 600 / 8 = 75 down. The whole travel is three times that.
        int32_t cover;
    } rows[] = {{0, 100}, {2, 100}, {1, 75}, {3, 75}};
    CAlphaPlane mask;
    // A second copy of the mask, loaded apart from the effect, to compare with. Its bytes are (x +
    // y) % 251, so a shift by one step of 8 pixels changes every one of them.
    ASSERT_EQ(mask.LoadFromBmp("wide.bmp", app->GetPictArchive()), 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.direction);
        ASSERT_EQ(slide->Start(1000, "wide.bmp", &target, &oldPicture, &newPicture, r.direction, 1), 1u);
        EXPECT_EQ(slide->GetTravel(), 3 * r.cover);
        slide->PlaceMask(r.cover);
        bool same = true;
        // 7 shares no factor with the 8-pixel step, so the samples fall on every offset within a
        // step without reading all 480000 pixels.
        for (int y = 0; y < 600; y += 7)
            for (int x = 0; x < 800; x += 7) same = same && Byte(slide->GetMap(), x, y) == Byte(mask, x, y);
        EXPECT_TRUE(same);
        // Halfway in: the mask's first half lies off screen on the side it came from.
        const int32_t half = r.cover / 2, shift = (r.direction % 2 ? 600 : 800) - 8 * half;
        // For direction 0, half is 50 steps and shift is 800 - 400 = 400, so screen pixel (10,
        // 300) must show mask pixel (410, 300). For direction 1, 75 / 2 gives 37, shift is 600 -
        // 296 = 304, and (400, 10) shows (400, 314). Directions 2 and 3 come from the opposite
        // edges and subtract the shift.
        slide->PlaceMask(half);
        const int nearX = r.direction == 0 ? 10 : r.direction == 2 ? 790 : 400;
        const int nearY = r.direction == 1 ? 10 : r.direction == 3 ? 590 : 300;
        const int farX = r.direction % 2 ? 400 : 800 - nearX, farY = r.direction % 2 ? 600 - nearY : 300;
        EXPECT_EQ(Byte(slide->GetMap(), farX, farY), 0) << "ahead of the mask: old";
        const int maskX = r.direction == 0 ? nearX + shift : r.direction == 2 ? nearX - shift : nearX;
        const int maskY = r.direction == 1 ? nearY + shift : r.direction == 3 ? nearY - shift : nearY;
        EXPECT_EQ(Byte(slide->GetMap(), nearX, nearY), Byte(mask, maskX, maskY));
        slide->PlaceMask(2 * r.cover);
        EXPECT_EQ(Byte(slide->GetMap(), 400, 300), 255) << "the last third: new alone";
        EXPECT_EQ(Byte(slide->GetMap(), 0, 0), 255);
        EXPECT_EQ(Byte(slide->GetMap(), 799, 599), 255);
        // Going back from the last third to 0 must clear the map again; unlike the ImageBlind map,
        // this one follows the position both ways.
        slide->PlaceMask(0);
        EXPECT_EQ(Byte(slide->GetMap(), 400, 300), 0) << "not yet on screen: old";
    }
}

TEST_F(MaskTest, RefusedStartsLeaveTheFlagClearAndTheStarterRunning) {
    struct Row {
        const char* what;
        std::function<uint32_t()> start;
        CTransition* effect;
    };
    const Row rows[] = {
        {"AlphaC from = to",
         [&] {
             return app->GetAlphaCEffect()->Start(500, "flat.bmp", 512.0f, 512.0f, &target, &oldPicture, &newPicture,
                                                  1, 1);
         },
         app->GetAlphaCEffect()},
        {"ImageCross2 direction 4",
         [&] { return app->GetImageCross2Effect()->Start(500, "flat.bmp", &target, &oldPicture, &newPicture, 4, 1); },
         app->GetImageCross2Effect()},
    };
    for (const Row& r : rows) {
        app->SetEffectRunning(1);
        const uint32_t started = r.start();
        LinkStarter(r.effect, started);
        EXPECT_EQ(started, 0u) << r.what;
        EXPECT_EQ(Running(), 0u) << r.what;
        EXPECT_EQ(starter.IsStopped(), 0) << r.what;
        EXPECT_EQ(app->GetTaskList()->Contains(r.effect), 0u) << r.what;
    }
}

// The fault: the mask was loaded before the refusal and never let go, and a plane that holds
// data refuses to be made again, so the next AlphaC drew the old mask.
TEST_F(MaskTest, AlphaCTakesEachStartsOwnMask) {
    CAlphaCEffect* alpha = app->GetAlphaCEffect();
    ASSERT_EQ(alpha->Start(100, "flat.bmp", 0.0f, 1024.0f, &target, &oldPicture, &newPicture, 0, 1), 1u);
    EXPECT_EQ(alpha->GetMask().GetWidth(), 16);
    EXPECT_EQ(alpha->Start(100, "small.bmp", 9.0f, 9.0f, &target, &oldPicture, &newPicture, 0, 1), 0u);
    EXPECT_FALSE(alpha->GetMask().HasData()) << "a refusal lets the earlier mask go";
    ASSERT_EQ(alpha->Start(100, "small.bmp", 0.0f, 1024.0f, &target, &oldPicture, &newPicture, 0, 1), 1u);
    // The width tells the masks apart: 16 for flat.bmp, 8 for small.bmp. The map keeps the
    // screen's width with either.
    EXPECT_EQ(alpha->GetMask().GetWidth(), 8);
    EXPECT_EQ(alpha->GetMap().GetWidth(), kWidth);
}

TEST_F(MaskTest, AlphaCGrowsTheNewPictureInsideTheMaskAndShrinksTheOldOne) {
    // A 16 x 8 flat mask at scale 512 covers the middle 8 x 4 of the screen.
    CAlphaCEffect* alpha = app->GetAlphaCEffect();
    struct Row {
        float from, to;
        uint32_t inside, outside;
    } rows[] = {{0.0f, 1024.0f, kBlue, kRed}, {2048.0f, 0.0f, kRed, kBlue}};
    for (const Row& r : rows) {
        ASSERT_EQ(alpha->Start(1024, "flat.bmp", r.from, r.to, &target, &oldPicture, &newPicture, 0, 1), 1u);
        Frame();
        EXPECT_EQ(At(8, 4), r.outside) << "the first picture first";
        // Growing covers 1024 units in 1024 ms, so 512 ms give scale 512. Shrinking covers 2048
        // units in the same time, 2 a ms, and 2048 - 2 * 768 is 512 as well.
        nuv::headless::Advance(r.from < r.to ? 512 : 768);  // scale 512 either way
        Frame();
        // Weight 200 inside (the MMX rule divides by 256, so weight 0 outside is 254 of 255).
        EXPECT_GT(At(8, 4) & r.inside, r.inside & 0x808080) << r.from;
        EXPECT_GE(At(1, 1) & r.outside, r.outside & 0xFEFEFE) << r.from;
        EXPECT_EQ(At(1, 1) & ~r.outside & 0xFFFFFF, 0u) << r.from;
        nuv::headless::Advance(2000);
        Frame();
        EXPECT_EQ(Running(), 0u);
        EXPECT_TRUE(All(kBlue)) << "the finish shows the new picture";
    }
}

TEST_F(MaskTest, AClickInTheFirstFrameGivesTheNewPicture) {
    struct Row {
        const char* what;
        std::function<uint32_t()> start;
        CTransition* effect;
    };
    const Row rows[] = {
        {"AlphaC",
         [&] {
             return app->GetAlphaCEffect()->Start(5000, "flat.bmp", 0, 4096, &target, &oldPicture, &newPicture, 1, 1);
         },
         app->GetAlphaCEffect()},
        {"ImageCross",
         [&] { return app->GetImageCrossEffect()->Start(5000, "ramp.bmp", &target, &oldPicture, &newPicture, 1); },
         app->GetImageCrossEffect()},
        {"ImageBlind",
         [&] { return app->GetImageBlindEffect()->Start(5000, "ramp.bmp", &target, &oldPicture, &newPicture, 1, 0); },
         app->GetImageBlindEffect()},
        {"ImageCross2",
         [&] {
             return app->GetImageCross2Effect()->Start(5000, "ramp.bmp", &target, &oldPicture, &newPicture, 1, 1);
         },
         app->GetImageCross2Effect()},
    };
    for (const Row& r : rows) {
        target.FillRect(0, 0, kWidth, kHeight, 0, 0, 0);
        ASSERT_EQ(r.start(), 1u) << r.what;
        // LinkStarter turns click skipping on, so it has to come before the click. No frame has
        // run at this point, so the target is still black and the blue must come from the ending
        // frame.
        LinkStarter(r.effect, 1);
        Send(WM_LBUTTONUP);
        Frame();
        EXPECT_EQ(Running(), 0u) << r.what;
        EXPECT_EQ(starter.IsResume(), 1) << r.what;
        EXPECT_TRUE(All(kBlue)) << r.what;
        // One starter serves all the rows; a resume mark left over would let the next row's check
        // pass by itself.
        starter.Reset();
    }
}

}  // namespace
