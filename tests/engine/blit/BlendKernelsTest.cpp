// Every blend loop against the formulas: random pictures in the four formats, both paths, odd
// offsets and widths 1 to 9 (and wider rows that use the vector loops).
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "engine/image/BlendTables.h"
#include "engine/image/blit/AlphaBlt.h"
#include "engine/image/blit/BlendByMap.h"
#include "engine/image/blit/CrossFade.h"
#include "engine/image/blit/PixelFormats.h"
#include "engine/image/blit/TableMix.h"
#include "tests/engine/blit/BlitPictures.h"

namespace {

using namespace oracle;

constexpr int kW = 61, kH = 6;
// At two bytes a pixel, 4, 8 and 16 fill the four-pixel groups exactly; 9, 17 and 33 leave one
// pixel over, and 1 to 3 never enter the group loop.
const int kWidths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 33, 50};

// Each format runs twice: the flag chooses the MMX loops or the plain ones. Both are measured
// against the same reference code, which is told the path to imitate because rounding can differ
// between them.
class BlendKernels : public ::testing::TestWithParam<std::tuple<uint32_t, bool>> {
protected:
    void SetUp() override { BuildBlendTables(); }
    uint32_t format() const { return std::get<0>(GetParam()); }
    bool mmx() const { return std::get<1>(GetParam()); }
    // Rectangles with odd offsets that fit in both pictures.
    template <class Run>
    void ForRects(Run run) {
        // A fixed seed for each format makes a failing rectangle come up again on the next run.
        std::mt19937 rng(1234 + format());
        for (int w : kWidths)
            for (int rep = 0; rep < 6; ++rep) {
                const int h = 1 + static_cast<int>(rng() % 3);
                BlitRect r{static_cast<int>(rng() % (kW - w + 1)) | (w < kW ? 1 : 0), static_cast<int>(rng() % (kH - h + 1)),
                           static_cast<int>(rng() % (kW - w + 1)), static_cast<int>(rng() % (kH - h + 1)), w, h};
                // Forcing dx odd can push it one too far: at width 1 a draw of 60 becomes 61, and
                // 60 is the last column that fits.
                r.dx = std::min(r.dx, kW - w);
                SCOPED_TRACE(::testing::Message() << "w " << w << " at " << r.dx << "," << r.dy << " from " << r.sx
                                                  << "," << r.sy);
                run(r, rng);
            }
    }
};

TEST_P(BlendKernels, AlphaBlendMatchesTheRules) {
    ForRects([&](const BlitRect& r, std::mt19937& rng) {
        Pic d(format(), kW, kH), s(format(), kW, kH);
        d.Randomise(rng);
        s.Randomise(rng);
        // The reference starts from the same random destination, and the entire memory is compared
        // afterwards, so a write outside the rectangle fails as well.
        Pic want(d);
        AlphaSurface(want.View(), s.View(), s.alpha, r, mmx());
        ASSERT_TRUE(blit::AlphaBlendSurface(d.View(), s.View(), s.alpha, r, mmx()));
        ASSERT_EQ(d.memory, want.memory);
    });
}

TEST_P(BlendKernels, CrossFadeMatchesTheRules) {
    ForRects([&](const BlitRect& r, std::mt19937& rng) {
        Pic d(format(), kW, kH), a(format(), kW, kH), b(format(), kW, kH);
        d.Randomise(rng);
        a.Randomise(rng);
        b.Randomise(rng);
        for (int l : {1, 2, 127, 128, 200, 254, 1 + static_cast<int>(rng() % 254)}) {
            SCOPED_TRACE(l);
            Pic got(d), want(d);
            for (int j = 0; j < r.height; ++j) {
                uint8_t* o = want.At(r.dx, r.dy + j);
                // a is read at the destination's position and b at the source's, so the offsets
                // are not shared.
                const uint8_t* ap = a.At(r.dx, r.dy + j);
                const uint8_t* bp = b.At(r.sx, r.sy + j);
                if (d.bytes == 2) {
                    const int grouped = mmx() ? r.width / 4 * 4 : 0;
                    for (int x = 0; x < r.width; ++x) {
                        const bool g = x < grouped;
                        // Grouped pixels are weighted 256 - l and l, the rest 255 - l and l + 1.
                        // At level 128 that is 128 to 128 against 127 to 129, so a row of 9 mixes
                        // its last pixel differently on the MMX path.
                        Wr16(o + 2 * x, Mix16(format(), Rd16(ap + 2 * x), Rd16(bp + 2 * x), g ? 256 - l : 255 - l,
                                              g ? l : l + 1));
                    }
                } else {
                    const int bytes = r.width * d.bytes;
                    // These formats group by bytes, not pixels: 5 pixels of 3 bytes give 15 bytes,
                    // one group of 8 and 7 left, so a group may end inside a pixel.
                    ByteRow(o, ap, bp, bytes, mmx() ? bytes / 8 : 0, false, [&](int) { return l; });
                }
            }
            blit::CrossFadeSurface(got.View(), a.View(), b.View(), r, l, mmx());
            ASSERT_EQ(got.memory, want.memory);
        }
    });
}

