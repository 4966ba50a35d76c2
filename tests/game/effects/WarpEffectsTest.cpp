// The row wave, the ripple and the whirl: one picture through the renderers of every pixel size,
// and the timing of each effect.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "screens/effects/PixelPass.h"
#include "screens/effects/RasterEffect.h"
#include "screens/effects/WaterEffect.h"
#include "screens/effects/WhirlEffect.h"
#include "tests/game/effects/EffectFixture.h"

namespace {

using effecttest::EffectTest;
using effecttest::kBlue;
using effecttest::kRed;

constexpr int kW = kWarpWidth, kH = kWarpHeight;

// Screen-size pixels in one layout, rows a little longer than the pixels, exactly as long as
// the picture (so a read above or below it is seen by the address checker).
struct Screen {
    // The pitch exceeds the pixel bytes by 4, so a renderer that takes one for the other drifts
    // from row to row. The memory ends with the last row.
    Screen(uint32_t f) : format(f), bytes(PixelBytes(f)), pitch(kW * bytes + 4), memory(size_t(pitch) * kH) {}
    PixelView View() { return {memory.data(), pitch, kW, kH, format}; }
    uint8_t* At(int x, int y) { return memory.data() + size_t(y) * pitch + size_t(x) * bytes; }
    // The 565 value of a pixel: exact for pictures made from 565 values.
    uint16_t As565(int x, int y) {
        // Shifting each channel down undoes the shift in Set565 exactly: a red of 31 is stored as
        // 248 and reads back as 31, a green of 63 as 252 and back as 63.
        const uint8_t* p = At(x, y);
        if (bytes == 2) return static_cast<uint16_t>(p[0] | p[1] << 8);
        return static_cast<uint16_t>((p[2] >> 3) << 11 | (p[1] >> 2) << 5 | p[0] >> 3);
    }
    void Set565(int x, int y, uint16_t v) {
        uint8_t* p = At(x, y);
        if (bytes == 2) {
            std::memcpy(p, &v, 2);
            return;
        }
        p[0] = static_cast<uint8_t>((v & 31) << 3);
        p[1] = static_cast<uint8_t>((v >> 5 & 63) << 2);
        p[2] = static_cast<uint8_t>((v >> 11) << 3);
        // As565 does not look at the fourth byte, so its value has no effect on the comparison.
        if (bytes == 4) p[3] = 0x5A;
    }
    // Members are initialised in the order declared here: bytes needs format, pitch needs bytes
    // and memory needs pitch. Reordering them would size the buffer from values not yet set.
    uint32_t format;
    int bytes, pitch;
    std::vector<uint8_t> memory;
};

using Render = void (*)(const PixelView&, const PixelView&, int bytes);

// Makes the fixture's pictures the size of the warp tables, and adds a check that renderers for
// different pixel sizes move the same picture alike.
class WarpTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        Make(kW, kH);
    }
    // `render` over one random 565 picture in each layout; every result read back as 565.
    void ExpectOnePicture(const char* what, const std::function<void(const PixelView&, const PixelView&)>& render) {
        SCOPED_TRACE(what);
        // A fixed seed gives the same picture in each run, so a mismatch can be reproduced.
        std::mt19937 rng(7);
        std::vector<uint16_t> picture(size_t(kW) * kH);
        for (uint16_t& v : picture) v = static_cast<uint16_t>(rng());
        std::vector<uint16_t> first;
        // The first layout, 565, supplies the reference result and the later ones are compared
        // with it. Format 0 stands for a system memory surface as it is created.
        for (uint32_t format : {565u, 888u, 8888u, 0u}) {
            SCOPED_TRACE(format);
            std::vector<uint16_t> result(picture.size());
            if (format == 0) {
                // The DIB form through its own rows.
                CDirectDrawSurface src, dst;
                ASSERT_EQ(src.Create(kW, kH, CDirectDrawSurface::kSystemMemory), 0);
                ASSERT_EQ(dst.Create(kW, kH, CDirectDrawSurface::kSystemMemory), 0);
                ASSERT_EQ(src.GetPixelFormat(), 0u);
                // The surface reports format 0 but is described to the renderer as 888, three
                // bytes a pixel. Rows are reached through Row and the surface's own pitch, so the
                // test does not depend on how they lie in memory.
                const PixelView s{src.Lock(), src.GetPitch(), kW, kH, 888};
                const PixelView d{dst.Lock(), dst.GetPitch(), kW, kH, 888};
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const uint16_t v = picture[size_t(y) * kW + x];
                        uint8_t* p = s.Row(y) + x * 3;
                        p[0] = static_cast<uint8_t>((v & 31) << 3);
                        p[1] = static_cast<uint8_t>((v >> 5 & 63) << 2);
                        p[2] = static_cast<uint8_t>((v >> 11) << 3);
                    }
                render(d, s);
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const uint8_t* p = d.Row(y) + x * 3;
                        result[size_t(y) * kW + x] = static_cast<uint16_t>((p[2] >> 3) << 11 | (p[1] >> 2) << 5 | p[0] >> 3);
                    }
            } else {
                Screen src(format), dst(format);
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) src.Set565(x, y, picture[size_t(y) * kW + x]);
                render(dst.View(), src.View());
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) result[size_t(y) * kW + x] = dst.As565(x, y);
            }
            if (first.empty())
                first = result;
            else
                EXPECT_TRUE(result == first);
        }
        // Renderers that merely copied the picture would agree with each other too, so the result
        // must also differ from the source.
        EXPECT_FALSE(first == picture) << "the picture moved";
    }
};

