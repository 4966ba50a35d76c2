#include "engine/image/DirectDrawSurface.h"

#include <cstring>
#include <string>

#include "engine/display/DirectDrawManager.h"
#include "engine/display/SurfaceRegistry.h"
#include "engine/image/ClipBlt.h"
#include "tests/engine/display/DisplayFixture.h"
#include "tools/bmpwriter/BmpWriter.h"

namespace {

using nuv::headless::DirectDrawCall;

// All zeros means empty, so the first rectangle has to replace it. A plain union of {0,0,0,0} and
// {10,10,20,20} would give {0,0,20,20}. Later ones take the smaller left and top and the larger
// right and bottom: {5,5,6,6} with {10,2,40,50} gives {5,2,40,50}.
TEST(DirtyRect, GrowsToEncloseAndTreatsAllZeroAsEmpty) {
    struct Row {
        const char* name;
        std::vector<RECT> added;
        RECT expected;
    } rows[] = {
        {"zero into empty stays empty", {{0, 0, 0, 0}}, {0, 0, 0, 0}},
        {"first replaces", {{10, 10, 20, 20}}, {10, 10, 20, 20}},
        {"union", {{10, 10, 20, 20}, {0, 0, 5, 5}}, {0, 0, 20, 20}},
        {"inside changes nothing", {{0, 0, 30, 30}, {5, 5, 6, 6}}, {0, 0, 30, 30}},
        {"grows right and down", {{5, 5, 6, 6}, {10, 2, 40, 50}}, {5, 2, 40, 50}},
    };
    for (const Row& r : rows) {
        CDirectDrawSurface s;
        for (const RECT& a : r.added) s.AddDirtyRect(a.left, a.top, a.right, a.bottom);
        RECT got;
        s.GetDirtyRect(&got.left, &got.top, &got.right, &got.bottom);
        EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right, got.bottom}),
                  std::vector<LONG>({r.expected.left, r.expected.top, r.expected.right, r.expected.bottom}))
            << r.name;
        // Every non-empty rectangle in the table has a right edge above zero, so that field alone
        // tells which answer to expect.
        EXPECT_EQ(s.HasDirtyRect(), r.expected.right != 0 ? 1u : 0u) << r.name;
        s.ClearDirtyRect();
        EXPECT_EQ(s.HasDirtyRect(), 0u);
    }
}

// A 10x8 source onto a 20x10 destination, rectangle and source block of the same size.
ClipBltRecord Transfer(int dx, int dy, int w, int h, int sx, int sy) {
    ClipBltRecord r;
    r.dstX = dx;
    r.dstY = dy;
    r.dstImageWidth = 20;
    r.dstImageHeight = 10;
    r.srcImageWidth = 10;
    r.srcImageHeight = 8;
    // The rectangle is the part of the destination to fill. Here it equals the block, so just the
    // image edges can cut the copy.
    r.rectX = dx;
    r.rectY = dy;
    r.rectWidth = w;
    r.rectHeight = h;
    r.srcX = sx;
    r.srcY = sy;
    r.srcWidth = w;
    r.srcHeight = h;
    return r;
}

// Whatever is cut from one side must move the other by as much. A 6x4 block going to (5, 5) from
// source (-2, -1) loses two columns and one row: it lands at (7, 6), reads from (0, 0) and
// measures 4x3. With both sides starting at -1, the same lost column serves both: 12 becomes 11,
// and the source width then limits it to 10. In the last row the cut moves x from 18 to 21, past
// the width of 20, so nothing is left.
TEST(ClipBlt, EveryOverhangKeepsSourceAndDestinationInStep) {
    struct Row {
        const char* name;
        ClipBltRecord in;
        int result, dx, dy, sx, sy, w, h;
    } rows[] = {
        {"inside", Transfer(2, 1, 4, 3, 1, 2), 1, 2, 1, 1, 2, 4, 3},
        {"source starts left and above", Transfer(5, 5, 6, 4, -2, -1), 1, 7, 6, 0, 0, 4, 3},
        {"source runs past right and bottom", Transfer(0, 0, 6, 6, 7, 5), 1, 0, 0, 7, 5, 3, 3},
        {"destination starts left and above", Transfer(-3, -2, 6, 5, 0, 0), 1, 0, 0, 3, 2, 3, 3},
        {"destination runs past right and bottom", Transfer(17, 8, 6, 5, 1, 1), 1, 17, 8, 1, 1, 3, 2},
        {"both sides cut", Transfer(-1, 0, 12, 8, -1, 0), 1, 0, 0, 0, 0, 10, 8},
        {"zero width", Transfer(0, 0, 0, 3, 0, 0), 0, 0, 0, 0, 0, 0, 0},
        {"wholly outside the destination", Transfer(20, 0, 3, 3, 0, 0), 0, 0, 0, 0, 0, 0, 0},
        {"wholly outside the source", Transfer(0, 0, 3, 3, -3, 0), 0, 0, 0, 0, 0, 0, 0},
        {"source cut moves it off the destination", Transfer(18, 0, 4, 2, -3, 0), 0, 0, 0, 0, 0, 0, 0},
    };
    for (Row& r : rows) {
        EXPECT_EQ(ClipBlt(&r.in), r.result) << r.name;
        // When nothing remains to copy, the output fields are not checked, so callers should look
        // at the result first.
        if (!r.result) continue;
        EXPECT_EQ(std::vector<int>({r.in.outDstX, r.in.outDstY, r.in.outSrcX, r.in.outSrcY, r.in.outWidth,
                                    r.in.outHeight}),
                  std::vector<int>({r.dx, r.dy, r.sx, r.sy, r.w, r.h}))
            << r.name;
    }
}