TEST_P(BlendKernels, BlendByMapMatchesTheRules) {
    std::mt19937 rng(99 + format());
    for (int w : kWidths)
        for (int h : {1, 3}) {
            SCOPED_TRACE(w);
            // The map is 3 wider than the pictures, so passing the wrong stride would shift each
            // row after the first.
            Pic d(format(), w, h), a(format(), w, h), b(format(), w, h), map(888, w + 3, h);
            d.Randomise(rng);
            a.Randomise(rng);
            b.Randomise(rng);
            map.Randomise(rng);
            Pic want(d);
            for (int y = 0; y < h; ++y) {
                const uint8_t* m = map.alpha.GetRow(y);
                uint8_t* o = want.At(0, y);
                if (d.bytes == 2) {
                    for (int x = 0; x < w; ++x) {
                        // Non-zero map values move up by one to make the weights reach 256: 255
                        // gives b the full weight, 0 gives it to a.
                        const int wt = m[x] ? m[x] + 1 : 0;
                        Wr16(o + 2 * x, Mix16(format(), Rd16(a.At(x, y)), Rd16(b.At(x, y)), 256 - wt, wt));
                    }
                } else {
                    const int bytes = w * d.bytes;
                    ByteRow(o, a.At(0, y), b.At(0, y), bytes, mmx() ? bytes / 8 : 0, false,
                            [&](int i) { return m[i / d.bytes]; });
                }
            }
            blit::BlendByMapSurface(d.View(), a.View(), b.View(), map.alpha.GetData(), w + 3, w, h, mmx());
            ASSERT_EQ(d.memory, want.memory);
        }
}

INSTANTIATE_TEST_SUITE_P(FormatsAndPaths, BlendKernels,
                         ::testing::Combine(::testing::ValuesIn(kBlitFormats), ::testing::Bool()),
                         [](const auto& info) {
                             return std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) ? "Mmx" : "Plain");
                         });

// The arithmetic form of the table rule against the tables, for every byte pair and weight.
TEST(TableRule, ArithmeticEqualsTheTablesEverywhere) {
    BuildBlendTables();
    // Mismatches are counted because the loops cover 16,777,216 combinations, too many for an
    // expectation each.
    int wrong = 0;
    for (int d = 0; d < 256; ++d)
        for (int s = 0; s < 256; ++s)
            for (int a = 0; a < 256; ++a) wrong += blit::TableBlendArith(d, s, a) != TableBlend(d, s, a);
    EXPECT_EQ(wrong, 0);
}

// The picture forms: the alpha blend is one formula on both paths, the map groups 8 pixels.
class PictureKernels : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { BuildBlendTables(); }
};

TEST_P(PictureKernels, AlphaBlendCrossFadeAndMapMatchTheRules) {
    const bool mmx = GetParam();
    std::mt19937 rng(7);
    for (int w : kWidths) {
        SCOPED_TRACE(w);
        const int h = 2;
        Pic d(888, w + 3, h + 1), s(888, w + 2, h), b(888, w + 2, h);
        d.Randomise(rng);
        s.Randomise(rng);
        b.Randomise(rng);
        // The destination offset of 3 and 1 uses up the extra columns and row of d, so the
        // rectangle ends at its last pixel.
        const BlitRect r{3, 1, 1, 0, w, h};

        Pic want(d), got(d);
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < 3 * w; ++i) {
                uint8_t& o = want.At(r.dx, r.dy + j)[i];
                const int a = s.A(r.sx + i / 3, r.sy + j), sv = s.At(r.sx, r.sy + j)[i];
                // Adding 255 before the division keeps both ends exact: alpha 0 returns o, and
                // alpha 255 returns sv. With o 100, sv 200 and alpha 128 the sum is 38555, which
                // gives 150.
                o = static_cast<uint8_t>((o * (255 - a) + sv * a + 255) / 256);
            }
        blit::AlphaBlendDib(got.View(), s.View(), s.alpha, r);
        ASSERT_EQ(got.memory, want.memory);

        for (int l : {1, 128, 254, 255}) {
            Pic fade(d), fadeWant(d);
            for (int j = 0; j < h; ++j) {
                uint8_t* o = fadeWant.At(r.dx, r.dy + j);
                const uint8_t* ap = d.At(r.dx, r.dy + j);
                const uint8_t* bp = b.At(r.sx, r.sy + j);
                // Full level is a plain copy of b, without the weighting used for the lower
                // levels.
                if (l == 255)
                    std::memcpy(o, bp, 3 * w);
                else
                    ByteRow(o, ap, bp, 3 * w, mmx ? 3 * w / 8 : 0, false, [&](int) { return l; });
            }
            blit::CrossFadeDib(fade.View(), d.View(), b.View(), r, l, mmx);
            ASSERT_EQ(fade.memory, fadeWant.memory) << "level " << l;
        }

        Pic map(888, w, h), mapGot(s), mapWant(s);
        map.Randomise(rng);
        // The map loop takes 8 pixels at a time, 24 bytes or three groups. Width 5 therefore gets
        // no group here, though the cross-fade above has one from its 15 bytes.
        for (int y = 0; y < h; ++y)
            ByteRow(mapWant.At(0, y), s.At(0, y), b.At(0, y), 3 * w, mmx ? w / 8 * 3 : 0, false,
                    [&](int i) { return map.A(i / 3, y); });
        blit::BlendByMapDib(mapGot.View(), s.View(), b.View(), map.alpha.GetData(), w, w, h, mmx);
        ASSERT_EQ(mapGot.memory, mapWant.memory);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PictureKernels, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mmx" : "Plain"; });

}  // namespace