template <class F2, class F3, class F4>
std::function<void(const PixelView&, const PixelView&)> BySize(F2 f2, F3 f3, F4 f4) {
    // The three callables are copied into the returned function, but the lambdas passed in below
    // hold references to locals of the test. It must therefore be called while those are alive, as
    // ExpectOnePicture does.
    return [=](const PixelView& d, const PixelView& s) {
        const int bytes = PixelBytes(d.format);
        if (bytes == 2) f2(d, s);
        else if (bytes == 3) f3(d, s);
        else f4(d, s);
    };
}

TEST_F(WarpTest, OnePictureThroughTheRendererOfEveryPixelSize) {
    CRasterEffect* raster = app->GetRasterEffect();
    // A full wave and a weaker one, so that the layouts are compared for more than one set of row
    // offsets.
    for (uint32_t amplitude : {255u, 97u}) {
        const int16_t* wave = raster->Wave(amplitude);
        ExpectOnePicture("row shift",
                         BySize([&](auto& d, auto& s) { CRasterEffect::ShiftRows16(d, s, wave, 37); },
                                [&](auto& d, auto& s) { CRasterEffect::ShiftRows24(d, s, wave, 37); },
                                [&](auto& d, auto& s) { CRasterEffect::ShiftRows32(d, s, wave, 37); }));
    }
    CWaterEffect* water = app->GetWaterEffect();
    // Elapsed 777: the ring phase is -77, which a plain remainder would send before the table.
    const CWaterEffect::Ripple ripple = water->RippleAt(777, 254);
    ExpectOnePicture("ripple", BySize([&](auto& d, auto& s) { CWaterEffect::Ripple16(d, s, ripple); },
                                      [&](auto& d, auto& s) { CWaterEffect::Ripple24(d, s, ripple); },
                                      [&](auto& d, auto& s) { CWaterEffect::Ripple32(d, s, ripple); }));
    CWhirlEffect* whirl = app->GetWhirlEffect();
    // One value from the middle of the run and the one at which the whirl ends.
    for (uint32_t p : {300u, 1020u}) {
        // The twist reaches past every edge; each size wraps the rows alike and reads none
        // outside the picture.
        const CWhirlEffect::Twist twist = whirl->TwistAt(p);
        ExpectOnePicture("whirl", BySize([&](auto& d, auto& s) { CWhirlEffect::Whirl16(d, s, twist); },
                                         [&](auto& d, auto& s) { CWhirlEffect::Whirl24(d, s, twist); },
                                         [&](auto& d, auto& s) { CWhirlEffect::Whirl32(d, s, twist); }));
    }
}

