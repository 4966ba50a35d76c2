// Exact pixels of the outlined, anti-aliased outlined and anti-aliased looks for small ink
// patterns in every pixel format: the values were worked out from the rules by hand, apart
// from the code, so that an encoding, a ring grey, an average or a blend that is wrong shows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/text/GlyphLooks.h"

namespace {

constexpr Rgb8 kColour{200, 100, 50};
constexpr Rgb8 kBackground{40, 80, 120};

// A 2 x 1 cell (a block of 4 x 1) at (0, 0) of an 8 x 2 target; ink from a 3 x 3 pattern.
template <class P>
struct Rig {
    std::vector<uint8_t> canvas = std::vector<uint8_t>(GlyphJob::kCanvasStride * GlyphJob::kCanvasHeight);
    std::vector<uint8_t> work = std::vector<uint8_t>(640 * 480 * P::kBytes);
    std::vector<uint8_t> pixels = std::vector<uint8_t>(8 * 2 * P::kBytes);
    std::vector<uint8_t> alpha = std::vector<uint8_t>(8 * 2);
    Rig(const char* pattern, int cx, int cy, uint32_t word, uint8_t a) {
        for (int k = 0; k < 9; ++k)
            if (pattern[k / 3 * 4 + k % 3] == '#')
                canvas[(cy - 1 + k / 3) * GlyphJob::kCanvasStride + (cx - 1 + k % 3) * 3] = 1;
        for (int i = 0; i < 16; ++i) P::Store(&pixels[i * P::kBytes], word);
        alpha.assign(16, a);
    }
    GlyphTarget Target() { return {pixels.data(), 8 * P::kBytes, alpha.data(), 8, 2}; }
    GlyphJob Job() {
        GlyphJob j;
        j.canvas = canvas.data();
        j.work = work.data();
        j.workPitch = 640 * P::kBytes;
        j.cw = 2;
        j.ch = 1;
        j.colour = kColour;
        return j;
    }
    std::vector<uint32_t> Row() {
        std::vector<uint32_t> words;
        for (int x = 0; x < 4; ++x) words.push_back(P::Load(&pixels[x * P::kBytes]));
        return words;
    }
};

// Runs `f` with the trait of a format code (888 also stands for the DIB form).
template <class F>
void WithFormat(int format, F f) {
    switch (format) {
    case 555: f(Pixel555{}); break;
    case 565: f(Pixel565{}); break;
    case 888: f(Pixel888{}); break;
    default: f(Pixel8888{}); break;
    }
}

const char* const kFull = "### ### ###";
const char* const kPlus = ".#. ### .#.";
const char* const kDot = "... .#. ...";
const char* const kFalling = "#.. .#. ..#";
const char* const kRing = "### #.# ###";

struct Row {
    const char* pattern;
    int format;
    std::vector<uint32_t> words;
};

TEST(GlyphFormats, OutlinedReduction) {
    // Pattern centred at canvas (11, 9); untouched pixels keep the marker word (and alpha 0),
    // drawn ones have alpha 255.
    const Row rows[] = {
        {kFull, 555, {0x1CE7, 0x6186, 0x4DAA, 0x0}},
        {kFull, 565, {0x39E7, 0xC306, 0x9B6A, 0x0}},
        {kFull, 888, {0x404040, 0xC86432, 0xA47259, 0x0}},
        {kFull, 8888, {0x555555, 0xC86432, 0xB9876E, 0x0}},
        {kPlus, 555, {0x1234, 0x5588, 0x3549, 0x1234}},
        {kPlus, 565, {0x1234, 0xAB28, 0x6AA9, 0x1234}},
        {kPlus, 888, {0x123456, 0xB66B45, 0x72594C, 0x123456}},
        {kPlus, 8888, {0x123456, 0xC07550, 0x876E61, 0x123456}},
        {kDot, 555, {0x1234, 0x1234, 0x1234, 0x1234}},  // no sample marked: nothing drawn
        {kDot, 8888, {0x123456, 0x123456, 0x123456, 0x123456}},
        {kFalling, 555, {0xC63, 0x4DAA, 0xC63, 0x1234}},
        {kFalling, 565, {0x18E3, 0x9B6A, 0x18E3, 0x1234}},
        {kFalling, 888, {0x202020, 0xA47259, 0x202020, 0x123456}},
        {kFalling, 8888, {0x2A2A2A, 0xB9876E, 0x2A2A2A, 0x123456}},
        {kRing, 555, {0x1CE7, 0x5588, 0x4DAA, 0x0}},
        {kRing, 565, {0x39E7, 0xAB28, 0x9B6A, 0x0}},
        {kRing, 888, {0x404040, 0xB66B45, 0xA47259, 0x0}},
        {kRing, 8888, {0x555555, 0xC07550, 0xB9876E, 0x0}},
    };
    for (const Row& r : rows)
        WithFormat(r.format, [&](auto p) {
            using P = decltype(p);
            SCOPED_TRACE(std::string(r.pattern) + " in " + std::to_string(r.format));
            const uint32_t marker = P::kBytes == 2 ? 0x1234 : 0x123456;
            Rig<P> rig(r.pattern, 11, 9, marker, 0);
            DrawEdgeLook<P>(rig.Target(), rig.Job());
            EXPECT_EQ(rig.Row(), r.words);
            for (int x = 0; x < 4; ++x) EXPECT_EQ(rig.alpha[x], r.words[x] == marker ? 0 : 255) << x;
            EXPECT_EQ(P::Load(&rig.pixels[8 * P::kBytes]), marker);  // the row below the cell
        });
}

TEST(GlyphFormats, AntiAliasedOutlinedBlendOverAnOpaqueTarget) {
    // Over (40, 80, 120) at alpha 255 the alpha stays 255 and each pixel mixes the 2 x 2 average
    // by the marks' coverage; a pixel with count 0 keeps the background.
    const Row rows[] = {
        {kFull, 555, {0x150C, 0x4D68, 0x3D8B, 0x8A7}},
        {kFull, 565, {0x2A4C, 0x9AC8, 0x7B2B, 0x1147}},
        {kFull, 888, {0x304A63, 0x9F5E43, 0x846960, 0x14283C}},
        {kFull, 8888, {0x38516A, 0x9F5E43, 0x947970, 0x14283C}},
        {kPlus, 555, {0x110C, 0x4169, 0x294A, 0xCC9}},
        {kPlus, 565, {0x220C, 0x82E9, 0x528A, 0x1989}},
        {kPlus, 888, {0x264462, 0x926451, 0x5F5657, 0x19324B}},
        {kPlus, 8888, {0x284664, 0x996B5A, 0x6F6666, 0x19324B}},
        {kDot, 555, {0x154F, 0x1D4C, 0x10EA, 0x110D}},
        {kDot, 565, {0x2A8F, 0x3A8C, 0x21EA, 0x222D}},
        {kDot, 888, {0x285078, 0x435367, 0x253E57, 0x234669}},
        {kDot, 8888, {0x285078, 0x4B5B6F, 0x28415A, 0x234669}},
        {kFalling, 555, {0x110C, 0x3D8B, 0x10C9, 0x110D}},
        {kFalling, 565, {0x220C, 0x7B2B, 0x21A9, 0x222D}},
        {kFalling, 888, {0x264462, 0x846960, 0x24384C, 0x234669}},
        {kFalling, 8888, {0x284664, 0x947970, 0x283D51, 0x234669}},
        {kRing, 888, {0x304A63, 0x926451, 0x846960, 0x14283C}},
        {kRing, 8888, {0x38516A, 0x996B5A, 0x947970, 0x14283C}},
    };
    for (const Row& r : rows)
        WithFormat(r.format, [&](auto p) {
            using P = decltype(p);
            SCOPED_TRACE(std::string(r.pattern) + " in " + std::to_string(r.format));
            Rig<P> rig(r.pattern, 11, 9, P::Encode(kBackground), 255);
            DrawAaEdgeLook<P>(rig.Target(), rig.Job());
            EXPECT_EQ(rig.Row(), r.words);
            EXPECT_EQ(rig.alpha, std::vector<uint8_t>(16, 255));
        });
}

TEST(GlyphFormats, AntiAliasedOutlinedAlphaOverATransparentTarget) {
    // a = (c x 255) >> 3 in every format; the colour is then the average itself (e = 0), the
    // same words the outlined look writes where it draws.
    struct AlphaRow {
        const char* pattern;
        std::vector<uint8_t> alphas;
    } rows[] = {{kFull, {95, 191, 191, 127}},    {kPlus, {63, 191, 191, 95}}, {kDot, {0, 95, 95, 31}},
                {kFalling, {63, 191, 127, 31}}, {kRing, {95, 191, 191, 127}}};
    for (const AlphaRow& r : rows)
        for (int format : {555, 565, 888, 8888})
            WithFormat(format, [&](auto p) {
                using P = decltype(p);
                SCOPED_TRACE(std::string(r.pattern) + " in " + std::to_string(format));
                Rig<P> rig(r.pattern, 11, 9, P::Encode(kBackground), 0);
                DrawAaEdgeLook<P>(rig.Target(), rig.Job());
                EXPECT_EQ(std::vector<uint8_t>(rig.alpha.begin(), rig.alpha.begin() + 4), r.alphas);
                Rig<P> edge(r.pattern, 11, 9, 0, 0);
                DrawEdgeLook<P>(edge.Target(), edge.Job());
                for (int x = 0; x < 4; ++x)
                    if (r.alphas[x] && edge.alpha[x]) {
                        EXPECT_EQ(rig.Row()[x], edge.Row()[x]) << x;
                    }
            });
}

TEST(GlyphFormats, AntiAliasedBlendOverHalfAlpha) {
    // Pattern centred on the sample (10, 8) of block pixel (1, 0); the target is (40, 80, 120) at
    // alpha 128, so e and n both matter. The DIB form has its own alpha curve.
    struct AaRow {
        const char* pattern;
        int format;
        bool dib;
        uint32_t word;
        int alpha;
    } rows[] = {
        {kFull, 555, false, 0x6586, 255},      {kFull, 565, false, 0xCB26, 255},
        {kFull, 888, false, 0xC86432, 255},    {kFull, 8888, false, 0xC86432, 255},
        {kFull, 888, true, 0xC86432, 255},     {kPlus, 555, false, 0x5D86, 239},
        {kPlus, 565, false, 0xBB06, 239},      {kPlus, 888, false, 0xBD6236, 239},
        {kPlus, 8888, false, 0xBD6236, 239},   {kPlus, 888, true, 0xB1613C, 223},
        {kDot, 555, false, 0x4D68, 199},       {kDot, 565, false, 0x9AE8, 199},
        {kDot, 888, false, 0x9A5E45, 199},     {kDot, 8888, false, 0x9A5E45, 199},
        {kDot, 888, true, 0x4A5468, 143},      {kFalling, 555, false, 0x5168, 207},
        {kFalling, 565, false, 0xA2E8, 207},   {kFalling, 888, false, 0xA25F42, 207},
        {kFalling, 8888, false, 0xA25F42, 207}, {kFalling, 888, true, 0x67575C, 159},
        {kRing, 565, false, 0xBB06, 239},      {kRing, 888, true, 0xB1613C, 223},
    };
    for (const AaRow& r : rows)
        WithFormat(r.format, [&](auto p) {
            using P = decltype(p);
            SCOPED_TRACE(std::string(r.pattern) + " in " + std::to_string(r.format) + (r.dib ? " DIB" : ""));
            Rig<P> rig(r.pattern, 10, 8, P::Encode(kBackground), 128);
            if (r.dib)
                DrawAaLook<P, true>(rig.Target(), rig.Job());
            else
                DrawAaLook<P, false>(rig.Target(), rig.Job());
            EXPECT_EQ(rig.Row()[1], r.word);
            EXPECT_EQ(rig.alpha[1], r.alpha);
        });
}

}  // namespace
