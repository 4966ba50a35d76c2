/*
 * Drives the drawing class through a headless window and checks what reaches the client image, the
 * log and the window's place on the screen. Init builds the surfaces; a test then writes pixels
 * into the back surface, and BltToPrimary or Flip carries them to the window. With DirectDraw the
 * dirty rectangle decides what is shown, while in GDI mode it is the pixels that changed. Other
 * tests send window messages for mouse moves, activation, display changes and painting, which
 * reach the drawing objects through the window's receiver list.
 */
#include "engine/display/Draw.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/display/DirectDrawManager.h"
#include "engine/display/SurfaceRegistry.h"
#include "platform/Time.h"
#include "platform/Menu.h"
#include "tests/engine/display/DisplayFixture.h"

namespace {

class DrawTest : public DisplayTest {
protected:
    // A failed ASSERT in here leaves only this helper, so the test body would go on with a display
    // that was not built.
    void Init(uint32_t useDIB = 0, int width = 800, int height = 600) {
        SetDisplayBpp(32);
        ASSERT_EQ(draw.Init(Hwnd(), width, height, 0, 0x800, useDIB), 1u);
    }
    CDirectDrawSurface& Back() { return *draw.GetSecondarySurface(); }
    // One pixel of the back surface, in either form.
    void Put(int x, int y, uint32_t rgb) {
        // Rows are found by the pitch and not by the width, because a surface may pad its rows.
        uint8_t* p = Back().Lock() + static_cast<size_t>(Back().GetPitch()) * y;
        // Code 8888 takes four bytes a pixel; the GDI form has code 0 and takes three, in blue,
        // green, red order. 0x123456 is stored there as 56 34 12.
        if (Back().GetPixelFormat() == 8888) {
            std::memcpy(p + 4 * x, &rgb, 4);
        } else {
            p[3 * x] = rgb & 0xFF;
            p[3 * x + 1] = (rgb >> 8) & 0xFF;
            p[3 * x + 2] = (rgb >> 16) & 0xFF;
        }
    }
    RECT WindowRect() {
        RECT r{};
        GetWindowRect(Hwnd(), &r);
        return r;
    }
    POINT ClientOrigin() {
        POINT p{0, 0};
        ClientToScreen(Hwnd(), &p);
        return p;
    }
    // Sent and not posted, so the handlers have finished when this returns and the tests can check
    // their effect at once.
    void MouseMove(int x, int y) { SendMessageA(Hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y)); }
    // TearDown destroys the window before the fixture's members go, so this object is still alive
    // for the messages that the destruction sends.
    CDraw draw;
};

TEST_F(DrawTest, InitBuildsTheDisplayAndPacesAtThirty) {
    Init();
    EXPECT_EQ(ReceiverNames(), (std::vector<std::string>{"CNUVWindow", "CDirectDrawManager", "CDraw"}));
    EXPECT_EQ(draw.GetName(), "CDraw::Flip");
    EXPECT_EQ(Back().GetPixelFormat(), 8888u);
    EXPECT_EQ(Back().IsBackBuffer(), 1u);
    EXPECT_EQ(draw.GetPrimarySurface()->IsPrimary(), 1u);
    // The limiter itself starts at 60, so 30 shows that Init sets the rate.
    EXPECT_EQ(draw.GetFrameRate()->GetLimiter()->GetFps(), 30u);
    EXPECT_EQ(draw.GetBackup()->GetWidth(), 800);
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());
}

// At four bytes a pixel the back surface would need 1,600,000,000 bytes. Init still returns 1: it
// shows one message box, and the manager and the primary end with pixel code 0.
TEST_F(DrawTest, WithoutABackSurfaceEverythingDrawsThroughGdi) {
    Init(0, 20000, 20000);  // more than the device can give
    ASSERT_EQ(nuv::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(nuv::headless::MessageBoxes()[0].text,
              "SecondarySurfaceの作成に失敗" + std::to_string(static_cast<int>(DDERR_OUTOFMEMORY)));
    EXPECT_EQ(nuv::headless::MessageBoxes()[0].owner, nullptr);
    EXPECT_TRUE(Logged("SecondarySurfaceの作成に失敗"));
    EXPECT_EQ(GetDirectDrawManager()->GetPixelFormat(), 0u);
    EXPECT_EQ(draw.GetPrimarySurface()->GetPixelFormat(), 0u);
}

// Asking for DIBs makes the manager and the primary report failure, but this is an expected path:
// it is logged without a message box, and Init returns 1.
TEST_F(DrawTest, UseDibLogsTheManagersRefusalAndTheMissingPrimary) {
    Init(1);
    EXPECT_TRUE(Logged("DirectDrawManagerの初期化に失敗"));
    EXPECT_TRUE(Logged("PrimarySurfaceの作成に失敗"));
    EXPECT_EQ(Back().GetPixelFormat(), 0u);
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());
}

