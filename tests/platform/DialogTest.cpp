/*
 * Tests the dialog layer end to end with small made-up dialogs, and after that file search,
 * deletion and the local time. A test hands a piece of player work to Run, which opens modal
 * dialog 200; the work clicks, types and selects while the dialog is open, and Proc records the
 * resulting messages in the fixture's Seen through g_seen. Assertions inside the work look at live
 * controls, those after Run at the result and the record. The work usually ends with a click on
 * Cancel, since DialogBoxParamA does not return before the dialog has ended.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/CommCtrl.h"
#include "platform/Dialog.h"
#include "platform/DialogInput.h"
#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

using nuv::ControlKind;

// A dialog with a tab control and two pages that both hold a control 1035.
const nuv::ControlResource kMain[] = {
    {IDOK, ControlKind::Button, "OK", 10, 100, 40, 14, BS_DEFPUSHBUTTON},
    {IDCANCEL, ControlKind::Button, "Cancel", 60, 100, 40, 14, 0},
    {1001, ControlKind::CheckBox, "check", 10, 10, 80, 10, 0},
    {1002, ControlKind::Radio, "a", 10, 24, 20, 10, BS_PUSHLIKE},
    {1003, ControlKind::Radio, "b", 32, 24, 20, 10, BS_PUSHLIKE},
    {1004, ControlKind::Edit, "", 10, 40, 40, 12, 0},
    {1005, ControlKind::ListView, "", 10, 56, 160, 40, LVS_REPORT | LVS_SHOWSELALWAYS},
    {1006, ControlKind::Trackbar, "", 100, 10, 80, 12, 0},
    {1007, ControlKind::Button, "off", 110, 100, 40, 14, WS_DISABLED},
    {1032, ControlKind::Tab, "", 180, 0, 100, 100, 0},
};
// Same id, different kind, so a lookup that mixes up the pages is caught by what the control
// accepts.
const nuv::ControlResource kPageA[] = {{1035, ControlKind::CheckBox, "A", 4, 4, 40, 10, 0}};
const nuv::ControlResource kPageB[] = {{1035, ControlKind::ListView, "", 4, 4, 80, 40, LVS_REPORT}};
const nuv::DialogResource kDialogs[] = {
    {200, "Main", "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", 9, 0, 0, 280, 120, false, kMain,
     sizeof kMain / sizeof kMain[0]},
    {210, nullptr, "x", 9, 2, 14, 96, 80, true, kPageA, 1},
    {211, nullptr, "x", 9, 2, 14, 96, 80, true, kPageB, 1},
};
// The closing 3 is the number of entries in kDialogs and must grow with the table.
const nuv::ResourceModule kModule = {nullptr, 0, nullptr, 0, nullptr, 0, kDialogs, 3};
HINSTANCE Instance() { return nuv::ToInstance(&kModule); }

// What the dialog procedure saw.
struct Seen {
    std::vector<UINT> messages;
    // Whole wParams: control id in the low word, notice code in the high word.
    std::vector<WPARAM> commands;
    std::vector<UINT> notices;
    // Copies, since the structure behind lParam belongs to the sender and need not outlive the
    // message.
    std::vector<NMLISTVIEW> changes;
    std::vector<WPARAM> scrolls;
    LPARAM initParam = 0;
    // What Proc paints list rows with; a test may change it while the dialog is open.
    COLORREF rowBackground = RGB(255, 255, 255);
    // When false, OK and Cancel are recorded but do not end the dialog.
    bool endOnCommand = true;
};
// A dialog procedure is a plain function and can't carry the fixture, so the record is reached
// through this pointer. SetUp must set it before a dialog opens, because Proc uses it without a
// check.
Seen* g_seen = nullptr;

INT_PTR Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    Seen& s = *g_seen;
    s.messages.push_back(message);
    switch (message) {
    case WM_INITDIALOG:
        s.initParam = lParam;
        return TRUE;
    case WM_COMMAND:
        s.commands.push_back(wParam);
        // The 40 tells a result chosen here from a bare button id: OK (1) gives 41, Cancel (2)
        // gives 42.
        if (s.endOnCommand && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) EndDialog(dialog, LOWORD(wParam) + 40);
        return TRUE;
    case WM_HSCROLL:
        s.scrolls.push_back(wParam);
        return TRUE;
    case WM_NOTIFY: {
        auto* h = reinterpret_cast<NMHDR*>(lParam);
        s.notices.push_back(h->code);
        if (h->code == LVN_ITEMCHANGED) s.changes.push_back(*reinterpret_cast<NMLISTVIEW*>(lParam));
        if (h->code == NM_CUSTOMDRAW) {
            auto* cd = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            // Custom draw runs in two stages. Rows are offered for colouring only if the first
            // stage asks for it. The answer goes into DWL_MSGRESULT because the TRUE returned from
            // a dialog procedure only says that the message was handled.
            if (cd->nmcd.dwDrawStage == CDDS_PREPAINT) SetWindowLongA(dialog, DWL_MSGRESULT, CDRF_NOTIFYITEMDRAW);
            if (cd->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
                cd->clrTextBk = s.rowBackground;
                // The inverse of the background, so both colours can be checked from one value:
                // 0xB4DCDC gives 0x4B2323.
                cd->clrText = s.rowBackground ^ 0xFFFFFF;
                SetWindowLongA(dialog, DWL_MSGRESULT, CDRF_NEWFONT);
            }
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

INT_PTR PageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class DialogTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // `seen` is a member, so each test starts with an empty record.
        g_seen = &seen;
        WNDCLASSA wc{};
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "Owner";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "Owner", "o", 0x00CA0000, 100, 100, 806, 624, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(owner, SW_SHOW);
    }
    // Runs dialog 200 with `work` done by the player while it is open.
    INT_PTR Run(std::function<void(HWND)> work, LPARAM param = 0) {
        // The work must be queued first: DialogBoxParamA returns only after the dialog has closed.
        // `param` reaches Proc as the lParam of WM_INITDIALOG.
        nuv::headless::OnDialog(std::move(work));
        return DialogBoxParamA(Instance(), MAKEINTRESOURCEA(200), owner, Proc, param);
    }
    void AddRows(HWND list, int n) {
        // Check boxes are switched on before rows go in, so the rows are inserted into a list that
        // already has them.
        SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
        LVCOLUMNA col{LVCF_TEXT | LVCF_WIDTH, 0, 50, const_cast<char*>("NO"), 0, 0};
        SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&col));
        for (int i = 0; i < n; ++i) {
            // Texts count from 1 while rows count from 0: row 4 shows "5".
            std::string text = std::to_string(i + 1);
            LVITEMA item{};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = text.data();
            SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    Seen seen;
    HWND owner = nullptr;
};

TEST_F(DialogTest, ModalRunDisablesTheOwnerAndReturnsTheResult) {
    HWND dialogSeen = nullptr;
    INT_PTR r = Run(
        [&](HWND d) {
            dialogSeen = d;
            // The modal run blocks the owner for as long as the dialog is open.
            EXPECT_FALSE(IsWindowEnabled(owner));
            EXPECT_TRUE(nuv::dialog::Shown(d));
            // A click aimed at the disabled owner must not turn up in its queue, or the game would
            // act on it behind the dialog.
            nuv::headless::Inject({nuv::headless::Input::LeftDown, 10, 10});
            MSG m;
            EXPECT_FALSE(PeekMessageA(&m, owner, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
            EXPECT_TRUE(nuv::dialog::Click(GetDlgItem(d, IDOK)));
        },
        77);
    // 41 shows that the value came through EndDialog in Proc and not from the button id itself.
    EXPECT_EQ(r, IDOK + 40);
    EXPECT_EQ(seen.initParam, 77);
    // Once the call returns, the dialog window is gone and the owner takes input again.
    EXPECT_FALSE(IsWindow(dialogSeen));
    EXPECT_TRUE(IsWindowEnabled(owner));
    ASSERT_EQ(nuv::headless::Dialogs().size(), 1u);
    EXPECT_EQ(nuv::headless::Dialogs()[0].resource, 200);
    EXPECT_EQ(nuv::headless::Dialogs()[0].caption, "Main");
}

TEST_F(DialogTest, EnterEscapeAndTheCloseBox) {
    struct Row {
        const char* name;
        std::function<void(HWND)> act;
        INT_PTR result;
    } rows[] = {
        {"enter", [](HWND d) { nuv::dialog::Key(d, VK_RETURN); }, IDOK + 40},
        {"escape", [](HWND d) { nuv::dialog::Key(d, VK_ESCAPE); }, IDCANCEL + 40},
        {"close box", [](HWND d) { nuv::dialog::CloseBox(d); }, IDCANCEL + 40},
        {"nothing: Esc ends it", [](HWND) {}, IDCANCEL + 40},
    };
    // Each row opens a new dialog. Enter takes the default button; Escape and the close box both
    // arrive as Cancel. The last row leaves the dialog open, and the headless run then ends it the
    // same way, giving 42.
    for (const Row& row : rows) EXPECT_EQ(Run(row.act), row.result) << row.name;
}

TEST_F(DialogTest, ADialogThatIgnoresEveryWayOutIsEndedAnyway) {
    seen.endOnCommand = false;
    // Plain IDCANCEL, without the 40: the dialog was ended from outside because Proc never called
    // EndDialog. Without this a test could hang.
    EXPECT_EQ(Run([](HWND) {}), IDCANCEL);
}

TEST_F(DialogTest, ControlsComeFromDialogUnits) {
    Run([&](HWND d) {
        // Only ratios are compared, since the pixel size of a dialog unit depends on the font that
        // was measured.
        RECT check, edit, dialog;
        GetWindowRect(GetDlgItem(d, 1001), &check);
        GetWindowRect(GetDlgItem(d, 1004), &edit);
        GetClientRect(d, &dialog);
        // 80 x 10 units against 40 x 12: twice as wide, 10/12 as high; the dialog is 280 x 120.
        EXPECT_EQ(check.right - check.left, 2 * (edit.right - edit.left));
        EXPECT_NEAR((check.bottom - check.top) * 12.0 / (edit.bottom - edit.top), 10, 1);
        // Scales the client width by the 80-unit check box to get back the 280 units of the
        // resource. The margin allows for rounding to pixels.
        EXPECT_NEAR(dialog.right * 80.0 / (check.right - check.left), 280, 2);
        POINT origin{0, 0};
        // Window rectangles are in screen coordinates, so the client origin has to be converted
        // before the two can be compared.
        ClientToScreen(d, &origin);
        EXPECT_GT(check.left, origin.x);
        EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 1006)), 1006);
        nuv::dialog::Click(GetDlgItem(d, IDCANCEL));
    });
}

TEST_F(DialogTest, ButtonsChecksRadiosAndDisabledOnes) {
    Run([&](HWND d) {
        EXPECT_TRUE(nuv::dialog::Click(GetDlgItem(d, 1001)));
        EXPECT_EQ(IsDlgButtonChecked(d, 1001), BST_CHECKED);
        // Setting the state from code sends no command, which is why 1002 is absent from the list
        // below. The click on 1003 then has to clear it, as the two radios form one group.
        CheckDlgButton(d, 1002, BST_CHECKED);
        EXPECT_TRUE(nuv::dialog::Click(GetDlgItem(d, 1003)));
        EXPECT_EQ(IsDlgButtonChecked(d, 1002), BST_UNCHECKED);
        EXPECT_EQ(IsDlgButtonChecked(d, 1003), BST_CHECKED);
        // A disabled button refuses the click and sends nothing, so 1007 appears once in the list,
        // for the click after EnableWindow.
        EXPECT_FALSE(nuv::dialog::Click(GetDlgItem(d, 1007)));
        EnableWindow(GetDlgItem(d, 1007), TRUE);
        EXPECT_TRUE(nuv::dialog::Click(GetDlgItem(d, 1007)));
        nuv::dialog::Click(GetDlgItem(d, IDCANCEL));
    });
    std::vector<WPARAM> want = {MAKEWPARAM(1001, BN_CLICKED), MAKEWPARAM(1003, BN_CLICKED), MAKEWPARAM(1007, BN_CLICKED),
                                MAKEWPARAM(IDCANCEL, BN_CLICKED)};
    // Compares the full list, so an extra or repeated notice fails too.
    EXPECT_EQ(seen.commands, want);
}

TEST_F(DialogTest, EditTextAndNumbers) {
    Run([&](HWND d) {
        // The TRUE makes the value signed; the same bits read as unsigned would give 4294967291.
        SetDlgItemInt(d, 1004, static_cast<UINT>(-5), TRUE);
        // A change made from code is reported just like typing.
        EXPECT_EQ(seen.commands.back(), MAKEWPARAM(1004, EN_CHANGE));
        struct Row {
            const char* text;
            BOOL ok;
            int value;
        } rows[] = {{"300", TRUE, 300}, {"-5", TRUE, -5}, {" 12", TRUE, 12}, {"abc", FALSE, 0}, {"", FALSE, 0}, {"9x", FALSE, 0}};
        for (const Row& r : rows) {
            nuv::dialog::Type(GetDlgItem(d, 1004), r.text);
            // Neither TRUE nor FALSE, so a flag left unwritten is noticed.
            BOOL ok = -1;
            int v = static_cast<int>(GetDlgItemInt(d, 1004, &ok, TRUE));
            EXPECT_EQ(ok, r.ok) << r.text;
            EXPECT_EQ(v, r.value) << r.text;
        }
        char buffer[4];
        // The length leaves out the terminator.
        EXPECT_EQ(GetDlgItemTextA(d, 1004, buffer, sizeof buffer), 2u);  // "9x"
        nuv::dialog::Click(GetDlgItem(d, IDCANCEL));
    });
}

TEST_F(DialogTest, ListViewRowsChecksSelectionAndHitTest) {
    Run([&](HWND d) {
        HWND list = GetDlgItem(d, 1005);
        AddRows(list, 5);
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 5);
        // New rows carry the unchecked state image.
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMSTATE, 2, LVIS_STATEIMAGEMASK), static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(1)));
        // Drops the notices that came from filling the list, so that the count below covers the
        // selection alone.
        seen.changes.clear();
        LVITEMA all{};
        all.stateMask = all.state = LVIS_SELECTED;
        // Item -1 addresses the whole list. It still has to send one change notice for each of the
        // five rows.
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&all));
        EXPECT_EQ(seen.changes.size(), 5u);
        EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 5);
        // Replaces the selection of all five by rows 1 and 3. The mark is left on the row selected
        // last.
        EXPECT_TRUE(nuv::dialog::SelectRows(list, {1, 3}));
        EXPECT_EQ(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0), 3);
        // The search starts after the given row, so -1 begins at the top and finds 1, and 1 finds
        // 3.
        EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
        EXPECT_EQ(SendMessageA(list, LVM_GETNEXTITEM, 1, LVNI_SELECTED), 3);
        EXPECT_EQ(seen.notices.back(), NM_CLICK);
        seen.changes.clear();
        EXPECT_TRUE(nuv::dialog::ClickRowCheck(list, 4));
        ASSERT_FALSE(seen.changes.empty());
        EXPECT_EQ(seen.changes[0].iItem, 4);
        // State image 1 is an empty box and 2 a checked one.
        EXPECT_EQ(seen.changes[0].uNewState & LVIS_STATEIMAGEMASK, INDEXTOSTATEIMAGEMASK(2));
        // The pointer is on the box while the notices arrive.
        POINT p;
        GetCursorPos(&p);
        // The hit test wants list coordinates, while GetCursorPos gives screen ones.
        ScreenToClient(list, &p);
        LVHITTESTINFO hit{};
        hit.pt = p;
        EXPECT_EQ(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 4);
        EXPECT_EQ(hit.flags, LVHT_ONITEMSTATEICON);
        // Must be set before RowColours, which gets its colours from Proc's custom-draw answers.
        seen.rowBackground = RGB(0xDC, 0xDC, 0xB4);
        COLORREF text, back;
        nuv::dialog::RowColours(list, 2, &text, &back);
        EXPECT_EQ(back, RGB(0xDC, 0xDC, 0xB4));
        EXPECT_EQ(text, RGB(0xDC, 0xDC, 0xB4) ^ 0xFFFFFF);
        seen.notices.clear();
        nuv::dialog::Key(list, VK_DELETE);
        // The key notice has to come before others that the key may cause.
        EXPECT_EQ(seen.notices.front(), LVN_KEYDOWN);
        char buffer[8];
        LVITEMA get{};
        get.pszText = buffer;
        get.cchTextMax = sizeof buffer;
        SendMessageA(list, LVM_GETITEMTEXTA, 4, reinterpret_cast<LPARAM>(&get));
        EXPECT_STREQ(buffer, "5");
        nuv::dialog::Click(GetDlgItem(d, IDCANCEL));
    });
}

TEST_F(DialogTest, TrackbarMovesAndClamps) {
    Run([&](HWND d) {
        HWND bar = GetDlgItem(d, 1006);
        SendMessageA(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
        // 30 lies beyond the range 0 to 10 and is held at 10.
        SendMessageA(bar, TBM_SETPOS, TRUE, 30);
        EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 10);
        EXPECT_TRUE(nuv::dialog::MoveTrackbar(bar, 3));
        EXPECT_EQ(SendMessageA(bar, TBM_GETPOS, 0, 0), 3);
        nuv::dialog::Click(GetDlgItem(d, IDCANCEL));
    });
    // Both entries come from MoveTrackbar: a drag with the new position in the high word, then the
    // end of the tracking. TBM_SETPOS adds none, so code can set a position without being called
    // back.
    ASSERT_EQ(seen.scrolls.size(), 2u);
    EXPECT_EQ(seen.scrolls[0], MAKEWPARAM(TB_THUMBTRACK, 3));
    EXPECT_EQ(LOWORD(seen.scrolls[1]), TB_ENDTRACK);
}

TEST_F(DialogTest, PagesInATabAreKeyedByPageAndId) {
    Run([&](HWND d) {
        HWND tab = GetDlgItem(d, 1032);
        TCITEMA item{TCIF_TEXT, 0, 0, const_cast<char*>("one"), 0, 0, 0};
        SendMessageA(tab, TCM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
        SendMessageA(tab, TCM_INSERTITEMA, 1, reinterpret_cast<LPARAM>(&item));
        HWND a = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(210), tab, PageProc, 0);
        HWND b = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(211), tab, PageProc, 0);
        ASSERT_TRUE(a && b);
        EXPECT_FALSE(nuv::dialog::Shown(a));  // hidden until shown
        ShowWindow(a, SW_SHOW);
        // The search starts at the main dialog and goes down through the tab control. Id 1035
        // alone would be ambiguous; the page's resource number decides.
        HWND checkA = nuv::dialog::Control(d, 1035, 210), listB = nuv::dialog::Control(d, 1035, 211);
        EXPECT_EQ(checkA, GetDlgItem(a, 1035));
        EXPECT_EQ(listB, GetDlgItem(b, 1035));
        EXPECT_NE(checkA, listB);
        EXPECT_TRUE(nuv::dialog::Click(checkA));
        EXPECT_FALSE(nuv::dialog::Click(listB));  // a list view is no button
        // A page stands inside the tab control.
        RECT tr, pr;
        GetWindowRect(tab, &tr);
        GetWindowRect(a, &pr);
        // The page starts below the tab control's top edge, leaving room for the tab strip.
        EXPECT_GT(pr.top, tr.top);
        // The tooltip's parent is page A, which ties its life to that page.
        HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, a, nullptr, nullptr, nullptr);
        // With TTF_IDISHWND the id field holds the window handle of the control that the tip
        // belongs to.
        TOOLINFOA info{44, TTF_IDISHWND | TTF_SUBCLASS, a, reinterpret_cast<uintptr_t>(checkA), {}, nullptr,
                       const_cast<char*>("tip"), 0};
        SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(nuv::dialog::ToolTip(checkA), "tip");
        seen.notices.clear();
        EXPECT_TRUE(nuv::dialog::SelectTab(tab, 1));
        // The changing notice comes first, while the old page is still the current one, and the
        // change notice follows.
        std::vector<UINT> want = {TCN_SELCHANGING, TCN_SELCHANGE};
        EXPECT_EQ(seen.notices, want);
        EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 1);
        // Destroying the page also takes its child controls and the tooltip, so those handles are
        // dead afterwards.
        DestroyWindow(a);
        EXPECT_FALSE(IsWindow(tip));  // the tooltip goes with its page
        EXPECT_FALSE(IsWindow(checkA));
        nuv::dialog::Click(GetDlgItem(d, IDCANCEL));
    });
}

TEST_F(DialogTest, ScriptedLinesWorkTheNextOpening) {
    // Lines are queued per dialog and played in order when it opens. "click 1" presses OK and ends
    // the first run with 41, so "key 0 27", the Escape key, stays in the queue.
    ASSERT_TRUE(nuv::headless::AddDialogLine(200, "check 1001 1"));
    ASSERT_TRUE(nuv::headless::AddDialogLine(200, "type 1004 12"));
    ASSERT_TRUE(nuv::headless::AddDialogLine(200, "click 1"));
    ASSERT_TRUE(nuv::headless::AddDialogLine(200, "key 0 27"));
    // An unknown verb is refused when the line is added, not when the dialog opens.
    EXPECT_FALSE(nuv::headless::AddDialogLine(200, "fly 1"));
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(200), owner, Proc, 0), IDOK + 40);
    // The line left over belongs to the next opening.
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(200), owner, Proc, 0), IDCANCEL + 40);
    EXPECT_EQ(seen.commands[0], MAKEWPARAM(1001, BN_CLICKED));
    EXPECT_EQ(seen.commands[1], MAKEWPARAM(1004, EN_CHANGE));
}

TEST_F(DialogTest, MissingResourceGivesMinusOne) {
    // -1 can't be confused with a result from Proc. The owner must not stay disabled when no
    // dialog came up.
    EXPECT_EQ(DialogBoxParamA(Instance(), MAKEINTRESOURCEA(999), owner, Proc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(DialogTest, ColourChooserAndAboutBox) {
    COLORREF custom[16] = {};
    CHOOSECOLORA cc{sizeof cc, owner, nullptr, RGB(255, 255, 255), custom, CC_RGBINIT, 0, nullptr, nullptr};
    // Queued answers stand in for the player and are used up one per call.
    nuv::headless::QueueColour(RGB(1, 2, 3));
    EXPECT_TRUE(ChooseColorA(&cc));
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    nuv::headless::QueueColourCancel();
    EXPECT_FALSE(ChooseColorA(&cc));
    // A cancelled chooser leaves the earlier colour in place.
    EXPECT_EQ(cc.rgbResult, RGB(1, 2, 3));
    EXPECT_FALSE(ChooseColorA(&cc));  // nothing queued: cancelled
    EXPECT_TRUE(ShellAboutA(owner, "Game#sub", "Version 1.00", nullptr));
    ASSERT_EQ(nuv::headless::AboutBoxes().size(), 1u);
    // Only the part before the "#" is the title.
    EXPECT_EQ(nuv::headless::AboutBoxes()[0].title, "Game");
    EXPECT_EQ(nuv::headless::AboutBoxes()[0].text, "Version 1.00");
    EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST(FindFilesTest, ListsByPatternWithoutRegardToCaseAndDeletes) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto root = std::filesystem::temp_directory_path() / ("nuvfind" + std::to_string(getpid()));
    // File9.sav is a folder on purpose: it matches the pattern and must be listed, but marked as a
    // directory.
    std::filesystem::create_directories(root / "save" / "File9.sav");
    for (const char* name : {"File1.sav", "FILE3.SAV", "File01.sav", "notes.txt"})
        std::ofstream(root / "save" / name) << "x";
    // Both kinds of slash in one path, and a lower-case pattern that still has to find
    // "FILE3.SAV".
    std::string pattern = root.string() + "/save\\*.sav";
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(pattern.c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // FindFirstFileA already delivers the first match, so it is taken before the loop asks for the
    // next.
    std::vector<std::string> names{data.cFileName};
    std::vector<bool> folders{(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
    while (FindNextFileA(find, &data)) {
        names.push_back(data.cFileName);
        folders.push_back((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    }
    EXPECT_TRUE(FindClose(find));
    // A handle can be closed once; the second close reports failure.
    EXPECT_FALSE(FindClose(find));
    // Byte order: "FILE3" precedes "File01" because "I" sorts before "i", and "0" comes before
    // "1".
    std::vector<std::string> want = {"FILE3.SAV", "File01.sav", "File1.sav", "File9.sav"};
    EXPECT_EQ(names, want);
    EXPECT_EQ(folders, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(FindFirstFileA((root.string() + "/save/*.bmp").c_str(), &data), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(DeleteFileA((root.string() + "/save/file1.sav").c_str()));  // the name's case is found
    EXPECT_FALSE(std::filesystem::exists(root / "save" / "File1.sav"));
    EXPECT_FALSE(DeleteFileA((root.string() + "/save/File9.sav").c_str()));  // a folder stays
    std::filesystem::remove_all(root);
}

TEST(LocalTimeTest, FixedForTests) {
    // Overrides the clock with a fixed date and minute.
    setenv("NUV_LOCAL_TIME", "2026-12-19 09:05", 1);
    SYSTEMTIME t;
    GetLocalTime(&t);
    unsetenv("NUV_LOCAL_TIME");
    EXPECT_EQ(t.wYear, 2026);
    EXPECT_EQ(t.wMonth, 12);
    EXPECT_EQ(t.wDay, 19);
    EXPECT_EQ(t.wHour, 9);
    EXPECT_EQ(t.wMinute, 5);
    // With the variable gone the real clock answers, so only a lower bound can be tested.
    GetLocalTime(&t);
    EXPECT_GE(t.wYear, 2024);
}

}  // namespace
