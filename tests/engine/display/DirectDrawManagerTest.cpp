/*
 * Checks how the manager turns pixel masks into format codes, opens the device and the primary,
 * and keeps a global list of live surfaces that it restores or rebuilds after a loss. The fixtures
 * build on each other: the first binds the shared manager on top of the headless window, the
 * second adds a real archive, a primary, a surface loaded by name and a blank one. The order in
 * that setup matters: display depth, then Init, then the primary, then the other surfaces, because
 * the primary fixes the pixel code.
 */
#include "engine/display/DirectDrawManager.h"

#include <filesystem>
#include <string>

#include "engine/display/SurfaceRegistry.h"
#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/image/DirectDrawSurface.h"
#include "tests/engine/display/DisplayFixture.h"
#include "tools/arcpack/ArchiveWriter.h"
#include "tools/bmpwriter/BmpWriter.h"

namespace {

// Flags say RGB for every format, even the 8-bit row with zero masks, so the manager has to reject
// that row by its bit count and masks.
DDPIXELFORMAT Format(DWORD bits, DWORD r, DWORD g, DWORD b) {
    DDPIXELFORMAT f{};
    f.dwSize = sizeof f;
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = bits;
    f.dwRBitMask = r;
    f.dwGBitMask = g;
    f.dwBBitMask = b;
    return f;
}

// The code spells the bits per channel, and 0 means a format that is not recognised. The bit count
// alone cannot decide: 555 and 565 both have 16 bits and differ only in their masks.
TEST(DirectDrawManagerCode, PixelFormatTable) {
    struct Row {
        const char* name;
        DDPIXELFORMAT format;
        uint32_t code;
    } rows[] = {
        {"555", Format(16, 0x7C00, 0x3E0, 0x1F), 555},
        {"565", Format(16, 0xF800, 0x7E0, 0x1F), 565},
        {"888", Format(24, 0xFF0000, 0xFF00, 0xFF), 888},
        {"8888", Format(32, 0xFF0000, 0xFF00, 0xFF), 8888},
        {"32 bits, blue first", Format(32, 0xFF, 0xFF00, 0xFF0000), 0},
        {"24-bit masks at 16 bits", Format(16, 0xFF0000, 0xFF00, 0xFF), 0},
        {"palettised", Format(8, 0, 0, 0), 0},
    };
    CDirectDrawManager manager;
    for (const Row& r : rows) EXPECT_EQ(manager.GetPixelFormatCode(r.format), r.code) << r.name;
}

class ManagerTest : public DisplayTest {
protected:
    // Bound when the fixture is constructed, which is before SetUp makes the window, so
    // GetDirectDrawManager() must give an object without one.
    CDirectDrawManager& m = *GetDirectDrawManager();
};

TEST_F(ManagerTest, TheRegistryHoldsEachSurfaceOnce) {
    CDirectDrawSurface a, b;
    CDirectDrawManager::AddSurface(&a);
    // The second add of the same pointer must change nothing; with b the count is then 2, not 3.
    CDirectDrawManager::AddSurface(&a);
    CDirectDrawManager::AddSurface(&b);
    EXPECT_EQ(g_surfaceRegistry.count, 2u);
    CDirectDrawManager::RemoveSurface(&a);
    EXPECT_EQ(g_surfaceRegistry.surfaces, (std::vector<CDirectDrawSurface*>{&b}));
    CDirectDrawManager::ClearSurfaceList();
    CDirectDrawManager::RemoveSurface(&b);  // nothing to unlink
    EXPECT_EQ(g_surfaceRegistry.count, 0u);
}

// These calls return 0 for success. With the last argument of Init at 1, Init and
// CreatePrimarySurface both report 1, yet CreateSurface still succeeds and gives plain memory with
// pixel code 0.
TEST_F(ManagerTest, UseDibCreatesNoDeviceAndEverySurfaceIsADib) {
    EXPECT_EQ(m.Init(Hwnd(), 0, 1), 1);
    EXPECT_EQ(m.GetDirectDraw(), nullptr);
    CDirectDrawSurface primary, surface;
    EXPECT_EQ(m.CreatePrimarySurface(&primary), 1);
    EXPECT_EQ(m.CreateSurface(&surface, 4, 3, 0x800), 0);
    EXPECT_EQ(surface.GetPixelFormat(), 0u);
    EXPECT_EQ(surface.GetSurface(), nullptr);
    EXPECT_NE(surface.GetBits(), nullptr);
    EXPECT_EQ(Log().front(), "CDirectDrawManager::Init()");
}

TEST_F(ManagerTest, ThePrimaryDecidesTheCodeForEveryDisplayFormat) {
    struct Row {
        int bits;
        uint32_t code;
    } rows[] = {{15, 555}, {16, 565}, {24, 888}, {32, 8888}};
    for (const Row& r : rows) {
        // Must come before Init, since the depth counts only for a device made afterwards.
        SetDisplayBpp(r.bits);
        ASSERT_EQ(m.Init(Hwnd(), 0, 0), 0);
        EXPECT_EQ(m.GetPixelFormat(), 0u);  // decided by the primary, not by Init
        CDirectDrawSurface primary;
        ASSERT_EQ(m.CreatePrimarySurface(&primary), 0);
        EXPECT_EQ(m.GetPixelFormat(), r.code) << r.bits;
        EXPECT_EQ(primary.GetPixelFormat(), r.code);
        EXPECT_EQ(primary.IsPrimary(), 1u);
        EXPECT_EQ(primary.GetMemoryCaps(), 0x4000u);
        EXPECT_EQ(m.CreatePrimarySurface(&primary), 1);  // holds one already
    }
    EXPECT_TRUE(Logged("DirectDrawCreate = 0"));
    EXPECT_TRUE(Logged("SetCooperativeLevel = 0"));
    EXPECT_TRUE(Logged("CreateClipper = 0"));
    EXPECT_TRUE(Logged("SetHWnd = 0"));
}

// A Pict archive with one picture, for rebuilding by name.
class RebuildTest : public ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        nuv::bmpwriter::Picture p;
        p.width = 2;
        p.height = 1;
        // Bytes run blue, green, red, so 0, 0, 255 is the red pixel.
        p.bgr = {0, 0, 255, 0, 255, 0};  // red, green
        arcpack::ArchiveWriter writer(true);
        std::string error;
        ASSERT_TRUE(writer.Add("pic.bmp", nuv::bmpwriter::Encode(p, nuv::bmpwriter::Kind::Rgb24), &error)) << error;
        ASSERT_TRUE(writer.WriteTo((dir / "Pict.arc").string(), &error)) << error;
        archive.SetKey(kArchiveIndexKey);
        ASSERT_EQ(archive.Open((dir / "Pict.arc").string().c_str()), 1u);
        // At 16 bits the two pixels become 565 words: red 0xF800 and green 0x07E0.
        SetDisplayBpp(16);
        ASSERT_EQ(m.Init(Hwnd(), 0, 0), 0);
        ASSERT_EQ(m.CreatePrimarySurface(&primary), 0);
        m.SetArchive(&archive);
        ASSERT_EQ(loaded.Load("pic.bmp", &archive), 0);
        ASSERT_EQ(blank.Create(3, 2, 0x800), 0);
        blank.Lock()[0] = 0x55;
    }
    // Reads the top row only, and the step of two bytes holds only for the 16-bit display chosen
    // in SetUp.
    uint16_t Word(CDirectDrawSurface& s, int x) {
        uint16_t w;
        std::memcpy(&w, s.Lock() + 2 * x, 2);
        return w;
    }
    CArchive archive;
    CDirectDrawSurface primary, loaded, blank;
};

