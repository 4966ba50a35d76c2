#include "game/text/GlyphLooks.h"

#include <vector>

#include <gtest/gtest.h>

#include "game/text/FontDraw.h"
#include "tests/support/Headless.h"

namespace {

// A canvas with ink placed by hand instead of a font, a 16x8 target and its alpha plane.
template <class P>
struct Rig {
    std::vector<uint8_t> canvas = std::vector<uint8_t>(GlyphJob::kCanvasStride * GlyphJob::kCanvasHeight);
    std::vector<uint8_t> work = std::vector<uint8_t>(640 * 480 * P::kBytes);
    std::vector<uint8_t> pixels = std::vector<uint8_t>(16 * 8 * P::kBytes);
    std::vector<uint8_t> alpha = std::vector<uint8_t>(16 * 8);
    GlyphTarget Target() { return {pixels.data(), 16 * P::kBytes, alpha.data(), 16, 8}; }
    GlyphJob Job(int x, int y) {
        GlyphJob j;
        j.canvas = canvas.data();
        j.work = work.data();
        j.workPitch = 640 * P::kBytes;
        j.x = x;
        j.y = y;
        j.cw = 2;
        j.ch = 4;
        j.colour = {200, 100, 50};
        return j;
    }
    void Ink(int x, int y) { canvas[y * GlyphJob::kCanvasStride + x * 3] = 1; }
    uint32_t Pixel(int x, int y) { return P::Load(&pixels[(y * 16 + x) * P::kBytes]); }
};

template <class P>
void CheckAaAlphas(bool dib) {
    // One ink point at the sample of block pixel (1, 1): count 1 there (C), and counts from the
    // neighbours' sums at the block pixels whose samples are two canvas pixels away are 0.
    Rig<P> rig;
    for (int y = 10; y <= 11; ++y)
        for (int x = 10; x <= 11; ++x) rig.Ink(x, y);
    if (dib)
        DrawAaLook<P, true>(rig.Target(), rig.Job(0, 0));
    else
        DrawAaLook<P, false>(rig.Target(), rig.Job(0, 0));
    // Block pixel (1, 1) samples (10, 10): C, E, S and SE inked; SE is not summed, E and S give
    // the W-and-E / N-and-S pairs no partner: c = 3.
    const int c = 3;
    const int a = dib ? (c * 255) >> 3 : ((c + 8) * 255) >> 4;
    EXPECT_EQ(rig.alpha[1 * 16 + 1], a);
    EXPECT_EQ(rig.Pixel(1, 1), P::Encode({200, 100, 50}));  // e = 0: exactly the colour
    EXPECT_EQ(rig.alpha[0], 0);
    EXPECT_EQ(rig.alpha[2 * 16 + 2], 0);
}

TEST(GlyphLooks, AntiAliasedAlphaOverTransparentTarget) {
    CheckAaAlphas<Pixel555>(false);
    CheckAaAlphas<Pixel565>(false);
    CheckAaAlphas<Pixel888>(false);
    CheckAaAlphas<Pixel8888>(false);
    CheckAaAlphas<Pixel888>(true);
}

template <class P>
void CheckPlainClipped() {
    Rig<P> rig;
    rig.Ink(4, 4);   // block (0, 0)
    rig.Ink(7, 7);   // block (3, 3)
    DrawPlainLook<P>(rig.Target(), rig.Job(-1, -1));  // (0, 0) lands off the target
    EXPECT_EQ(rig.Pixel(2, 2), P::Encode({200, 100, 50}));
    EXPECT_EQ(rig.alpha[2 * 16 + 2], 255);
    int changed = 0;
    for (uint8_t a : rig.alpha) changed += a != 0;
    EXPECT_EQ(changed, 1);
    DrawPlainLook<P>(rig.Target(), rig.Job(14, 6));  // right and bottom edges
}

TEST(GlyphLooks, PlainWritesColourAndOpaqueAlphaClippedAtEveryEdge) {
    CheckPlainClipped<Pixel555>();
    CheckPlainClipped<Pixel565>();
    CheckPlainClipped<Pixel888>();
    CheckPlainClipped<Pixel8888>();
}

TEST(GlyphLooks, SixteenBitWhiteKeepsAllBits) {
    EXPECT_EQ(Pixel555::Encode({255, 255, 255}), 0x7FFFu);
    EXPECT_EQ(Pixel565::Encode({255, 255, 255}), 0xFFFFu);
}

template <class P>
void CheckEdgeOpaque() {
    Rig<P> rig;
    for (int y = 8; y < 16; ++y) rig.Ink(12, y);  // a one-pixel vertical stroke
    DrawEdgeLook<P>(rig.Target(), rig.Job(4, 0));
    int drawn = 0;
    for (uint8_t a : rig.alpha) {
        EXPECT_TRUE(a == 0 || a == 255);
        drawn += a == 255;
    }
    EXPECT_GT(drawn, 0);
    // Work pixels: grey at distance 1, black at distance 2.
    EXPECT_EQ(P::Load(&rig.work[(0 * 640 + 3) * P::kBytes]), P::kRingGrey);
    EXPECT_EQ(P::Load(&rig.work[(0 * 640 + 2) * P::kBytes]), 0u);
    // Block pixel (1, 0) samples (10, 8), marked for the ink two pixels to its right: drawn.
    EXPECT_EQ(rig.alpha[1 + 4], 255);
}

TEST(GlyphLooks, OutlinedLookIsOpaque) {
    CheckEdgeOpaque<Pixel555>();
    CheckEdgeOpaque<Pixel565>();
    CheckEdgeOpaque<Pixel888>();
    CheckEdgeOpaque<Pixel8888>();
}

class FontDrawTest : public HeadlessTest {};

TEST_F(FontDrawTest, SettersClampAndDrawingKeepsState) {
    CFontDraw f;
    f.Init();
    f.SetColor(300, -5, 128);
    EXPECT_EQ(f.GetRed(), 255);
    EXPECT_EQ(f.GetGreen(), 0);
    EXPECT_EQ(f.GetBlue(), 128);
    f.SetSize(-4, 30);
    EXPECT_EQ(f.GetCellWidth(), 0);
    for (auto [level, weight] : {std::pair{-1, 0}, {4, 400}, {25, 1000}}) {
        f.SetWeight(level);
        EXPECT_EQ(f.GetWeight(), weight);
    }
    f.SetMode(100);
    EXPECT_EQ(f.GetMode(), 6);
}

TEST_F(FontDrawTest, DrawsRealGlyphsIntoDibSurface) {
    CFontDraw f;
    f.Init();
    CDirectDrawSurface s;
    ASSERT_EQ(s.CreateSurface(nullptr, 64, 32, CDirectDrawSurface::kSystemMemory, 0), 0);
    f.SetPos(2, 2);
    for (int look : {0, 2, 3, 4}) {
        f.SetMode(look);
        f.DrawText(&s, "あ\x82");  // a lone lead byte before the NUL
        EXPECT_EQ(f.GetX(), 2);
    }
    int drawn = 0;
    for (int i = 0; i < 64 * 32; ++i) drawn += s.GetAlphaPlane()->GetData()[i] != 0;
    EXPECT_GT(drawn, 20);
}

}  // namespace