// The source start moves with the rectangle: filling from (2, 3) inside a block placed at (0, 0)
// reads from source (2, 3), not from the block's corner.
TEST(ClipBlt, AFillRectangleSmallerThanTheBlock) {
    ClipBltRecord r = Transfer(0, 0, 8, 8, 0, 0);
    r.rectX = 2;
    r.rectY = 3;
    r.rectWidth = 3;
    r.rectHeight = 2;
    ASSERT_EQ(ClipBlt(&r), 1);
    EXPECT_EQ(std::vector<int>({r.outDstX, r.outDstY, r.outSrcX, r.outSrcY, r.outWidth, r.outHeight}),
              std::vector<int>({2, 3, 2, 3, 3, 2}));
}

class SurfaceTest : public DisplayTest {
protected:
    void Start(int bits) {
        SetDisplayBpp(bits);
        // Tests call Start several times, and a surface that already holds an image refuses a new
        // one, so the old primary goes first. The depth is set before Init, and the primary is
        // created from the initialised manager.
        primary.Release();
        ASSERT_EQ(manager.Init(Hwnd(), 0, 0), 0);
        ASSERT_EQ(manager.CreatePrimarySurface(&primary), 0);
    }
    void WritePicture(const char* name, std::vector<uint8_t> bgr, int width, int height) {
        nuv::bmpwriter::Picture p;
        p.width = width;
        p.height = height;
        p.bgr = std::move(bgr);
        // Alpha counts up from 10, so the third pixel carries 12, the value the load test looks
        // for.
        for (int i = 0; i < width * height; ++i) p.alpha.push_back(static_cast<uint8_t>(10 + i));
        ASSERT_TRUE(nuv::bmpwriter::WriteFile((dir / name).string(), p, nuv::bmpwriter::Kind::Rgb24Alpha));
        // Names are appended to this string, so it needs the closing slash. Load finds the picture
        // by its bare name only after this.
        g_appDirectory = dir.string() + "/";
    }
    // A reference to the manager the engine itself uses, so a pixel format set here also applies
    // to surfaces that are made or loaded afterwards.
    CDirectDrawManager& manager = *GetDirectDrawManager();
    CDirectDrawSurface primary;
};

TEST_F(SurfaceTest, CreationKeepsPitchSizeAndMemoryForEveryFormat) {
    struct Row {
        int bits;
        uint32_t code;
        int bytes;
    } rows[] = {{15, 555, 2}, {16, 565, 2}, {24, 888, 3}, {32, 8888, 4}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bits);
        Start(r.bits);
        CDirectDrawSurface s;
        ASSERT_EQ(s.Create(7, 5, 0x800), 0);
        EXPECT_EQ(s.GetPixelFormat(), r.code);
        EXPECT_EQ(s.GetWidth(), 7);
        EXPECT_EQ(s.GetHeight(), 5);  // the spare rows are not picture rows
        // The expected pitch has no padding: 7 pixels at 2 bytes give 14 and at 3 bytes give 21,
        // unlike the rows of a CDIB, which round up to 4.
        EXPECT_EQ(s.GetPitch(), 7 * r.bytes);
        EXPECT_EQ(s.GetAlphaPlane()->GetWidth(), 7);
        EXPECT_NE(s.Lock(), nullptr);
        EXPECT_EQ(s.Create(7, 5, 0x800), 1);  // holds one already
        EXPECT_EQ(g_surfaceRegistry.surfaces.back(), &s);
        s.Release();
        EXPECT_EQ(s.GetSurface(), nullptr);
        EXPECT_EQ(s.Lock(), nullptr);
        // The registry must drop the surface on Release, or it would keep a pointer to an object
        // that is about to go out of scope.
        EXPECT_NE(g_surfaceRegistry.surfaces.back(), &s);
    }
}