TEST_F(RebuildTest, RestoredSurfacesKeepTheirPlaceAndTheirPicture) {
    nuv::headless::LoseSurfaces();
    // Taken after the loss but before the check, so an equal pointer later shows a restore in
    // place and not a new allocation.
    uint8_t* memory = blank.Lock();
    m.CheckSurfaceLost();
    EXPECT_EQ(g_surfaceRegistry.surfaces, (std::vector<CDirectDrawSurface*>{&primary, &loaded, &blank}));
    EXPECT_EQ(blank.Lock(), memory);
    EXPECT_EQ(blank.Lock()[0], 0x55);
    EXPECT_EQ(primary.GetSurface()->IsLost(), DD_OK);
    EXPECT_TRUE(Logged("check surface lost"));
}

TEST_F(RebuildTest, SurfacesThatCannotBeRestoredAreRebuiltAtTheEnd) {
    nuv::headless::LoseSurfaces();
    // Three failures, one for each surface. The list goes from primary, loaded, blank to loaded,
    // blank, primary, then blank, primary, loaded, and is back in its first order after the third
    // move.
    nuv::headless::FailDirectDraw(nuv::headless::DirectDrawCall::Restore, 3, DDERR_WRONGMODE);
    m.CheckSurfaceLost();
    // Each failed, left, and came back at the end, where the walk met it again.
    EXPECT_EQ(g_surfaceRegistry.surfaces, (std::vector<CDirectDrawSurface*>{&primary, &loaded, &blank}));
    EXPECT_EQ(primary.IsPrimary(), 1u);
    EXPECT_NE(primary.GetSurface(), nullptr);
    EXPECT_EQ(Word(loaded, 0), 0xF800);  // reloaded by name from the archive
    EXPECT_EQ(Word(loaded, 1), 0x07E0);
    EXPECT_EQ(loaded.GetFileName(), "pic.bmp");
    EXPECT_EQ(blank.GetWidth(), 3);
    EXPECT_EQ(blank.Lock()[0], 0);  // a blank surface comes back empty
    EXPECT_TRUE(Logged("Restore DDERR_WRONGMODE"));
}

// No surface is lost here, and still each is built anew: the 0x55 in the blank one is gone, while
// the loaded one gets its picture back.
TEST_F(RebuildTest, ReloadRebuildsEverySurfaceInItsPlace) {
    m.Reload();
    EXPECT_EQ(g_surfaceRegistry.surfaces, (std::vector<CDirectDrawSurface*>{&primary, &loaded, &blank}));
    EXPECT_NE(primary.GetSurface(), nullptr);
    EXPECT_EQ(Word(loaded, 1), 0x07E0);
    EXPECT_EQ(blank.GetHeight(), 2);
    EXPECT_EQ(blank.Lock()[0], 0);
    EXPECT_TRUE(Logged("CDirectDrawManager::Reload"));
}

}  // namespace
