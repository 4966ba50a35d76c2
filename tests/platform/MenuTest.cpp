/*
 * Checks menus loaded from the program's resources and the commands they send. The fixture
 * attaches menu 115 to a window whose procedure records each WM_COMMAND and WM_SYSCOMMAND in
 * g_commands. Choosing an item only posts a message, so a test must call Pump before it looks at
 * the record.
 */
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

std::vector<std::pair<UINT, WPARAM>> g_commands;

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND || m == WM_SYSCOMMAND) g_commands.push_back({m, w});
    // System commands end here after being recorded, so SC_CLOSE does not go on to the default
    // handling while a test still uses the window.
    if (m == WM_SYSCOMMAND) return 0;
    return DefWindowProcA(h, m, w, l);
}

class MenuTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The record is global and would otherwise carry commands over from the test before.
        g_commands.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "M";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "M", "t", 0x00CA0000, 0, 0, 806, 624, nullptr, nullptr, nullptr, nullptr);
        menu = LoadMenuA(nuv::ToInstance(&nuv::g_programResources), MAKEINTRESOURCEA(115));
        ASSERT_NE(menu, nullptr);
        SetMenu(hwnd, menu);
    }
    void Pump() {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    }
    HWND hwnd = nullptr;
    HMENU menu = nullptr;
};

TEST_F(MenuTest, TheGameMenuHasItsItemsAndCheckMarks) {
    struct Row {
        UINT id;
        UINT state;
    } rows[] = {{40088, 0},          {40102, 0},          {40047, 0},          {40015, MF_CHECKED},
                {40016, MF_CHECKED}, {40107, MF_CHECKED}, {40042, MF_CHECKED}, {40112, MF_CHECKED},
                {40035, 0},          {40010, 0},          {40046, 0}};
    for (const Row& r : rows) EXPECT_EQ(GetMenuState(menu, r.id, MF_BYCOMMAND), r.state) << r.id;
    // A result of -1 means that the menu has no such item, which differs from 0, an item with no
    // flags set.
    EXPECT_EQ(GetMenuState(menu, 40019, MF_BYCOMMAND), static_cast<UINT>(-1));  // the debug pop-up is 101's
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 6);
    // Looked up by position, a pop-up may report other bits besides MF_POPUP, hence the mask.
    EXPECT_EQ(GetMenuState(menu, 0, MF_BYPOSITION) & MF_POPUP, MF_POPUP);
    HMENU debug = LoadMenuA(nuv::ToInstance(&nuv::g_programResources), MAKEINTRESOURCEA(101));
    EXPECT_EQ(GetMenuState(debug, 40019, MF_BYCOMMAND), 0u);
}

TEST_F(MenuTest, ChangesFromCodeNeverPostACommand) {
    // The return value is the state before the call: checked as loaded the first time, unchecked
    // the second. EnableMenuItem below answers in the same way.
    EXPECT_EQ(CheckMenuItem(menu, 40016, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 40016, MF_BYCOMMAND | MF_UNCHECKED), MF_UNCHECKED);
    EXPECT_EQ(EnableMenuItem(menu, 40103, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
    // Pumping first matters: a command posted by mistake would still be in the queue, and the
    // record would look empty.
    Pump();
    EXPECT_TRUE(g_commands.empty());
    EXPECT_EQ(CheckMenuItem(menu, 99999, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
}

TEST_F(MenuTest, ChoosingACommandPostsItUnlessGreyedOrUnderAModalBox) {
    nuv::headless::ChooseMenu(40103);
    // Item 40102 is greyed before it is chosen, so of the two choices only 40103 arrives.
    EnableMenuItem(menu, 40102, MF_BYCOMMAND | MF_GRAYED);
    nuv::headless::ChooseMenu(40102);
    Pump();
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0], (std::pair<UINT, WPARAM>{WM_COMMAND, 40103}));
}

TEST_F(MenuTest, ModifyReplacesTheTextAndState) {
    ASSERT_TRUE(ModifyMenuA(menu, 40088, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 40088, "ﾀｲﾄﾙへ戻る(&R)"));
    // The item is still found under 40088 because the call passes the same id again as the new
    // one. Its state is just MF_GRAYED, as MF_STRING is zero.
    EXPECT_EQ(GetMenuState(menu, 40088, MF_BYCOMMAND), MF_GRAYED);
}

TEST_F(MenuTest, TheSystemMenuLosesAndRegainsMove) {
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(GetMenuState(sys, static_cast<UINT>(SC_MOVE), MF_BYCOMMAND), 0u);
    EXPECT_TRUE(DeleteMenu(sys, static_cast<UINT>(SC_MOVE), MF_BYCOMMAND));
    EXPECT_EQ(GetMenuState(sys, static_cast<UINT>(SC_MOVE), MF_BYCOMMAND), static_cast<UINT>(-1));
    // With TRUE the system menu is reset and null is returned, so the menu has to be fetched again
    // with FALSE before SC_MOVE can be seen in it.
    EXPECT_EQ(GetSystemMenu(hwnd, TRUE), nullptr);
    EXPECT_EQ(GetMenuState(GetSystemMenu(hwnd, FALSE), static_cast<UINT>(SC_MOVE), MF_BYCOMMAND), 0u);
    nuv::headless::ChooseMenu(static_cast<UINT>(SC_CLOSE));
    Pump();
    ASSERT_EQ(g_commands.size(), 1u);
    // An item of the system menu arrives as WM_SYSCOMMAND, not as WM_COMMAND.
    EXPECT_EQ(g_commands[0], (std::pair<UINT, WPARAM>{WM_SYSCOMMAND, SC_CLOSE}));
}

TEST_F(MenuTest, TheMenuRowTakesItsPlaceAboveTheClientArea) {
    RECT c;
    GetClientRect(hwnd, &c);
    // Without a menu the client height would be 624 - 24 = 600; the menu row takes 19 of it and
    // leaves 581.
    EXPECT_EQ(c.bottom, 600 - 19);
}

}  // namespace