TEST_F(WarpTest, TheRowShiftRotatesEachRowWithWrapAround) {
    // The remaining entries stay 0, so only the first two rows would move.
    std::vector<int16_t> offsets(256, 0);
    offsets[0] = 3;    // row 0 right by 3
    offsets[1] = -2;   // row 1 left by 2
    Screen src(8888), dst(8888);
    // Each pixel holds its own column number, so a shifted row tells directly where its pixels
    // came from.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < kW; ++x) std::memcpy(src.At(x, y), &x, 4);
    const PixelView s = src.View(), d = dst.View();
    // The views are cut to a height of 2, the only rows that were filled and are read back.
    CRasterEffect::ShiftRows32({d.bits, d.pitch, kW, 2, 8888}, {s.bits, s.pitch, kW, 2, 8888}, offsets.data(), 0);
    auto at = [&](int x, int y) { int v; std::memcpy(&v, dst.At(x, y), 4); return v; };
    EXPECT_EQ(at(0, 0), kW - 3) << "the last pixels come first";
    EXPECT_EQ(at(3, 0), 0);
    EXPECT_EQ(at(0, 1), 2);
    // Two pixels further right than the last column wraps round to column 1.
    EXPECT_EQ(at(kW - 1, 1), 1);
}

TEST_F(WarpTest, TheWhirlAtP0LeavesThePictureUntwistedInsideTheWrappedEdges) {
    Screen src(565), dst(565);
    std::mt19937 rng(3);
    // Random bytes make neighbouring pixels differ, so a shift by even one column would show up in
    // the comparison.
    for (uint8_t& b : src.memory) b = static_cast<uint8_t>(rng());
    CWhirlEffect::Whirl16(dst.View(), src.View(), app->GetWhirlEffect()->TwistAt(0));
    // Leaves out two pixels along each edge, where the sampling may wrap to the other side. The
    // comparison covers kW - 4 pixels of 2 bytes.
    for (int y = 2; y < kH - 2; ++y)
        ASSERT_EQ(std::memcmp(dst.At(2, y), src.At(2, y), size_t(kW - 4) * 2), 0) << y;
    // Column 0 lies below 1 and wraps to column 798.
    EXPECT_EQ(dst.As565(0, 300), src.As565(798, 300));
}

TEST_F(WarpTest, RasterRunsThreeStagesOf255MsAndShowsTheOldPictureAtEachStart) {
    CRasterEffect* raster = app->GetRasterEffect();
    // 900 ms: stages of 300 ms, 1 ms a step, 1 step a ms; each reaches 255 after 255 ms.
    ASSERT_EQ(raster->Start(900, &target, &oldPicture, &newPicture, 2, 1), 1u);
    for (uint32_t stage = 0; stage < 3; ++stage) {
        SCOPED_TRACE(stage);
        // The clock has not moved since the last frame of the previous stage, so this one shows
        // the new stage at its very start.
        Frame();
        EXPECT_TRUE(All(kRed)) << "s = 0 shows the old picture";
        nuv::headless::Advance(254);
        Frame();
        EXPECT_EQ(raster->GetStage(), stage);
        // The wave grows in the first stage, stays at full height in the second and dies down in
        // the third: after 254 ms that is 254, 255 and 255 - 254 = 1.
        EXPECT_EQ(raster->GetAmplitude(), stage == 0 ? 254u : stage == 1 ? 255u : 1u);
        nuv::headless::Advance(1);
        Frame();
        EXPECT_EQ(Running(), stage < 2 ? 1u : 0u);
    }
    EXPECT_TRUE(All(kBlue));
}