TEST_F(DrawTest, WindowModePresentsOnlyTheDirtyRectangle) {
    Init();
    Put(10, 10, 0x123456);
    Put(20, 20, 0x654321);
    // Right and bottom are exclusive, so this marks the single pixel (10, 10).
    Back().AddDirtyRect(10, 10, 11, 11);
    // Presents are counted from here, so that those made while Init ran do not matter.
    int presents = nuv::headless::PresentCount();
    draw.BltToPrimary();
    EXPECT_EQ(nuv::headless::PresentCount(), presents + 1);
    EXPECT_EQ(ClientPixel(10, 10), 0x123456u);
    EXPECT_EQ(ClientPixel(20, 20), 0u);  // changed, but not marked
    EXPECT_EQ(Back().HasDirtyRect(), 0u);
    draw.BltToPrimary();
    EXPECT_EQ(nuv::headless::PresentCount(), presents + 1);  // nothing dirty, nothing shown
}

// The rows share one display, and each is compared with what the row before it left on the window.
// Changed pixels are shown as one enclosing rectangle: (700, 20) and (10, 500) give 10, 20, 701,
// 501, the right and bottom being one past the last pixel.
TEST_F(DrawTest, GdiModePresentsOnlyThePixelsThatChanged) {
    Init(1);
    struct Row {
        const char* name;
        std::vector<POINT> put;  // pixels of the back given a new colour
        RECT shown;              // the present; empty: none
    } rows[] = {
        {"a black back on a black window", {}, {}},
        {"the bottom-right pixel", {{799, 599}}, {799, 599, 800, 600}},
        {"the same picture again", {}, {}},
        {"two pixels far apart", {{700, 20}, {10, 500}}, {10, 20, 701, 501}},
    };
    uint32_t colour = 0x102030;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new colour for each row, so a pixel that is put always differs from what the window
        // shows.
        colour += 0x010101;
        for (const POINT& p : r.put) Put(p.x, p.y, colour);
        const int presents = nuv::headless::PresentCount();
        draw.BltToPrimary();
        const bool shown = r.shown.left < r.shown.right;
        EXPECT_EQ(nuv::headless::PresentCount(), presents + (shown ? 1 : 0));
        if (shown) {
            const RECT got = nuv::headless::LastPresent();
            EXPECT_EQ(std::vector<LONG>({got.left, got.top, got.right, got.bottom}),
                      std::vector<LONG>({r.shown.left, r.shown.top, r.shown.right, r.shown.bottom}));
        }
        for (const POINT& p : r.put) EXPECT_EQ(ClientPixel(p.x, p.y), colour);
    }
}

TEST_F(DrawTest, FlipPresentsThenWaitsOutTheFrame) {
    Init();
    draw.GetFrameRate()->SetFps(30);
    Back().AddDirtyRect(0, 0, 1, 1);
    DWORD before = timeGetTime();
    draw.Run(0);
    // The period at 30 frames a second is 33.33 ms, and the first frame gets its whole part.
    EXPECT_EQ(timeGetTime() - before, 33u);
    EXPECT_EQ(Back().HasDirtyRect(), 0u);
    // A skipped flip copies nothing and also keeps the dirty rectangle, so the change is still due
    // for a later frame.
    draw.SetSkipFlip(1);
    Put(0, 0, 0xFFFFFF);
    Back().AddDirtyRect(0, 0, 1, 1);
    draw.Flip();
    EXPECT_EQ(ClientPixel(0, 0), 0u);
    EXPECT_EQ(Back().HasDirtyRect(), 1u);
}

// The call that meets the loss logs it twice, by name and as the number 887601c2, and restores
// both surfaces before it returns. The caller only has to draw and mark again for the next frame.
TEST_F(DrawTest, ALostSurfaceIsLoggedAndRestoredForTheNextFrames) {
    Init();
    nuv::headless::LoseSurfaces();
    Back().AddDirtyRect(0, 0, 4, 4);
    draw.BltToPrimary();
    std::vector<std::string> log = Log();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "flip DDERR_SURFACELOST");
    EXPECT_EQ(log.back(), "Flip 887601c2");
    EXPECT_EQ(draw.GetPrimarySurface()->GetSurface()->IsLost(), DD_OK);
    EXPECT_EQ(Back().GetSurface()->IsLost(), DD_OK);
    Put(1, 1, 0x010203);
    Back().AddDirtyRect(0, 0, 4, 4);
    draw.BltToPrimary();
    EXPECT_EQ(ClientPixel(1, 1), 0x010203u);
}

