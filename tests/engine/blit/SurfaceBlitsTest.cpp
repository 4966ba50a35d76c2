// The blit members on real surfaces of every format: clipping against the formulas, result
// codes, dirty rectangles, keys and the fourth byte, and the sizes they no longer trust.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/display/DirectDrawManager.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/image/Mmx.h"
#include "engine/image/blit/ColourEffects.h"
#include "engine/image/blit/SurfaceViews.h"
#include "tests/engine/blit/BlitPictures.h"
#include "tests/engine/display/DisplayFixture.h"

namespace {

using nuv::headless::DirectDrawCall;

// Calls the blit members of surfaces under a headless display and checks pixels, return codes,
// dirty rectangles and log messages. Start comes first in each test: it chooses the depth and the
// MMX path and makes the primary surface, and surfaces created after it take that depth's format.
// Pixels are then set and read as raw values through the surface lock, or compared whole with a
// copy on which the oracle has drawn. A test that needs another depth or path calls Start again
// and creates new surfaces.
struct FormatCase {
    int bits;
    uint32_t format;
};
const FormatCase kCases[] = {{15, 555}, {16, 565}, {24, 888}, {32, 8888}};

class SurfaceBlits : public DisplayTest {
protected:
    // Can be called several times in one test, which is why the primary surface is released before
    // the manager starts again. The ASSERTs return from Start alone; the test body goes on after a
    // failure.
    void Start(int bits, bool mmx = true) {
        CDIB::InitBlendTables();
        // The argument is inverted, as 1 disables MMX, and it is set before detection runs again
        // so that the new choice takes effect.
        SetMmxDisabledForTest(mmx ? 0 : 1);
        TestProcessorForMmx();
        SetDisplayBpp(bits);
        primary.Release();
        ASSERT_EQ(manager.Init(Hwnd(), 0, 0), 0);
        ASSERT_EQ(manager.CreatePrimarySurface(&primary), 0);
    }
    // The MMX switch is not part of the fixture, so without this reset a test ending on the plain
    // path would leave later tests on it.
    void TearDown() override {
        SetMmxDisabledForTest(0);
        TestProcessorForMmx();
        DisplayTest::TearDown();
    }
    // Fills the row padding as well, so a write past a row's end shows when Bytes are compared.
    // The surface must have an alpha plane; its values are chosen pixel by pixel, about a third
    // clear and a third opaque, not in runs as Pic does.
    static void Randomise(CDirectDrawSurface& s, std::mt19937& rng) {
        uint8_t* p = s.Lock();
        for (int i = 0; i < s.GetPitch() * s.GetHeight(); ++i) p[i] = static_cast<uint8_t>(rng());
        for (int y = 0; y < s.GetHeight(); ++y)
            for (int x = 0; x < s.GetWidth(); ++x) {
                const int kind = static_cast<int>(rng() % 3);
                s.GetAlphaPlane()->GetRow(y)[x] = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(rng());
            }
        s.Unlock();
    }
    static std::vector<uint8_t> Bytes(CDirectDrawSurface& s) {
        const uint8_t* p = s.Lock();
        return {p, p + static_cast<size_t>(s.GetPitch()) * s.GetHeight()};
    }
    // Starts from 0 so that the bytes a 16- or 24-bit pixel lacks read as 0. The first byte in
    // memory is the lowest, so 888 bytes 04 FC 00 read as 0x00FC04.
    static uint32_t Pixel(CDirectDrawSurface& s, int x, int y) {
        uint32_t v = 0;
        const int bpp = BytesOf(s.GetPixelFormat());
        std::memcpy(&v, s.Lock() + y * s.GetPitch() + x * bpp, bpp);
        return v;
    }
    static void SetPixel(CDirectDrawSurface& s, int x, int y, uint32_t v) {
        std::memcpy(s.Lock() + y * s.GetPitch() + x * BytesOf(s.GetPixelFormat()), &v, BytesOf(s.GetPixelFormat()));
    }
    // Left, top, right, bottom, with right and bottom one past the last pixel; four zeros after a
    // clear.
    static std::vector<int> Dirty(CDirectDrawSurface& s) {
        std::vector<int> d(4);
        s.GetDirtyRect(&d[0], &d[1], &d[2], &d[3]);
        return d;
    }
    CDirectDrawManager& manager = *GetDirectDrawManager();
    CDirectDrawSurface primary;
};

// Clipping written independently: the pairs whose destination and source both lie inside.
BlitRect Clipped(int dx, int dy, int w, int h, int sx, int sy, int dw, int dh, int sw, int sh) {
    // i runs over offsets in the rectangle, and both pictures limit it. With dx = -5, sx = -4 and
    // w = 12, i0 is 5 and i1 is 12, so 7 columns go from source column 1 to destination column 0.
    const int i0 = std::max({0, -dx, -sx}), i1 = std::min({w, dw - dx, sw - sx});
    const int j0 = std::max({0, -dy, -sy}), j1 = std::min({h, dh - dy, sh - sy});
    if (i1 <= i0 || j1 <= j0) return {};
    return {dx + i0, dy + j0, sx + i0, sy + j0, i1 - i0, j1 - j0};
}

TEST_F(SurfaceBlits, ClippedAlphaBlitsMatchTheRulesInEveryFormatAndPath) {
    for (const FormatCase& c : kCases)
        for (bool mmx : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.format << (mmx ? " mmx" : " plain"));
            Start(c.bits, mmx);
            CDirectDrawSurface dst, src;
            ASSERT_EQ(dst.Create(23, 9, 0x800), 0);
            ASSERT_EQ(src.Create(17, 7, 0x800), 0);
            ASSERT_EQ(dst.GetPixelFormat(), c.format);
            std::mt19937 rng(c.format + mmx);
            for (int rep = 0; rep < 60; ++rep) {
                Randomise(dst, rng);
                Randomise(src, rng);
                const int dx = static_cast<int>(rng() % 30) - 5, dy = static_cast<int>(rng() % 12) - 3;
                const int sx = static_cast<int>(rng() % 22) - 4, sy = static_cast<int>(rng() % 10) - 3;
                const int w = 1 + static_cast<int>(rng() % 12), h = 1 + static_cast<int>(rng() % 5);
                // Copied before the blit and given the surface's own layout in wantView, so the
                // oracle can blend in it and leave dst untouched.
                std::vector<uint8_t> want = Bytes(dst);
                const BlitRect r = Clipped(dx, dy, w, h, sx, sy, 23, 9, 17, 7);
                PixelView wantView = SurfacePixels(dst, want.data());
                // The MMX flag changes the oracle's rule for 24 and 32 bits alone; 16-bit pixels
                // use one rule on both paths.
                if (r.width) oracle::AlphaSurface(wantView, SurfacePixels(src, src.Lock()), *src.GetAlphaPlane(), r, mmx);
                dst.ClearDirtyRect();
                // Mode 2 is the alpha blend. It returns 1 when clipping leaves nothing, and the
                // dirty rectangle must then stay cleared.
                EXPECT_EQ(dst.Blt(dx, dy, w, h, &src, sx, sy, 2), r.width ? 0 : 1);
                ASSERT_EQ(Bytes(dst), want) << dx << "," << dy << " " << w << "x" << h << " from " << sx << "," << sy;
                EXPECT_EQ(Dirty(dst), (r.width ? std::vector<int>{r.dx, r.dy, r.dx + r.width, r.dy + r.height}
                                               : std::vector<int>{0, 0, 0, 0}));
            }
        }
}

