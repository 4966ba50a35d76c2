// The fill and colour-effect loops against their formulas: random pictures in the four formats,
// odd offsets, widths 1 to 9 and wider rows; whole memory compared, padding included.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/image/BlendTables.h"
#include "engine/image/blit/ColourEffects.h"
#include "engine/image/blit/Fill.h"
#include "tests/engine/blit/BlitPictures.h"

namespace {

using namespace oracle;

// Runs a fill or colour-effect function on one copy of a random picture, applies the matching
// formula pixel by pixel to a second copy, and compares the two memories byte for byte, so a stray
// write outside the rectangle shows as a difference. The 16-bit formulas go through Fields, which
// splits and repacks a word, while the 24- and 32-bit ones work on bytes in blue, green, red
// order. The fixture builds the blend tables before each test, and seeds that depend on the format
// make a failure repeat from run to run.
constexpr int kW = 23, kH = 5;
const int kWidths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 23};

// A colour byte reduced to field k of a 16-bit format.
int Reduce(uint32_t format, int k, int c) { return format == 565 && k == 1 ? c >> 2 : c >> 3; }
int Max(F16 f) { return (1 << f.bits) - 1; }

// Per 16-bit pixel: each field by rule(k, field of d, field of s); bit 15 of 555 from `spare`.
template <class Rule>
uint16_t Fields(uint32_t format, uint16_t d, uint16_t s, uint16_t spare, Rule rule) {
    // The rule's result is shifted without a mask, so it must lie in 0 to max or it would spill
    // into the next field. Fields run red, green, blue, the order Reduce expects of k. Bit 15 is
    // carried in 555, where no field covers it.
    uint16_t out = format == 555 ? (spare & 0x8000) : 0;
    const std::vector<F16> fields = oracle::FieldsOf(format);
    for (int k = 0; k < 3; ++k)
        out |= static_cast<uint16_t>(rule(k, Get(d, fields[k]), Get(s, fields[k]), Max(fields[k])) << fields[k].shift);
    return out;
}

// Every pixel of r in the picture: a 16-bit word or the bytes of the pixel.
template <class Pixel>
void EachPixel(Pic& p, const BlitRect& r, Pixel pixel) {
    for (int y = r.dy; y < r.dy + r.height; ++y)
        for (int x = r.dx; x < r.dx + r.width; ++x) pixel(p.At(x, y), x, y);
}

class FillKernels : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override { BuildBlendTables(); }
    uint32_t format() const { return GetParam(); }
    // Rectangles inside the picture with odd offsets; the source start is random too.
    template <class Run>
    void ForRects(Run run) {
        std::mt19937 rng(55 + format());
        for (int w : kWidths)
            for (int rep = 0; rep < 4; ++rep) {
                const int h = 1 + static_cast<int>(rng() % 3);
                // OR with 1 makes the offset odd, and min pulls it back when that passes the edge:
                // at width 17 a draw of 6 becomes 7, then 6 again; at width 23 the offset is 0.
                // The braces fix the order of the draws, left to right.
                BlitRect r{std::min(kW - w, static_cast<int>(rng() % (kW - w + 1)) | 1), static_cast<int>(rng() % (kH - h + 1)),
                           static_cast<int>(rng() % (kW - w + 1)), static_cast<int>(rng() % (kH - h + 1)), w, h};
                SCOPED_TRACE(::testing::Message() << "w " << w << " at " << r.dx << "," << r.dy);
                // An ASSERT in the callback returns from the callback alone, so the remaining
                // rectangles still run.
                run(r, rng);
            }
    }
};

TEST_P(FillKernels, FillWritesThePackedColourAndNothingElse) {
    ForRects([&](const BlitRect& r, std::mt19937& rng) {
        Pic got(format(), kW, kH);
        got.Randomise(rng);
        Pic want(got);
        const uint8_t red = static_cast<uint8_t>(rng()), green = static_cast<uint8_t>(rng()), blue = static_cast<uint8_t>(rng());
        EachPixel(want, r, [&](uint8_t* p, int, int) {
            if (want.bytes == 2) {
                const int c[3] = {red, green, blue};
                // The spare word is 0 here, so the fill must clear bit 15 of 555 as well as set
                // the fields.
                Wr16(p, Fields(format(), 0, 0, 0, [&](int k, int, int, int) { return Reduce(format(), k, c[k]); }));
            } else {
                p[0] = blue;
                p[1] = green;
                p[2] = red;
                if (want.bytes == 4) p[3] = 0;
            }
        });
        blit::FillPixels(got.View(), r, red, green, blue);
        ASSERT_EQ(got.memory, want.memory);
    });
}