TEST_F(WarpTest, WaterSwellsAndFadesAsATransitionAndHoldsAsAnEffect) {
    CWaterEffect* water = app->GetWaterEffect();
    // 512 ms: 2 ms a step.
    ASSERT_EQ(water->StartTransition(512, &target, &oldPicture, &newPicture, 3, 1), 1u);
    // Strength goes up by 2 a level to the middle and then down again. At 254 ms level 127 gives
    // 254; at 256 ms level 128 gives (255 - 128) x 2 = 254; at 400 ms level 200 gives 110.
    struct Row {
        uint32_t at, strength;
    } rows[] = {{200, 200}, {254, 254}, {256, 254}, {400, 110}, {508, 2}};
    uint32_t now = 0;
    for (const Row& r : rows) {
        // The rows hold times since the start, so the clock moves by the difference only.
        nuv::headless::Advance(r.at - now);
        now = r.at;
        Frame();
        EXPECT_EQ(water->GetStrength(), r.strength) << r.at;
    }
    // 510 ms is level 255, the last, 2 ms before the requested duration.
    nuv::headless::Advance(2);
    Frame();
    EXPECT_EQ(Running(), 0u);
    EXPECT_EQ(water->GetStrength(), 0u) << "the last frame is the new picture, unrippled";

    // Strengths outside 0 to 255 are clamped to the nearer end, so 999 becomes 255 and -5 becomes
    // 0.
    for (int32_t strength : {999, -5}) {
        water->StartEffect(300, strength, &target, &newPicture, 1);
        EXPECT_EQ(water->GetStrength(), strength < 0 ? 0u : 255u) << "a row of the 256-row table";
        nuv::headless::Advance(300);
        Frame();
        EXPECT_EQ(Running(), 1u) << "until more than the duration has passed";
        nuv::headless::Advance(1);
        Frame();
        EXPECT_EQ(Running(), 0u);
    }
}

TEST_F(WarpTest, TheWhirlEndsAtP1020) {
    CWhirlEffect* whirl = app->GetWhirlEffect();
    ASSERT_EQ(whirl->Start(1024, &target, &oldPicture, &newPicture, 1), 1u);
    Frame();
    EXPECT_EQ(whirl->GetP(), 0u);
    // With a duration of 1024, p goes up by one each millisecond, so the whirl ends 4 ms before
    // the requested time.
    nuv::headless::Advance(1019);
    Frame();
    EXPECT_EQ(whirl->GetP(), 1019u);
    EXPECT_EQ(Running(), 1u);
    nuv::headless::Advance(1);
    Frame();
    EXPECT_EQ(whirl->GetP(), 1020u);
    EXPECT_EQ(Running(), 0u);
}

// A pixel pass that fails the test as soon as it is run for any pixel size, naming the size.
struct Never {
    template <int N>
    void Run(const PixelView&, const PixelView&) const {
        ADD_FAILURE() << N;
    }
};

TEST_F(WarpTest, AnUnexpectedPixelFormatLeavesTheFrameUndrawnWhileTheTimingRuns) {
    CDirectDrawSurface odd;
    ASSERT_EQ(odd.Create(kW, kH, CDirectDrawSurface::kSystemMemory), 0);
    odd.FillRect(0, 0, kW, kH, 0, 255, 0);
    // A byte copy of the whole surface, so that a single stray write is noticed later.
    const std::vector<uint8_t> before(odd.GetBits(), odd.GetBits() + odd.GetImageSize());
    // Only the reported format changes, the pixel memory stays as it was. No renderer matches
    // 1234, so the pass has to return false.
    odd.SetPixelFormat(1234);
    EXPECT_FALSE(RunPixelPass(&odd, &newPicture, Never{}));
    odd.SetPixelFormat(0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), odd.GetBits()));

    odd.SetPixelFormat(1234);
    CWaterEffect* water = app->GetWaterEffect();
    water->StartEffect(100, 50, &odd, &newPicture, 1);
    // The effect runs until more than its 100 ms have passed. It must end on time even though no
    // frame of it could be drawn, or whoever waits for it would hang.
    nuv::headless::Advance(101);
    Frame();
    EXPECT_EQ(Running(), 0u);
    odd.SetPixelFormat(0);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), odd.GetBits()));
}

}  // namespace