// Near-green (0, 252, 4) packs to the 16-bit key; 888 keeps it as a colour; 8888 ignores the
// fourth byte of the key; copies and blends carry the fourth byte, fills zero it.
TEST_F(SurfaceBlits, KeysAndTheFourthByte) {
    struct Row {
        int bits;
        uint32_t source;
        bool drawn;
    };
    // 0x83E0 is the 555 green with bit 15 set: the key is compared as a whole word, so this pixel
    // is drawn. The two 8888 greens differ in the fourth byte and are both skipped.
    const Row rows[] = {{16, 0x07E0, false}, {16, 0x07E1, true}, {15, 0x03E0, false}, {15, 0x83E0, true},
                        {24, 0x00FF00, false}, {24, 0x00FC04, true}, {32, 0xFF00FF00, false},
                        {32, 0x0000FF00, false}, {32, 0xFF00FF01, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.bits << " " << std::hex << row.source);
        Start(row.bits);
        CDirectDrawSurface dst, src;
        ASSERT_EQ(dst.Create(2, 1, 0x800), 0);
        ASSERT_EQ(src.Create(2, 1, 0x800), 0);
        SetPixel(dst, 0, 0, 0x1234);
        SetPixel(src, 0, 0, row.source);
        EXPECT_EQ(dst.Blt(0, 0, 1, 1, &src, 0, 0, 1), 0);
        EXPECT_EQ(Pixel(dst, 0, 0), row.drawn ? row.source : 0x1234u);
    }
    for (int bits : {15, 16, 24}) {
        Start(bits);
        CDirectDrawSurface dst, src;
        ASSERT_EQ(dst.Create(1, 1, 0x800), 0);
        ASSERT_EQ(src.Create(1, 1, 0x800), 0);
        src.FillRect(0, 0, 1, 1, 0, 252, 4);
        SetPixel(dst, 0, 0, 0x0101);
        dst.Blt(0, 0, 1, 1, &src, 0, 0, 1);
        EXPECT_EQ(Pixel(dst, 0, 0) == 0x0101u, bits != 24) << bits;
    }
    Start(32);
    CDirectDrawSurface dst, src;
    ASSERT_EQ(dst.Create(2, 1, 0x800), 0);
    ASSERT_EQ(src.Create(2, 1, 0x800), 0);
    SetPixel(src, 0, 0, 0xAB102030);
    src.GetAlphaPlane()->Fill(255);
    dst.Blt(0, 0, 1, 1, &src, 0, 0, 0);
    EXPECT_EQ(Pixel(dst, 0, 0), 0xAB102030u);
    SetPixel(dst, 0, 0, 0);
    dst.Blt(0, 0, 1, 1, &src, 0, 0, 2);
    EXPECT_EQ(Pixel(dst, 0, 0), 0xAB102030u);  // an opaque group is copied whole
    dst.FillRect(0, 0, 1, 1, 1, 2, 3);
    EXPECT_EQ(Pixel(dst, 0, 0), 0x00010203u);
    SetPixel(dst, 1, 0, 0xFF000000);
    dst.Invert();
    EXPECT_EQ(Pixel(dst, 1, 0), 0x00FFFFFFu);
    // Noise carries its seeds from call to call; without the reset the first grey would depend on
    // what ran before.
    blit::ResetNoiseSeedsForTest();
    dst.Noise(0, 0, 0, 0);
    EXPECT_EQ(Pixel(dst, 0, 0), 0x00C6C6C6u);  // the first grey is 198
    EXPECT_EQ(Pixel(dst, 1, 0), 0x00C6C6C6u);
}