TEST_F(DrawTest, FullScreenPutsTheClientAtTheScreensCornerAndKeepsThePicture) {
    Init();
    Put(5, 5, 0x00FF00);
    draw.SetFullscreen(1);
    EXPECT_EQ(draw.IsFullScreen(), 1u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    RECT r = WindowRect();
    // The window is larger than the screen by its frame: 3 pixels at the left, right and bottom,
    // and 40 at the top for the border, caption and menu bar. That puts the client's corner
    // exactly at (0, 0).
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({-3, -40, 803, 603}));
    EXPECT_EQ(ClientOrigin().x, 0);
    EXPECT_EQ(ClientOrigin().y, 0);
    // GetMenuState gives -1 for an item that does not exist, so Move has been taken out of the
    // system menu while in full screen.
    EXPECT_EQ(GetMenuState(GetSystemMenu(Hwnd(), FALSE), static_cast<UINT>(SC_MOVE), MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_TRUE(Logged("setdisplaymode fullscreen"));
    EXPECT_EQ(draw.IsSwitching(), 0u);
    // The picture went round the mode change, and the idle frames of full screen present nothing.
    Back().AddDirtyRect(0, 0, 800, 600);
    draw.BltToPrimary();
    EXPECT_EQ(ClientPixel(5, 5), 0x00FF00u);
    draw.BltToPrimary();
    // The number is DDERR_INVALIDRECT, so an idle frame must not blit with an empty rectangle.
    EXPECT_FALSE(Logged("Flip 88760096"));

    draw.SetFullscreen(0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    r = WindowRect();
    // Back on the 1024 by 768 desktop the window is centred: 109 from the left and 62 from the
    // top.
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right - r.left, r.bottom - r.top}),
              std::vector<LONG>({(1024 - 806) / 2, (768 - 643) / 2, 806, 643}));
    EXPECT_NE(GetMenuState(GetSystemMenu(Hwnd(), FALSE), static_cast<UINT>(SC_MOVE), MF_BYCOMMAND), static_cast<UINT>(-1));
}

