/*
 * Checks window geometry, system metrics, window properties, class registration, resources, the
 * clock and the pointer on the virtual screen. Most tests make a window through the fixture's
 * Make, change it and compare the numbers read back. The measures have to agree with each other:
 * frame, caption and menu sizes reappear in AdjustWindowRectEx, in the client area and in pointer
 * coordinates. Time moves only as the tests move it, so exact values can be expected.
 */
#include <cstring>

#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class WindowTest : public HeadlessTest {
protected:
    HWND Make(DWORD style) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "W";
        RegisterClassA(&wc);
        return CreateWindowExA(0, "W", "t", style, 0, 0, 400, 400, nullptr, nullptr, nullptr, nullptr);
    }
};

// The rectangle goes in as the client area and comes out as the whole window. A fixed frame of 3
// and a caption of 18 put the top at -21; a menu bar of 19 makes it -40. A thick frame is 4, so
// its top is -22.
TEST_F(WindowTest, AdjustWindowRectExForTheGamesStyles) {
    struct Row {
        DWORD style;
        BOOL menu;
        RECT expected;
    } rows[] = {
        {0x00CA0000, FALSE, {-3, -21, 803, 603}},
        {0x00CA0000, TRUE, {-3, -40, 803, 603}},
        {WS_POPUP, FALSE, {0, 0, 800, 600}},
        {WS_POPUP | WS_BORDER, FALSE, {-1, -1, 801, 601}},
        {WS_CAPTION | WS_THICKFRAME, FALSE, {-4, -22, 804, 604}},
    };
    for (const Row& r : rows) {
        RECT rc{0, 0, 800, 600};
        AdjustWindowRectEx(&rc, r.style, r.menu, 0);
        EXPECT_EQ(rc.left, r.expected.left) << std::hex << r.style;
        EXPECT_EQ(rc.top, r.expected.top) << std::hex << r.style;
        EXPECT_EQ(rc.right, r.expected.right) << std::hex << r.style;
        EXPECT_EQ(rc.bottom, r.expected.bottom) << std::hex << r.style;
    }
}

TEST_F(WindowTest, ClientAreaLiesInsideFrameCaptionAndMenu) {
    HWND h = Make(0x00CA0000);
    // Client origin: 100 + 3 and 50 + 3 + 18, so 103, 71. Client size: 806 - 6 and 624 - 24, so
    // 800x600.
    MoveWindow(h, 100, 50, 806, 624, TRUE);
    POINT p{0, 0};
    ClientToScreen(h, &p);
    EXPECT_EQ(p.x, 103);
    EXPECT_EQ(p.y, 71);
    RECT c;
    GetClientRect(h, &c);
    EXPECT_EQ(c.right, 800);
    EXPECT_EQ(c.bottom, 600);
    // The handle only has to be non-null: a menu takes 19 rows from the client area, 600 - 19 =
    // 581.
    SetMenu(h, reinterpret_cast<HMENU>(1));
    GetClientRect(h, &c);
    EXPECT_EQ(c.bottom, 581);
}

TEST_F(WindowTest, SystemMetricsOfTheVirtualScreen) {
    struct Row {
        int index, value;
    } rows[] = {{SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CXBORDER, 1},    {SM_CXEDGE, 2},
                {SM_CXFIXEDFRAME, 3}, {SM_CYCAPTION, 18}, {SM_CYMENU, 19}};
    for (const Row& r : rows) EXPECT_EQ(GetSystemMetrics(r.index), r.value) << r.index;
}

TEST_F(WindowTest, PropertiesAndLongs) {
    HWND h = Make(0x00CA0000);
    int object = 0;
    EXPECT_TRUE(SetPropA(h, "NUV_CLASS", &object));
    EXPECT_EQ(GetPropA(h, "NUV_CLASS"), &object);
    EXPECT_EQ(RemovePropA(h, "NUV_CLASS"), &object);
    EXPECT_EQ(GetPropA(h, "NUV_CLASS"), nullptr);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)), 0x00CA0000u);
    // The window is no dialog, so there is no dialog procedure to return.
    EXPECT_EQ(GetWindowLongA(h, DWL_DLGPROC), 0);
}

TEST_F(WindowTest, ClassesRegisterOnceAndUnknownClassesCreateNothing) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "Once";
    EXPECT_NE(RegisterClassA(&wc), 0);
    // A second registration under the same name gives 0.
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(CreateWindowExA(0, "Missing", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, StringsAndIconsFromTheResourceModule) {
    static const nuv::StringResource strings[] = {{1, "Velmora"}, {2, "ClassName"}};
    static const char* const rows[] = {"a"};
    static const uint32_t colors[] = {0xFF0000};
    static const nuv::IconResource icons[] = {{103, 1, 1, rows, "a", colors}};
    static const nuv::ResourceModule module = {strings, 2, icons, 1};
    HINSTANCE instance = nuv::ToInstance(&module);
    char buf[5];
    // Five bytes hold four characters and the terminator. The text is cut, and the result counts
    // the characters without the terminator.
    EXPECT_EQ(LoadStringA(instance, 1, buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "Velm");
    // An unknown id also empties the buffer, so nothing of the earlier text remains.
    EXPECT_EQ(LoadStringA(instance, 9, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_NE(LoadIconA(instance, MAKEINTRESOURCEA(103)), nullptr);
    EXPECT_EQ(LoadIconA(instance, MAKEINTRESOURCEA(104)), nullptr);
}

TEST_F(WindowTest, ClockIsVirtualAndWrapsLikeAU32) {
    EXPECT_EQ(timeGetTime(), 1000000u);
    nuv::headless::SetTime(0xFFFFFFF0u);
    DWORD before = timeGetTime();
    // 0xFFFFFFF0 + 0x20 passes 32 bits and leaves 0x10. The unsigned difference is still 0x20, so
    // elapsed times hold across the wrap.
    Sleep(0x20);
    EXPECT_EQ(timeGetTime(), 0x10u);
    EXPECT_EQ(timeGetTime() - before, 0x20u);
    EXPECT_EQ(GetTickCount(), timeGetTime());
}

}  // namespace

namespace {

TEST_F(WindowTest, SetCursorPosMovesThePointerAndSendsTheMoveOverTheClientArea) {
    HWND h = Make(0x00CA0000);
    MoveWindow(h, 100, 50, 806, 624, TRUE);
    MSG m;
    // Takes away whatever creating and moving the window queued, without dispatching it.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    POINT p{};
    // The client area begins at 103, 71, so screen 153, 91 is client 50, 20.
    ASSERT_TRUE(SetCursorPos(153, 91));
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 153);
    EXPECT_EQ(p.y, 91);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    EXPECT_EQ(LOWORD(m.lParam), 50);
    EXPECT_EQ(HIWORD(m.lParam), 20);
    ASSERT_TRUE(ScreenToClient(h, &p));
    EXPECT_EQ(p.x, 50);
    EXPECT_EQ(p.y, 20);
    // Outside every window: kept, but nothing is told.
    SetCursorPos(5, 5);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 5);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE));
    // The player's moves are where the pointer is.
    nuv::headless::Inject({nuv::headless::Input::Move, 10, 20});
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 113);
    EXPECT_EQ(p.y, 91);
}

}  // namespace