TEST_P(FillKernels, TranslucentFillMovesTowardTheColourByTheLevel) {
    ForRects([&](const BlitRect& r, std::mt19937& rng) {
        Pic start(format(), kW, kH);
        start.Randomise(rng);
        const int c[3] = {static_cast<int>(rng() % 256), static_cast<int>(rng() % 256), static_cast<int>(rng() % 256)};
        // At level 255 the formats differ: a 16-bit field going from 0 to 31 stops at 31 * 255 /
        // 256 = 30, while the byte rule gives d - d + s, the colour itself.
        for (int l : {0, 1, 128, 254, 255, static_cast<int>(rng() % 256)}) {
            SCOPED_TRACE(l);
            Pic got(start), want(start);
            EachPixel(want, r, [&](uint8_t* p, int, int) {
                if (want.bytes == 2) {
                    Wr16(p, Fields(format(), Rd16(p), 0, Rd16(p), [&](int k, int d, int, int) {
                             return (d * (256 - l) + Reduce(format(), k, c[k]) * l) / 256;
                         }));
                } else {
                    // The colours are held red first and the bytes lie blue first, hence 2 - k.
                    // The fourth byte of 8888 is left alone, where the opaque fill zeroes it.
                    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(Table(p[k], c[2 - k], l));
                }
            });
            blit::FillPixelsAlpha(got.View(), r, l, static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]),
                                  static_cast<uint8_t>(c[2]));
            ASSERT_EQ(got.memory, want.memory);
        }
    });
}

TEST_P(FillKernels, ScreenBlendSkipsKeyPixelsAndScreensTheRest) {
    const uint8_t key[4] = {0, 255, 0, 0x5A};  // the 8888 fourth byte plays no part in the key
    ForRects([&](const BlitRect& r, std::mt19937& rng) {
        Pic got(format(), kW, kH), s(format(), kW, kH);
        got.Randomise(rng);
        s.Randomise(rng);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                if (rng() % 4) continue;
                if (s.bytes == 2)
                    Wr16(s.At(x, y), format() == 555 ? 0x03E0 : 0x07E0);
                else
                    std::memcpy(s.At(x, y), key, s.bytes);
            }
        Pic want(got);
        EachPixel(want, r, [&](uint8_t* p, int x, int y) {
            const uint8_t* sp = s.At(r.sx + x - r.dx, r.sy + y - r.dy);
            if (want.bytes == 2) {
                const uint16_t sv = Rd16(sp);
                // The whole word is compared, so 0x83E0 in 555, green with bit 15 set, is screened
                // and not skipped.
                if (sv == (format() == 555 ? 0x03E0 : 0x07E0)) return;
                // Dividing by max + 1 keeps the result within the field: d = 10 and sf = 31 give
                // 10 + 31 * 21 / 32 = 30, one short of full.
                Wr16(p, Fields(format(), Rd16(p), sv, Rd16(p),
                               [](int, int d, int sf, int max) { return d + sf * (max - d) / (max + 1); }));
            } else {
                if (sp[0] == 0 && sp[1] == 255 && sp[2] == 0) return;
                for (int k = 0; k < want.bytes; ++k) p[k] = static_cast<uint8_t>(p[k] + (255 - p[k]) * sp[k] / 256);
            }
        });
        blit::ScreenPixels(got.View(), s.View(), r);
        ASSERT_EQ(got.memory, want.memory);
    });
}