TEST_F(SurfaceBlits, ResultCodes) {
    Start(16);
    CDirectDrawSurface a, b, video, empty;
    ASSERT_EQ(a.Create(8, 8, 0x800), 0);
    ASSERT_EQ(b.Create(8, 8, 0x800), 0);
    ASSERT_EQ(video.Create(8, 8, 0x4000), 0);
    empty.SetPixelFormat(565);
    // Armed afresh right before each call that must meet a failed lock, so that the failure falls
    // on that call.
    auto failLock = [] { nuv::headless::FailDirectDraw(DirectDrawCall::Lock, 1, DDERR_SURFACEBUSY); };
    EXPECT_EQ(a.Blt(0, 0, 4, 4, &empty, 0, 0, 0), 3);
    EXPECT_EQ(empty.Blt(0, 0, 4, 4, &a, 0, 0, 0), 3);
    EXPECT_EQ(a.Blt(8, 0, 4, 4, &b, 0, 0, 0), 1);
    EXPECT_EQ(a.Blt(0, 0, 0, 4, &b, 0, 0, 2), 1);
    failLock();
    EXPECT_EQ(a.Blt(0, 0, 4, 4, &video, 0, 0, 0), 1);
    EXPECT_EQ(a.InnerAlphaBlt(0, 0, 4, 4, &a, 0, 0), 4);
    EXPECT_EQ(a.InnerAlphaBlt(0, 0, 4, 4, &b, 0, 0), 0);

    // Codes belong to the member and not to a common list: for FillRect 3 is an uncreated surface,
    // 1 a failed lock and 2 a rectangle wholly outside, whereas Blt returns 1 for that last case.
    EXPECT_EQ(empty.FillRect(0, 0, 1, 1, 0, 0, 0), 3);
    failLock();
    EXPECT_EQ(video.FillRect(0, 0, 1, 1, 0, 0, 0), 1);
    EXPECT_EQ(a.FillRect(8, 8, 4, 4, 0, 0, 0), 2);
    a.ClearDirtyRect();
    EXPECT_EQ(a.FillRect(-10, -10, 20, 20, 255, 255, 255), 0);
    EXPECT_EQ(Dirty(a), (std::vector<int>{0, 0, 8, 8}));

    EXPECT_EQ(a.AddStretchBlt(0, 0, 0, 4, &b), 3);  // before any division
    EXPECT_EQ(a.AddStretchBlt(0, 0, 4, 0, &b), 3);
    EXPECT_EQ(a.AddStretchBlt(9, 0, 4, 4, &b), 3);
    failLock();
    EXPECT_EQ(video.AddStretchBlt(0, 0, 4, 4, &b), 1);
    failLock();
    // The failure lands on the video surface in either role: 1 for a destination that can't be
    // locked, 2 for a source.
    EXPECT_EQ(a.AddStretchBlt(0, 0, 4, 4, &video), 2);
    EXPECT_EQ(a.AddStretchBltMasked(0, 0, 4, 0, &b, *b.GetAlphaPlane()), 3);
    EXPECT_EQ(a.ScreenBlt(8, 0, 4, 4, &b, 0, 0), 3);
    failLock();
    EXPECT_EQ(video.ScreenBlt(0, 0, 4, 4, &b, 0, 0), 1);
    failLock();
    EXPECT_EQ(a.ScreenBlt(0, 0, 4, 4, &video, 0, 0), 2);

    const std::vector<uint8_t> map(64, 0);
    failLock();
    EXPECT_EQ(a.BlendByMap(&video, &b, map.data()), 1);
    EXPECT_EQ(a.BlendByMap(&b, &b, nullptr), 1);
    for (int call = 0; call < 4; ++call) {
        failLock();
        int r = 0;
        switch (call) {
        case 0: r = video.FillRectAlpha(0, 0, 1, 1, 9, 0, 0, 0); break;
        case 1: r = video.FadeToColor(9, 0, 0, 0); break;
        case 2: r = a.BrightCopy(&video, 9); break;
        case 3: r = video.Noise(0, 0, 0, 0); break;
        }
        EXPECT_EQ(r, 1) << call;
    }
    CDIB narrow;
    narrow.Create(7, 8, 1, 24);
    EXPECT_EQ(a.CopyFromDIB(&narrow), 1);

    // Filled with 9 so that the zeros must have been written by CrossFade, which has nothing to
    // draw at 20, 20 on an 8 x 8 surface.
    int out[4] = {9, 9, 9, 9};
    a.CrossFade(out, &b, 20, 20, 4, 4, &b, 0, 0, 100);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 0, 0}));
    // An unknown format still returns 0 and shows up in the log alone. The second message names
    // the MMX path, so it relies on Start's default.
    a.SetPixelFormat(1234);
    EXPECT_EQ(a.Noise(0, 0, 0, 0), 0);
    EXPECT_TRUE(Logged("CDirectDrawSurface::Noiseで謎のピクセルフォーマットが… 1234"));
    EXPECT_EQ(a.InnerAlphaBlt(0, 0, 4, 4, &b, 0, 0), 0);
    EXPECT_TRUE(Logged("CDirectDrawSurface::InnerAlphaBlt(MMX on)で謎のピクセルフォーマットが…"));
    a.SetPixelFormat(565);
}

