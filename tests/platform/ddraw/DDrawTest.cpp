/*
 * Checks DirectDraw surfaces at 15, 16, 24 and 32 bits: their pixel formats, blits to the window
 * and between surfaces, result codes, and drawing through device contexts. A typical test starts
 * DirectDraw at one depth, writes pixels through Lock into an offscreen surface, blits to a
 * primary surface clipped to a window, and reads the window's image back as 0xRRGGBB values. The
 * fixture holds the DirectDraw object in dd; tests that go through several depths release it and
 * set it to null before the next Start. The primary is addressed in screen coordinates, so targets
 * are computed from the client origin.
 */
#include "platform/DDraw.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class DDrawTest : public HeadlessTest {
protected:
    // The variable is set before DirectDrawCreate, because the surfaces' format is to follow it.
    // dd must be null or already released here, as it is overwritten.
    void Start(int bits) {
        setenv("NUV_DISPLAY_BPP", std::to_string(bits).c_str(), 1);
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    }
    void TearDown() override {
        // Null when a test never started DirectDraw or has released it itself.
        if (dd) dd->Release();
    }
    // Returns a surface that the caller must release. The check is EXPECT and not ASSERT because
    // ASSERT needs a function returning void.
    IDirectDrawSurface* Offscreen(int w, int h, DWORD caps = DDSCAPS_SYSTEMMEMORY) {
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = static_cast<DWORD>(w);
        d.dwHeight = static_cast<DWORD>(h);
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | caps;
        IDirectDrawSurface* s = nullptr;
        EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DD_OK);
        return s;
    }
    // A window at (100, 50) whose 8x6 client area starts 3 + 18 pixels inside.
    HWND Window() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "DDrawTest";
        RegisterClassA(&wc);
        // The frame adds 3 + 3 across and 21 + 3 down around the 8x6 client area.
        return CreateWindowExA(0, "DDrawTest", "t", 0x00CA0000, 100, 50, 8 + 6, 6 + 24, nullptr, nullptr, nullptr,
                               nullptr);
    }
    // Makes the primary surface with a clipper bound to the window, so that blits reach only its
    // client area. The caller releases the surface.
    IDirectDrawSurface* Primary(HWND hwnd) {
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS;
        d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        IDirectDrawSurface* p = nullptr;
        EXPECT_EQ(dd->CreateSurface(&d, &p, nullptr), DD_OK);
        IDirectDrawClipper* c = nullptr;
        EXPECT_EQ(dd->CreateClipper(0, &c, nullptr), DD_OK);
        EXPECT_EQ(c->SetHWnd(0, hwnd), DD_OK);
        EXPECT_EQ(p->SetClipper(c), DD_OK);
        // The surface keeps its own reference to the clipper, so this one can go.
        c->Release();
        return p;
    }
    IDirectDraw* dd = nullptr;
};

// Each field is shifted up to eight bits with zeros below. At 15 bits 0x7C1F has red and blue at
// 31, and 31 << 3 is 0xF8, giving 0xF800F8. At 16 bits green has six bits, and 63 << 2 is 0xFC.
// The format reports 16 bits per pixel for a depth of 15.
TEST_F(DDrawTest, TheDisplayFormatFollowsNuvDisplayBpp) {
    struct Row {
        int bits;
        DWORD count, r, g, b;
        int bytes;
        uint32_t pixel;      // one stored pixel ...
        uint32_t shown;      // ... as the window shows it
    } rows[] = {
        {15, 16, 0x7C00, 0x3E0, 0x1F, 2, 0x7C1F, 0xF800F8},   // no low bits are copied in
        {16, 16, 0xF800, 0x7E0, 0x1F, 2, 0x07E0, 0x00FC00},
        {24, 24, 0xFF0000, 0xFF00, 0xFF, 3, 0x123456, 0x123456},
        {32, 32, 0xFF0000, 0xFF00, 0xFF, 4, 0xAB123456, 0x123456},  // the fourth byte is not shown
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bits);
        nuv::headless::Reset();
        Start(r.bits);
        IDirectDrawSurface* s = Offscreen(5, 3);
        DDPIXELFORMAT f{};
        ASSERT_EQ(s->GetPixelFormat(&f), DD_OK);
        EXPECT_EQ(std::vector<DWORD>({f.dwRGBBitCount, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask}),
                  std::vector<DWORD>({r.count, r.r, r.g, r.b}));
        DDSURFACEDESC d{};
        ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        // Rows are packed with no padding: five pixels at 24 bits take 15 bytes.
        EXPECT_EQ(d.lPitch, 5 * r.bytes);
        // Writes pixel 1, 1: one row plus one pixel in. Copying the low bytes works for three-byte
        // pixels too, which have no integer type.
        std::memcpy(static_cast<uint8_t*>(d.lpSurface) + d.lPitch + r.bytes, &r.pixel, r.bytes);
        s->Unlock(nullptr);

        HWND hwnd = Window();
        IDirectDrawSurface* p = Primary(hwnd);
        POINT o{0, 0};
        ClientToScreen(hwnd, &o);
        // Source pixel 1, 1 goes to client pixel 2, 3, which is read back below at 3 * stride + 2.
        RECT from{1, 1, 2, 2}, to{o.x + 2, o.y + 3, o.x + 3, o.y + 4};
        ASSERT_EQ(p->Blt(&to, s, &from, DDBLT_WAIT, nullptr), DD_OK);
        nuv::WindowImage image{};
        ASSERT_TRUE(nuv::LockWindowImage(hwnd, &image));
        EXPECT_EQ(image.pixels[3 * image.stride + 2], r.shown);
        p->Release();
        s->Release();
        dd->Release();
        // Null again, so that TearDown does not release the object a second time.
        dd = nullptr;
    }
}