TEST_F(SurfaceTest, VideoMemoryIsLockedEachTimeAndReportsInjectedFailures) {
    Start(32);
    CDirectDrawSurface video, system;
    ASSERT_EQ(video.Create(4, 4, 0x4000), 0);
    ASSERT_EQ(system.Create(4, 4, 0x800), 0);
    EXPECT_EQ(video.GetMemoryCaps(), 0x4000u);
    uint8_t* kept = system.Lock();
    // One failure is queued for the next DirectDraw Lock. The system-memory surface leaves it
    // unused, since it returns its kept pointer, and the video surface then runs into it.
    nuv::headless::FailDirectDraw(DirectDrawCall::Lock, 1, DDERR_SURFACEBUSY);
    EXPECT_EQ(system.Lock(), kept);  // never asks DirectDraw
    EXPECT_EQ(video.Lock(), nullptr);
    EXPECT_NE(video.Lock(), nullptr);  // the failure is used up
    EXPECT_EQ(video.Unlock(), 0);
    // Losing the surfaces makes a video lock fail, while the pointer of the system-memory surface
    // stays the same.
    nuv::headless::LoseSurfaces();
    EXPECT_EQ(video.Lock(), nullptr);
    EXPECT_EQ(system.Lock(), kept);
}

TEST_F(SurfaceTest, FailedVideoMemoryIsRetriedInSystemMemory) {
    Start(16);
    nuv::headless::FailDirectDraw(DirectDrawCall::CreateSurface, 1, DDERR_OUTOFVIDEOMEMORY);
    CDirectDrawSurface s;
    // The first attempt uses up the failure and the second one succeeds, so Create reports success
    // and only the memory caps show where the surface ended up.
    ASSERT_EQ(s.Create(4, 4, 0x4000), 0);
    EXPECT_EQ(s.GetMemoryCaps(), 0x800u);
    // Two failures cover both the first attempt and the retry, so the error code reaches the
    // caller.
    nuv::headless::FailDirectDraw(DirectDrawCall::CreateSurface, 2, DDERR_GENERIC);
    CDirectDrawSurface none;
    EXPECT_EQ(none.CreateSurface(manager.GetDirectDraw(), 4, 4, 0x4000, 565), DDERR_GENERIC);
    EXPECT_EQ(none.Create(4, 4, 0x800), 0);  // both failures were used by the first attempt
}