// The sizes the operations used to trust: a smaller A, B or source is clipped to, and a
// rectangle outside the image is cut; valid input draws what it always drew.
TEST_F(SurfaceBlits, SmallerPicturesAndOutsideRectanglesAreClipped) {
    Start(32);
    CDirectDrawSurface dst, big, small;
    ASSERT_EQ(dst.Create(8, 6, 0x800), 0);
    ASSERT_EQ(big.Create(8, 6, 0x800), 0);
    ASSERT_EQ(small.Create(3, 2, 0x800), 0);
    std::mt19937 rng(5);
    Randomise(dst, rng);
    Randomise(big, rng);
    Randomise(small, rng);

    int out[4];
    dst.ClearDirtyRect();
    // A is the small picture here and B is in the BlendByMap below; in both cases the 3 x 2
    // overlap bounds what is drawn and marked dirty.
    dst.CrossFade(out, &small, 0, 0, 8, 6, &big, 0, 0, 77);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 3, 2}));
    EXPECT_EQ(Dirty(dst), (std::vector<int>{0, 0, 3, 2}));

    const std::vector<uint8_t> map(48, 200);
    std::vector<uint8_t> before = Bytes(dst);
    dst.ClearDirtyRect();
    EXPECT_EQ(dst.BlendByMap(&big, &small, map.data()), 0);
    EXPECT_EQ(Dirty(dst), (std::vector<int>{0, 0, 3, 2}));
    // Column 3 is the first beyond the cut; at 4 bytes a pixel it starts at byte 12 and must be
    // unchanged.
    EXPECT_EQ(Pixel(dst, 3, 0), before[12] | before[13] << 8 | before[14] << 16 | static_cast<uint32_t>(before[15]) << 24);

    EXPECT_EQ(dst.BrightCopy(&small, 0), 0);
    EXPECT_EQ(Pixel(dst, 2, 1), Pixel(small, 2, 1));

    before = Bytes(dst);
    // Cut to columns 6 and 7, rows 4 and 5. The check below masks off the fourth byte, which this
    // fill leaves as it was.
    EXPECT_EQ(dst.FillRectAlpha(6, 4, 10, 10, 255, 0, 0, 0), 0);
    EXPECT_EQ(Pixel(dst, 7, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(dst, 5, 5), Pixel(dst, 5, 5));
    // A rectangle wholly outside still returns 0 here, unlike FillRect, which returns 2.
    EXPECT_EQ(dst.FillRectAlpha(-20, -20, 5, 5, 255, 0, 0, 0), 0);
}