// Showing the menu moves the whole window down by the menu's 19 pixels, from -40 to -21. The
// client then begins at screen row 19, so row 19 of the picture must be drawn at client row 0 to
// stay where it was.
TEST_F(DrawTest, TheMenuComesBackAtTheTopEdgeOverThePicture) {
    Init();
    draw.SetFullscreen(1);
    MouseMove(400, 300);  // hidden after the switch: nothing
    EXPECT_EQ(draw.GetMenuOffset(), 0);
    MouseMove(400, 5);
    EXPECT_EQ(draw.GetMenuOffset(), 19);
    EXPECT_EQ(g_menuHidden, 0u);
    EXPECT_EQ(WindowRect().top, -40 + 19);
    EXPECT_EQ(Log().back(), "menu on");
    // The picture keeps its place on the screen; the menu covers its top band.
    Put(7, 19, 0x445566);
    draw.BltToPrimary();
    EXPECT_EQ(ClientPixel(7, 0), 0x445566u);
    SendMessageA(Hwnd(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(400, 200));  // a held button: nothing
    EXPECT_EQ(draw.GetMenuOffset(), 19);
    MouseMove(400, 200);
    EXPECT_EQ(draw.GetMenuOffset(), 0);
    EXPECT_EQ(g_menuHidden, 1u);
    EXPECT_EQ(WindowRect().top, -40);
    EXPECT_EQ(Log().back(), "menu off");
}

// An offset of 19 left over from the earlier full screen would place the window at -21 instead of
// -40, so both directions of the switch clear it.
TEST_F(DrawTest, EverySwitchForgetsTheShownMenu) {
    Init();
    draw.SetFullscreen(1);
    MouseMove(400, 5);
    ASSERT_EQ(draw.GetMenuOffset(), 19);
    draw.SetFullscreen(0);
    EXPECT_EQ(draw.GetMenuOffset(), 0);
    draw.SetFullscreen(1);
    EXPECT_EQ(draw.GetMenuOffset(), 0);
    EXPECT_EQ(g_menuHidden, 1u);
    EXPECT_EQ(WindowRect().top, -40);
    MouseMove(400, 5);
    EXPECT_EQ(draw.GetMenuOffset(), 19);
}

TEST_F(DrawTest, GdiFullScreenChangesTheDisplaySettings) {
    Init(1);
    draw.SetFullscreen(1);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(WindowRect().left, -3);
    EXPECT_EQ(WindowRect().top, -40);
    // Unlike the DirectDraw path, the GDI path leaves Move in the system menu.
    EXPECT_NE(GetMenuState(GetSystemMenu(Hwnd(), FALSE), static_cast<UINT>(SC_MOVE), MF_BYCOMMAND), static_cast<UINT>(-1));
    draw.SetFullscreen(0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(draw.IsFullScreen(), 0u);
}

TEST_F(DrawTest, LosingTheForegroundSavesThePictureAndLeavesFullScreen) {
    Init();
    Put(3, 4, 0x0A0B0C);
    draw.SetFullscreen(1);
    // A wParam of 0 means that the application is being deactivated.
    SendMessageA(Hwnd(), WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(draw.IsFullScreen(), 0u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    const uint8_t* p = draw.GetBackup()->GetPixelPtr(3, 4);
    // The backup holds three bytes a pixel, blue first, although the back surface has four.
    EXPECT_EQ(std::vector<uint8_t>(p, p + 3), (std::vector<uint8_t>{0x0C, 0x0B, 0x0A}));
}

TEST_F(DrawTest, AnInjectedDisplayChangeRebuildsAndPutsTheBackupBack) {
    Init();
    Put(3, 4, 0x0A0B0C);
    SendMessageA(Hwnd(), WM_ACTIVATEAPP, 0, 0);
    // Wiped after the backup was taken, so the old colour can come back only from the backup. The
    // rebuild alone would not bring it, since a blank surface comes back empty from Reload.
    Put(3, 4, 0);
    SendMessageA(Hwnd(), WM_DISPLAYCHANGE, 32, MAKELPARAM(800, 600));
    std::vector<std::string> log = Log();
    auto at = std::find(log.begin(), log.end(), "CDraw::WndProcに");
    ASSERT_NE(at, log.end());
    EXPECT_EQ(std::vector<std::string>(at, at + 4),
              (std::vector<std::string>{"CDraw::WndProcに", "WM_DISPLAYCHANGE", "が来たよ", "CDirectDrawManager::Reload"}));
    uint32_t v;
    // Pixel (3, 4): four rows down and 3 * 4 = 12 bytes in.
    std::memcpy(&v, Back().Lock() + Back().GetPitch() * 4 + 12, 4);
    EXPECT_EQ(v, 0x0A0B0Cu);
}

TEST_F(DrawTest, DestroyLeavesFullScreenAndEmptiesTheRegistry) {
    Init();
    draw.SetFullscreen(1);
    // Destroyed through the system call and not through draw, so the clean-up has to follow from
    // the window's messages. The registry must be empty although draw still exists.
    DestroyWindow(Hwnd());
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_TRUE(g_surfaceRegistry.surfaces.empty());
}

TEST_F(DrawTest, PaintOnTheBackSurfaceMarksItWhollyDirtyAndPresentsAtOnce) {
    CNUVApp app;
    g_pApp = &app;
    SetDisplayBpp(32);
    ASSERT_EQ(app.GetDraw()->Init(Hwnd(), 800, 600, 0, 0x800, 0), 1u);
    CDirectDrawSurface& back = *app.GetDraw()->GetSecondarySurface();
    // Added by hand so that WM_PAINT reaches the back surface. This test uses the app's own
    // drawing object; the fixture's draw stays without Init.
    window.GetReceiverList()->Add(&back, CEventReceiver::kKindEngine);
    uint32_t white = 0xFFFFFF;
    // The last pixel of the picture, and the test marks nothing dirty. It appears only if painting
    // marks the surface right to its far corner.
    std::memcpy(back.Lock() + back.GetPitch() * 599 + 4 * 799, &white, 4);
    int presents = nuv::headless::PresentCount();
    SendMessageA(Hwnd(), WM_PAINT, 0, 0);
    EXPECT_EQ(nuv::headless::PresentCount(), presents + 1);
    EXPECT_EQ(ClientPixel(799, 599), 0xFFFFFFu);
    EXPECT_EQ(back.HasDirtyRect(), 0u);
}

}  // namespace

namespace {

// At equal widths the request to leave full screen is refused: the flag stays 1 and the window
// keeps its full-screen place.
TEST_F(DrawTest, ADesktopNoWiderThanTheGameKeepsItInFullScreen) {
    Init(0, 1024, 768);  // a game as wide as the 1024-pixel desktop
    draw.SetFullscreen(1);
    draw.SetFullscreen(0);
    EXPECT_EQ(draw.IsFullScreen(), 1u);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(WindowRect().top, -40);
}

}  // namespace