TEST_F(DDrawTest, BlitsToThePrimaryAreClippedToTheClientAreaAndPresented) {
    Start(32);
    HWND hwnd = Window();
    IDirectDrawSurface* p = Primary(hwnd);
    IDirectDrawSurface* s = Offscreen(20, 20);
    DDSURFACEDESC d{};
    s->Lock(nullptr, &d, 0, nullptr);
    auto* px = static_cast<uint32_t*>(d.lpSurface);
    // Each pixel holds its own index, x + 20 * y, so a value read in the window tells where it
    // came from.
    for (int i = 0; i < 400; ++i) px[i] = static_cast<uint32_t>(i);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    // Starts 2 left of and 1 above the client area and runs past its right and bottom.
    RECT to{o.x - 2, o.y - 1, o.x + 18, o.y + 19}, from{0, 0, 20, 20};
    int presents = nuv::headless::PresentCount();
    ASSERT_EQ(p->Blt(&to, s, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(nuv::headless::PresentCount(), presents + 1);
    nuv::WindowImage image{};
    ASSERT_TRUE(nuv::LockWindowImage(hwnd, &image));
    // Clipping the target moves the source along: client 0, 0 shows source 2, 1, which is 22, and
    // client 7, 5 shows source 9, 6, which is 129.
    EXPECT_EQ(image.pixels[0], 1u * 20 + 2);
    EXPECT_EQ(image.pixels[5 * image.stride + 7], 6u * 20 + 9);
    // Outside the screen rectangle nothing is drawn, and an empty source copies nothing.
    RECT away{o.x + 100, o.y, o.x + 120, o.y + 20}, none{0, 0, 0, 0};
    EXPECT_EQ(p->Blt(&away, s, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(p->Blt(&to, s, &none, DDBLT_WAIT, nullptr), DD_OK);
    // Both calls succeed, yet neither counts as a present.
    EXPECT_EQ(nuv::headless::PresentCount(), presents + 1);
    // Five pixels beyond the 20x20 source on both axes. A target may stick out and is clipped; a
    // source that does is refused.
    RECT outside{15, 15, 25, 25};
    EXPECT_EQ(p->Blt(&to, s, &outside, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    p->Release();
    s->Release();
}

// The same blit is done twice with some pixels changed between. The second presents one rectangle
// enclosing the changes, right and bottom exclusive: pixels 1, 1 and 6, 1 and 3, 4 give 1, 1, 7,
// 5. Changes that are not shown, like those in the fourth byte, present nothing.
TEST_F(DDrawTest, AFrameBlittedToThePrimaryAgainPresentsOnlyThePixelsThatChanged) {
    struct Row {
        const char* name;
        int bits;
        std::vector<POINT> changed;  // pixels of the 8x6 picture given another value
        uint32_t flip;               // what changes in them
        RECT shown;                  // the present; empty: none
    } rows[] = {
        {"the same picture", 32, {}, 0xFF, {}},
        {"one pixel", 32, {{5, 2}}, 0xFF, {5, 2, 6, 3}},
        {"a later row inside the first", 32, {{1, 1}, {6, 1}, {3, 4}}, 0xFF, {1, 1, 7, 5}},
        {"a later row further right", 32, {{2, 1}, {7, 4}}, 0xFF, {2, 1, 8, 5}},
        {"a later row further left", 32, {{6, 0}, {0, 5}}, 0xFF, {0, 0, 7, 6}},
        {"only the unshown fourth byte", 32, {{4, 4}}, 0xFF000000, {}},
        {"a 565 pixel", 16, {{3, 3}, {4, 3}}, 0x1F, {3, 3, 5, 4}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row counts presents from zero.
        nuv::headless::Reset();
        Start(r.bits);
        HWND hwnd = Window();
        IDirectDrawSurface* p = Primary(hwnd);
        IDirectDrawSurface* s = Offscreen(8, 6);
        const int bytes = r.bits / 8;
        DDSURFACEDESC d{};
        ASSERT_EQ(s->Lock(nullptr, &d, 0, nullptr), DD_OK);
        auto* px = static_cast<uint8_t*>(d.lpSurface);
        for (int i = 0; i < 48; ++i) {
            // The 48 values differ from each other, so a pixel copied to the wrong place would
            // show. At 16 bits the low two bytes are used.
            const uint32_t v = 0x010203u * static_cast<uint32_t>(i + 1);
            std::memcpy(px + i * bytes, &v, static_cast<size_t>(bytes));
        }
        POINT o{0, 0};
        ClientToScreen(hwnd, &o);
        RECT to{o.x, o.y, o.x + 8, o.y + 6};
        ASSERT_EQ(p->Blt(&to, s, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        // The first blit fills the window and is the one present that the counts below start from.
        ASSERT_EQ(nuv::headless::PresentCount(), 1);
        for (const POINT& c : r.changed) {
            // Rows lie 8 * bytes apart, since surfaces have no padding.
            uint8_t* at = px + (c.y * 8 + c.x) * bytes;
            uint32_t v = 0;
            std::memcpy(&v, at, static_cast<size_t>(bytes));
            v ^= r.flip;
            std::memcpy(at, &v, static_cast<size_t>(bytes));
        }
        ASSERT_EQ(p->Blt(&to, s, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        // An empty rectangle in the table means that no second present is expected.
        const bool shown = r.shown.left < r.shown.right;
        EXPECT_EQ(nuv::headless::PresentCount(), shown ? 2 : 1);
        if (shown) {
            const RECT got = nuv::headless::LastPresent();
            EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right, got.bottom}),
                      std::vector<LONG>({r.shown.left, r.shown.top, r.shown.right, r.shown.bottom}));
        }
        // The window holds the new picture wherever it was presented.
        nuv::WindowImage image{};
        ASSERT_TRUE(nuv::LockWindowImage(hwnd, &image));
        for (const POINT& c : r.changed) {
            uint32_t v = 0;
            std::memcpy(&v, px + (c.y * 8 + c.x) * bytes, static_cast<size_t>(bytes));
            // At 16 bits the stored value is not the shown colour, so only 32-bit rows compare
            // directly, without the fourth byte.
            if (r.bits == 32) {
                EXPECT_EQ(image.pixels[c.y * image.stride + c.x], v & 0xFFFFFF);
            }
        }
        s->Release();
        p->Release();
        dd->Release();
        dd = nullptr;
    }
}

TEST_F(DDrawTest, OffscreenBltCopiesAndStretchesNearestNeighbour) {
    Start(16);
    IDirectDrawSurface* a = Offscreen(2, 1);
    IDirectDrawSurface* b = Offscreen(4, 2);
    DDSURFACEDESC d{};
    a->Lock(nullptr, &d, 0, nullptr);
    uint16_t words[2] = {0x1111, 0x2222};
    std::memcpy(d.lpSurface, words, 4);
    // Null rectangles mean the whole surfaces. Going from 2x1 to 4x2 repeats each pixel twice
    // across and the row twice down, with no blending.
    ASSERT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    b->Lock(nullptr, &d, 0, nullptr);
    std::vector<uint16_t> got(8);
    std::memcpy(got.data(), d.lpSurface, 16);
    EXPECT_EQ(got, (std::vector<uint16_t>{0x1111, 0x1111, 0x2222, 0x2222, 0x1111, 0x1111, 0x2222, 0x2222}));
    a->Release();
    b->Release();
}

TEST_F(DDrawTest, InjectedFaultsGiveEveryResultCode) {
    Start(32);
    IDirectDrawSurface* s = Offscreen(4, 4, DDSCAPS_VIDEOMEMORY);
    IDirectDrawSurface* t = Offscreen(4, 4);
    DDSURFACEDESC d{};
    ASSERT_EQ(s->Lock(nullptr, &d, 0, nullptr), DD_OK);
    void* memory = d.lpSurface;

    // The next two Lock calls fail with this code; the third works again.
    nuv::headless::FailDirectDraw(nuv::headless::DirectDrawCall::Lock, 2, DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DD_OK);

    nuv::headless::LoseSurfaces();
    HDC dc = nullptr;
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACELOST);
    // The loss is also reported when the lost surface is the source of a blit.
    EXPECT_EQ(t->Blt(nullptr, s, nullptr, 0, nullptr), DDERR_SURFACELOST);
    nuv::headless::FailDirectDraw(nuv::headless::DirectDrawCall::Restore, 1, DDERR_WRONGMODE);
    // The injected failure is used up by this call, so the next Restore succeeds.
    EXPECT_EQ(s->Restore(), DDERR_WRONGMODE);
    EXPECT_EQ(s->Restore(), DD_OK);
    ASSERT_EQ(s->Lock(nullptr, &d, 0, nullptr), DD_OK);
    EXPECT_EQ(d.lpSurface, memory);  // the memory never moves

    nuv::headless::FailDirectDraw(nuv::headless::DirectDrawCall::CreateSurface, 1, DDERR_OUTOFVIDEOMEMORY);
    DDSURFACEDESC want{};
    want.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    want.dwWidth = want.dwHeight = 2;
    IDirectDrawSurface* none = nullptr;
    EXPECT_EQ(dd->CreateSurface(&want, &none, nullptr), DDERR_OUTOFVIDEOMEMORY);
    // A failed creation leaves no surface behind.
    EXPECT_EQ(none, nullptr);
    s->Release();
    t->Release();
}

// Colours lose their low bits going in and get zeros coming back. At 16 bits 0x7B, 0xF7, 0x1F
// becomes 0x78, 0xF4, 0x18; at 15 bits green has one bit fewer and returns as 0xF0.
TEST_F(DDrawTest, SurfaceDcsConvertAsGdiDoes) {
    struct Row {
        int bits;
        uint32_t green, white, back;  // pure green and white stored; 0x7B/0xF7/0x1F read back
    } rows[] = {{15, 0x03E0, 0x7FFF, 0x78F018}, {16, 0x07E0, 0xFFFF, 0x78F418}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.bits);
        Start(r.bits);
        IDirectDrawSurface* s = Offscreen(3, 1);
        BITMAPINFO info{};
        // The negative height makes the bitmap top-down; its 24-bit pixels are stored blue, green,
        // red.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 3, -1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const uint8_t bgr[9] = {0, 255, 0, 255, 255, 255, 0x1F, 0xF7, 0x7B};
        std::memcpy(bits, bgr, 9);
        HDC mem = CreateCompatibleDC(nullptr);
        SelectObject(mem, bitmap);
        HDC dc = nullptr;
        ASSERT_EQ(s->GetDC(&dc), DD_OK);
        ASSERT_TRUE(BitBlt(dc, 0, 0, 3, 1, mem, 0, 0, SRCCOPY));
        DDSURFACEDESC d{};
        s->Lock(nullptr, &d, 0, nullptr);
        uint16_t w[3];
        std::memcpy(w, d.lpSurface, 6);
        EXPECT_EQ(w[0], r.green);
        EXPECT_EQ(w[1], r.white);
        // And back to 24 bits: each field shifted up, its low bits 0.
        ASSERT_TRUE(BitBlt(mem, 0, 0, 3, 1, dc, 0, 0, SRCCOPY));
        // The third pixel begins at byte 6.
        const uint8_t* p = static_cast<uint8_t*>(bits) + 6;
        EXPECT_EQ(static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]), r.back);
        EXPECT_EQ(s->ReleaseDC(dc), DD_OK);
        DeleteDC(mem);
        // Deleted after the device context, because a bitmap still selected into one cannot be
        // deleted.
        DeleteObject(bitmap);
        s->Release();
        dd->Release();
        dd = nullptr;
    }
}

TEST_F(DDrawTest, TheScreenDcShowsEachWindowAtItsPlace) {
    HWND hwnd = Window();
    ShowWindow(hwnd, SW_SHOW);
    nuv::WindowImage image{};
    ASSERT_TRUE(nuv::LockWindowImage(hwnd, &image));
    // Written straight into the window's image at client 2, 1; no DirectDraw object is involved.
    image.pixels[1 * image.stride + 2] = 0x123456;
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, -1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(nullptr);
    SelectObject(mem, bitmap);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    // Two pixels from client 1, 1: the first was never drawn and is black, the second is 0x123456,
    // stored as the bytes 56, 34, 12.
    ASSERT_TRUE(BitBlt(mem, 0, 0, 2, 1, screen, o.x + 1, o.y + 1, SRCCOPY));
    const uint8_t* p = static_cast<uint8_t*>(bits);
    EXPECT_EQ(std::vector<uint8_t>(p, p + 6), (std::vector<uint8_t>{0, 0, 0, 0x56, 0x34, 0x12}));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    DeleteDC(mem);
    DeleteObject(bitmap);
}

}  // namespace