// The values the rules pin down, one row per case.
TEST_F(SurfaceBlits, PinnedValues) {
    struct Row {
        const char* what;
        int bits;
        bool mmx;
        uint32_t a, b;
        int level;
        uint32_t want;
    };
    // Level 128 from black to white is 255 * 128 / 255 = 128 by the table rule and 255 * 128 / 256
    // = 127 by the MMX rule. In 565, blue 31 at level 1 is 31 * 255 / 256 = 30.
    const Row rows[] = {
        {"888 cross-fade plain", 24, false, 0x000000, 0xFFFFFF, 128, 0x808080},
        {"888 cross-fade mmx (8-byte group)", 24, true, 0x000000, 0xFFFFFF, 128, 0x7F7F7F},
        {"565 cross-fade plain, blue 31 at level 1", 16, false, 31, 0, 1, 30},
        {"565 cross-fade mmx tail pixel uses the plain weights", 16, true, 31, 0, 1, 30},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start(row.bits, row.mmx);
        CDirectDrawSurface dst, a, b;
        // The width of 3 decides the path: in 888 it is 9 bytes, so pixel 0 lies in an 8-byte
        // group; in 565 it is 6 bytes, too few for a group.
        ASSERT_EQ(dst.Create(3, 1, 0x800), 0);
        ASSERT_EQ(a.Create(3, 1, 0x800), 0);
        ASSERT_EQ(b.Create(3, 1, 0x800), 0);
        for (int x = 0; x < 3; ++x) {
            SetPixel(a, x, 0, row.a);
            SetPixel(b, x, 0, row.b);
        }
        int out[4];
        dst.CrossFade(out, &a, 0, 0, 3, 1, &b, 0, 0, row.level);
        EXPECT_EQ(Pixel(dst, 0, 0), row.want);
    }
    // Level 0 draws nothing, 255 copies B; both report zeros.
    Start(16);
    CDirectDrawSurface dst, a, b;
    ASSERT_EQ(dst.Create(4, 4, 0x800), 0);
    ASSERT_EQ(a.Create(4, 4, 0x800), 0);
    ASSERT_EQ(b.Create(4, 4, 0x800), 0);
    b.FillRect(0, 0, 4, 4, 255, 255, 255);
    int out[4] = {1, 1, 1, 1};
    dst.CrossFade(out, &a, 0, 0, 4, 4, &b, 0, 0, 0);
    EXPECT_EQ(Pixel(dst, 1, 1), 0u);
    dst.ClearDirtyRect();
    dst.CrossFade(out, &a, 0, 0, 4, 4, &b, 0, 0, 255);
    EXPECT_EQ(Pixel(dst, 1, 1), 0xFFFFu);
    EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Dirty(dst), (std::vector<int>{0, 0, 4, 4}));
    // An all-255 map gives B exactly in 565.
    const std::vector<uint8_t> full(16, 255);
    EXPECT_EQ(dst.BlendByMap(&a, &b, full.data()), 0);
    EXPECT_EQ(Pixel(dst, 3, 3), 0xFFFFu);
    // Fade to black at 255: floor(31 * 1 / 256) = 0.
    EXPECT_EQ(dst.FadeToColor(255, 0, 0, 0), 0);
    EXPECT_EQ(Pixel(dst, 2, 2), 0u);
    // 2 x 2 stretched to 4 x 4 repeats each source pixel in a 2 x 2 block.
    CDirectDrawSurface two;
    ASSERT_EQ(two.Create(2, 2, 0x800), 0);
    SetPixel(two, 0, 0, 1);
    SetPixel(two, 1, 0, 2);
    SetPixel(two, 0, 1, 3);
    SetPixel(two, 1, 1, 4);
    // Adding needs a black start for the sums to equal the source values 1 to 4.
    dst.FillRect(0, 0, 4, 4, 0, 0, 0);
    EXPECT_EQ(dst.AddStretchBlt(0, 0, 4, 4, &two), 0);
    EXPECT_EQ(Pixel(dst, 1, 1), 1u);
    EXPECT_EQ(Pixel(dst, 2, 1), 2u);
    EXPECT_EQ(Pixel(dst, 1, 2), 3u);
    EXPECT_EQ(Pixel(dst, 3, 3), 4u);
    // A white source added anywhere gives white; screened it gives d + floor(s * (31 - d) / 32).
    EXPECT_EQ(dst.AddStretchBlt(0, 0, 4, 4, &b), 0);
    EXPECT_EQ(Pixel(dst, 0, 0), 0xFFFFu);
    dst.FillRect(0, 0, 4, 4, 80, 80, 80);  // fields 10, 20, 10
    EXPECT_EQ(dst.ScreenBlt(0, 0, 4, 4, &b, 0, 0), 0);
    // Red and blue come to 10 + 20 = 30 and green to 20 + 42 = 62, so white screened on this grey
    // stops one short of full in each field.
    EXPECT_EQ(Pixel(dst, 0, 0), (10u + 31 * 21 / 32) << 11 | (20u + 63 * 43 / 64) << 5 | (10u + 31 * 21 / 32));
    // Invert twice restores 565.
    const uint32_t p = Pixel(dst, 0, 0);
    dst.Invert();
    dst.Invert();
    EXPECT_EQ(Pixel(dst, 0, 0), p);
}

}  // namespace