TEST_F(SurfaceTest, LoadingConvertsThroughGdiSoPureGreenIsTheKey) {
    // Pure green, white, a colour whose low bits are dropped.
    WritePicture("key.bmp", {0, 255, 0, 255, 255, 255, 0x17, 0x2B, 0x3F}, 3, 1);
    // The bytes of the third pixel are blue 0x17, green 0x2B and red 0x3F. In 16 bits green keeps
    // six bits: 7 << 11 | 10 << 5 | 2 = 0x3942, stored low byte first as 42 39. In 15 bits the
    // same colour becomes 0x1CA2. Pure green fills just the green field in each format, which lets
    // it serve as an exact key.
    struct Row {
        int bits;
        std::vector<uint8_t> bytes;
    } rows[] = {
        {15, {0xE0, 0x03, 0xFF, 0x7F, 0xA2, 0x1C}},  // (0x3F>>3)<<10 | (0x2B>>3)<<5 | 0x17>>3
        {16, {0xE0, 0x07, 0xFF, 0xFF, 0x42, 0x39}},
        {24, {0, 255, 0, 255, 255, 255, 0x17, 0x2B, 0x3F}},
        {32, {0, 255, 0, 0, 255, 255, 255, 0, 0x17, 0x2B, 0x3F, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bits);
        Start(r.bits);
        CDirectDrawSurface s;
        ASSERT_EQ(s.Load("key.bmp", nullptr), 0);
        EXPECT_EQ(std::vector<uint8_t>(s.Lock(), s.Lock() + r.bytes.size()), r.bytes);
        EXPECT_EQ(s.HasAlpha(), 1u);
        EXPECT_EQ(s.GetAlphaPlane()->GetRow(0)[2], 12);
        EXPECT_EQ(s.GetFileName(), "key.bmp");
        EXPECT_EQ(s.Load("key.bmp", nullptr), 1);  // keeps the picture it has
        // Released and made blank again, it has no picture alpha left.
        s.Release();
        EXPECT_EQ(s.HasAlpha(), 0u);
        ASSERT_EQ(s.Create(3, 1, 0x800), 0);
        EXPECT_EQ(s.HasAlpha(), 0u);
    }
}

TEST_F(SurfaceTest, LoadResults) {
    WritePicture("pic.bmp", {1, 2, 3}, 1, 1);
    Start(16);
    CDirectDrawSurface missing;
    EXPECT_EQ(missing.Load("none.bmp", nullptr), 0);  // stays without image
    EXPECT_EQ(missing.GetSurface(), nullptr);
    // Without a surface nothing was loaded, and the caller is told why.
    nuv::headless::FailDirectDraw(DirectDrawCall::CreateSurface, 1, DDERR_OUTOFMEMORY);
    CDirectDrawSurface refused;
    // LoadFile hands back the DirectDraw code itself, while Load reduces the same failure to 1.
    EXPECT_EQ(refused.LoadFile(manager.GetDirectDraw(), "pic.bmp", 0x800, 565, nullptr), DDERR_OUTOFMEMORY);
    nuv::headless::FailDirectDraw(DirectDrawCall::CreateSurface, 1, DDERR_OUTOFMEMORY);
    EXPECT_EQ(refused.Load("pic.bmp", nullptr), 1);
    EXPECT_EQ(refused.GetSurface(), nullptr);

    // With pixel format 0 the picture stays in the DIB's own memory and Lock returns those bits. A
    // missing file then gives 1, whereas with a real format it gives 0 and leaves no surface.
    manager.SetPixelFormat(0);
    CDirectDrawSurface dib;
    EXPECT_EQ(dib.Load("none.bmp", nullptr), 1);
    EXPECT_EQ(dib.Load("pic.bmp", nullptr), 0);
    EXPECT_EQ(dib.GetPixelFormat(), 0u);
    EXPECT_EQ(dib.GetBits()[2], 3);
    EXPECT_EQ(dib.Lock(), dib.GetBits());
}

TEST_F(SurfaceTest, AttachKeepsTheWholeDescription) {
    Start(32);
    DDSURFACEDESC desc{};
    // DirectDraw requires dwSize to be filled in, and it reads only the fields that dwFlags names.
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = 6;
    desc.dwHeight = 4;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* frame = nullptr;
    ASSERT_EQ(manager.GetDirectDraw()->CreateSurface(&desc, &frame, nullptr), DD_OK);
    CDirectDrawSurface s;
    ASSERT_EQ(s.Attach(frame), 0);
    EXPECT_EQ(s.GetSurface(), frame);
    EXPECT_EQ(s.GetPixelFormat(), 8888u);
    EXPECT_EQ(s.GetSurfaceDesc().dwWidth, 6u);
    EXPECT_EQ(s.GetSurfaceDesc().dwHeight, 4u);  // no spare rows to subtract
    EXPECT_EQ(s.GetWidth(), 6);
    EXPECT_EQ(s.GetHeight(), 4);
    // Six pixels of 4 bytes make 24. The size, pitch and format are all taken from the attached
    // surface, since the caller passes nothing else.
    EXPECT_EQ(s.GetPitch(), 24);
    EXPECT_EQ(s.GetStride(), 24u);
    EXPECT_NE(s.Lock(), nullptr);
}

// Each listed error has its own log line. DDERR_SURFACEBUSY has none: its code is still returned,
// but nothing is written.
TEST_F(SurfaceTest, RestoreLogsItsFailuresByName) {
    Start(16);
    struct Row {
        HRESULT code;
        const char* line;
    } rows[] = {
        {DDERR_NOEXCLUSIVEMODE, "Restore DDERR_NOEXCLUSIVEMODE"},
        {DDERR_WRONGMODE, "Restore DDERR_WRONGMODE"},
        {DDERR_IMPLICITLYCREATED, "Restore DDERR_IMPLICITLYCREATED"},
        {DDERR_INVALIDOBJECT, "Restore DDERR_INVALIDOBJECT"},
        {DDERR_INVALIDPARAMS, "Restore DDERR_INVALIDPARAMS"},
        {DDERR_OUTOFMEMORY, "Restore DDERR_OUTOFMEMORY"},
        {DDERR_UNSUPPORTED, "Restore DDERR_UNSUPPORTED"},
        {DDERR_GENERIC, "Restore DDERR_GENERIC"},
        {DDERR_SURFACEBUSY, nullptr},
    };
    CDirectDrawSurface s;
    EXPECT_EQ(s.Restore(), 1);  // no surface
    ASSERT_EQ(s.Create(2, 2, 0x800), 0);
    EXPECT_EQ(s.Restore(), DD_OK);
    for (const Row& r : rows) {
        // The surface is lost first, then one Restore is made to fail with the row's code.
        nuv::headless::LoseSurfaces();
        nuv::headless::FailDirectDraw(DirectDrawCall::Restore, 1, r.code);
        const size_t before = Log().size();
        EXPECT_EQ(s.Restore(), r.code);
        std::vector<std::string> log = Log();
        if (r.line) {
            ASSERT_EQ(log.size(), before + 1);
            EXPECT_EQ(log.back(), r.line);
        } else {
            EXPECT_EQ(log.size(), before);
        }
        // The queued failure is used up, so this call succeeds and the next row starts from a
        // restored surface.
        EXPECT_EQ(s.Restore(), DD_OK);
    }
}

}  // namespace
