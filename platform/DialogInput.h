// What the player does in a dialog, as both backends deliver it: the GTK widgets call these, and
// the headless backend runs them from tests and from NUV_INPUT "dialog" lines. Each sends the
// messages Windows would send for that action; a disabled or hidden control takes nothing (false).
#pragma once

#include <string>
#include <vector>

#include "platform/Win32.h"
#include "platform/Gdi.h"

namespace nuv::dialog {

// The page (child dialog) made from `resourceId` inside `dialog`, or null.
HWND Page(HWND dialog, WORD resourceId);
// A control by id in the dialog, or in the page made from `pageId` when it is not 0.
HWND Control(HWND dialog, int id, WORD pageId = 0);
// The dialog's resource id (0 for what is no dialog).
WORD ResourceOf(HWND dialog);

// A click: a push button sends BN_CLICKED; a check box toggles, then BN_CLICKED; a radio button
// checks itself and clears its group, then BN_CLICKED.
bool Click(HWND control);
// The player types over an edit's text: EN_CHANGE (CP932 text).
bool Type(HWND control, const std::string& text);
// A click on a row of a list view (with Ctrl for more than one: `rows` is the new selection):
// LVN_ITEMCHANGED for each changed row, the selection mark on the last, then NM_CLICK.
bool SelectRows(HWND list, const std::vector<int>& rows);
// A click on a row's check box: the check toggles (LVN_ITEMCHANGED), then as SelectRows({row}).
bool ClickRowCheck(HWND list, int row);
bool DoubleClickRow(HWND list, int row);
// A key pressed while `control` (or the dialog) has the focus: a list view reports LVN_KEYDOWN;
// then Enter sends IDOK and Esc IDCANCEL to the dialog.
bool Key(HWND control, WPARAM vk);
// Tab n chosen: TCN_SELCHANGING, the selection, TCN_SELCHANGE.
bool SelectTab(HWND tab, int index);
// A trackbar dragged to `position`: WM_HSCROLL TB_THUMBTRACK, then TB_ENDTRACK.
bool MoveTrackbar(HWND trackbar, int position);
// An entry of a list box chosen: LBN_SELCHANGE.
bool PickItem(HWND listBox, int index);
// The close box of a dialog: WM_SYSCOMMAND SC_CLOSE.
bool CloseBox(HWND dialog);

// What the player sees: the tooltip of a control ("" when none), the colours of a list-view row
// (custom draw), whether a control is shown.
std::string ToolTip(HWND control);
void RowColours(HWND list, int row, COLORREF* text, COLORREF* background);
bool Shown(HWND hwnd);

}  // namespace nuv::dialog