TEST_P(FillKernels, AddStretchAddsTheNearestSourcePixelWithSaturation) {
    std::mt19937 rng(77 + format());
    for (bool masked : {false, true})
        for (int srcW : {1, 3, 7, 16})
            for (int w : {1, 2, 5, 9, 22}) {
                SCOPED_TRACE(::testing::Message() << "source " << srcW << " width " << w << " masked " << masked);
                Pic got(format(), kW, kH), s(format(), srcW, 3), mask(888, kW, kH);
                got.Randomise(rng);
                s.Randomise(rng);
                mask.Randomise(rng);
                const BlitRect r{kW - w, 1, w / 3, 1, w, 3};  // as clipping gives it: columns and rows cut off
                // Steps are 16.16 source pixels per stretched pixel, for a full stretch of w + w /
                // 3 by 4. r.sx and r.sy count stretched pixels, not source pixels: rows 1, 2 and 3
                // times 49152, shifted down by 16, pick source rows 0, 1 and 2.
                const int64_t stepX = (int64_t{srcW} << 16) / (w + w / 3), stepY = (int64_t{3} << 16) / 4;
                Pic want(got);
                EachPixel(want, r, [&](uint8_t* p, int x, int y) {
                    // The mask is read at destination coordinates, and 255 alone blocks a pixel;
                    // 254 still adds the source in full.
                    if (masked && mask.A(x, y) == 255) return;
                    const uint8_t* sp = s.At(static_cast<int>((r.sx + x - r.dx) * stepX >> 16),
                                             static_cast<int>((r.sy + y - r.dy) * stepY >> 16));
                    if (want.bytes == 2)
                        Wr16(p, Fields(format(), Rd16(p), Rd16(sp), Rd16(p),
                                       [](int, int d, int sf, int max) { return std::min(max, d + sf); }));
                    else
                        for (int k = 0; k < want.bytes; ++k) p[k] = static_cast<uint8_t>(std::min(255, p[k] + sp[k]));
                });
                blit::AddStretchPixels(got.View(), s.View(), r, stepX, stepY, masked ? &mask.alpha : nullptr);
                ASSERT_EQ(got.memory, want.memory);
            }
}

TEST_P(FillKernels, InvertAndBrightCopyCoverTheirExtentOnly) {
    std::mt19937 rng(88 + format());
    for (int w : kWidths) {
        SCOPED_TRACE(w);
        // The source is two columns wider, so the two pitches differ and a loop using one for both
        // would read the wrong bytes.
        Pic got(format(), w, 3), s(format(), w + 2, 3);
        got.Randomise(rng);
        s.Randomise(rng);
        Pic want(got);
        EachPixel(want, {0, 0, 0, 0, w, 3}, [&](uint8_t* p, int, int) {
            if (want.bytes == 2) {
                // Bit 15 of 555 ends up clear whatever it was before.
                Wr16(p, static_cast<uint16_t>(~Rd16(p) & (format() == 555 ? 0x7FFF : 0xFFFF)));
            } else {
                for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(~p[k]);
                if (want.bytes == 4) p[3] = 0;
            }
        });
        blit::InvertPixels(got.View());
        ASSERT_EQ(got.memory, want.memory);

        for (int v : {0, 1, 100, 255}) {
            SCOPED_TRACE(v);
            const int width = std::max(1, w - 1);  // short of the destination's last column
            Pic bright(got), brightWant(got);
            EachPixel(brightWant, {0, 0, 0, 0, width, 2}, [&](uint8_t* p, int x, int y) {
                const uint8_t* sp = s.At(x, y);
                if (brightWant.bytes == 2) {
                    // The source takes the place of d and also gives bit 15, as the old
                    // destination has no part in the result. The brightness is reduced per field:
                    // 100 adds 12 to a 5-bit field and 25 to the 6-bit green.
                    Wr16(p, Fields(format(), Rd16(sp), 0, Rd16(sp), [&](int k, int sf, int, int max) {
                             return std::min(max, sf + Reduce(format(), k, v));
                         }));
                } else {
                    for (int k = 0; k < brightWant.bytes; ++k) p[k] = static_cast<uint8_t>(std::min(255, sp[k] + v));
                }
            });
            blit::BrightCopyPixels(bright.View(), s.View(), width, 2, v);
            ASSERT_EQ(bright.memory, brightWant.memory);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, FillKernels, ::testing::ValuesIn(kBlitFormats),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
