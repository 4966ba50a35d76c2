/*
 * Opens the program's own dialog resources and checks the layout that other code relies on:
 * picture areas of a fixed size, option pages that stay inside their tab control, and control ids
 * that mean different things on different pages. Dialogs are created modeless with a procedure
 * that handles nothing, so what is measured comes from the resources and the dialog code alone.
 * Control kinds are not read directly but told from which player actions a control accepts.
 */
#include "platform/CommCtrl.h"
#include "platform/Dialog.h"
#include "platform/DialogInput.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

// FALSE leaves each message to the default handling.
INT_PTR Quiet(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

HINSTANCE Program() { return nuv::ToInstance(&nuv::g_programResources); }

SIZE SizeOf(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

class DialogResourcesTest : public HeadlessTest {};

// The pictures the dialogs draw have fixed pixel sizes, whatever the dialog font measures.
TEST_F(DialogResourcesTest, PictureAreasHaveTheirPixelSizes) {
    HWND save = CreateDialogParamA(Program(), MAKEINTRESOURCEA(114), nullptr, Quiet, 0);
    ASSERT_TRUE(save);
    EXPECT_EQ(SizeOf(GetDlgItem(save, 1058)).cx, 128);
    EXPECT_EQ(SizeOf(GetDlgItem(save, 1058)).cy, 96);
    HWND sound = CreateDialogParamA(Program(), MAKEINTRESOURCEA(112), nullptr, Quiet, 0);
    ASSERT_TRUE(sound);
    EXPECT_EQ(SizeOf(GetDlgItem(sound, 1079)).cx, 260);
    EXPECT_EQ(SizeOf(GetDlgItem(sound, 1079)).cy, 29);
}

// Every page fits in the option dialog's tab control, and the ids that repeat between pages are
// told apart by their page.
TEST_F(DialogResourcesTest, PagesFitTheTabAndKeepTheirOwnIds) {
    HWND options = CreateDialogParamA(Program(), MAKEINTRESOURCEA(109), nullptr, Quiet, 0);
    ASSERT_TRUE(options);
    ShowWindow(options, SW_SHOW);
    HWND tab = GetDlgItem(options, 1032);
    RECT tr;
    GetWindowRect(tab, &tr);
    // Ids used by two pages stand side by side: 1035 is a check box on page 110 but a list view on
    // 111. Both lines are needed, since a lookup that ignored the page would satisfy one of them.
    const struct {
        WORD page;
        int id;
        nuv::ControlKind kind;
    } rows[] = {
        {110, 1035, nuv::ControlKind::CheckBox}, {111, 1035, nuv::ControlKind::ListView},
        {110, 1037, nuv::ControlKind::CheckBox}, {111, 1037, nuv::ControlKind::Trackbar},
        {111, 1042, nuv::ControlKind::CheckBox}, {113, 1042, nuv::ControlKind::CheckBox},
        {111, 1044, nuv::ControlKind::Trackbar}, {113, 1044, nuv::ControlKind::Edit},
        {113, 1049, nuv::ControlKind::Trackbar}, {112, 1049, nuv::ControlKind::Trackbar},
        {113, 1050, nuv::ControlKind::Edit},     {112, 1050, nuv::ControlKind::CheckBox},
        {113, 1051, nuv::ControlKind::Trackbar}, {112, 1051, nuv::ControlKind::CheckBox},
        {113, 1052, nuv::ControlKind::Edit},     {112, 1052, nuv::ControlKind::CheckBox},
        {110, 1053, nuv::ControlKind::Frame},    {113, 1053, nuv::ControlKind::Trackbar},
    };
    for (WORD page : {110, 111, 112, 113}) {
        // The tab control is the parent, and the pages stay open together, because the lookups
        // below start from the option dialog and must choose between them.
        HWND p = CreateDialogParamA(Program(), MAKEINTRESOURCEA(page), tab, Quiet, 0);
        ASSERT_TRUE(p) << page;
        RECT pr;
        GetWindowRect(p, &pr);
        EXPECT_GE(pr.left, tr.left) << page;
        EXPECT_LE(pr.right, tr.right) << page;
        EXPECT_LE(pr.bottom, tr.bottom) << page;
        ShowWindow(p, SW_SHOW);
    }
    for (const auto& r : rows) {
        HWND c = nuv::dialog::Control(options, r.id, r.page);
        ASSERT_TRUE(c) << r.page << "/" << r.id;
        // The kind shows in which of the player's actions the control takes.
        const bool click = nuv::dialog::Click(c), track = nuv::dialog::MoveTrackbar(c, 1),
                   type = nuv::dialog::Type(c, "1"), rows = nuv::dialog::SelectRows(c, {});
        EXPECT_EQ(click, r.kind == nuv::ControlKind::CheckBox) << r.page << "/" << r.id;
        EXPECT_EQ(track, r.kind == nuv::ControlKind::Trackbar) << r.page << "/" << r.id;
        EXPECT_EQ(type, r.kind == nuv::ControlKind::Edit) << r.page << "/" << r.id;
        EXPECT_EQ(rows, r.kind == nuv::ControlKind::ListView) << r.page << "/" << r.id;
        // Asks for the same id on another page, 111 for page 110 and 110 for the rest. It must not
        // come back as this control.
        EXPECT_NE(c, nuv::dialog::Control(options, r.id, r.page == 110 ? 111 : 110)) << r.page << "/" << r.id;
    }
}

}  // namespace
