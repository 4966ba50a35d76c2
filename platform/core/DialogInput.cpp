// The player's actions in dialogs, turned into the messages Windows sends for them.
#include <algorithm>

#include "platform/DialogInput.h"
#include "platform/Window.h"
#include "platform/core/DialogData.h"
#include "platform/core/WindowData.h"

namespace nuv::core {
// Carries out a player's action on a window handle: it checks that the target can take it, updates
// the control's model where needed, and then sends the notices a dialog procedure expects. Most
// actions go through Usable, which turns down hidden, disabled or blocked controls and controls of
// the wrong kind. A dialog procedure may destroy the control while it handles a notice, so control
// pointers are looked up again by handle between notices. A true result means that the action was
// accepted, even if the dialog refused the change or nothing had to change.
void SetControlText(ControlData& c, const char* text, bool notify);
void SetButtonCheck(ControlData& c, UINT check);
}  // namespace nuv::core

namespace nuv::dialog {
namespace {

using core::ControlData;
using nuv::ControlKind;

// Walks from the window up through its parents for as long as each one is a WS_CHILD. A popup ends
// the walk, so a hidden owner does not hide the box it opened.
bool Visible(HWND hwnd) {
    for (core::WindowData* w = core::Find(hwnd); w; w = (w->style & WS_CHILD) ? core::Find(w->parent) : nullptr)
        if (!w->visible) return false;
    // An unknown handle never enters the loop, so without this lookup it would count as visible.
    return core::Find(hwnd) != nullptr;
}

// The control when the player can reach it.
ControlData* Usable(HWND hwnd, ControlKind kind) {
    ControlData* c = core::FindControl(hwnd);
    if (!c || !c->enabled || !Visible(hwnd) || c->kind != kind) return nullptr;
    // The count is kept on the top-level dialog, so looking there also blocks controls that sit on
    // a page inside it. DialogBoxParamA raises it while a box is open over its owner.
    core::WindowData* dialog = core::Find(core::TopDialogOf(hwnd));
    if (dialog && dialog->disabled > 0) return nullptr;  // a box of its own is open over it
    return c;
}

// The pointer over a row's check box or label, so that a hit test during the notices finds it.
void PointAtRow(ControlData& c, int row, bool checkBox) {
    // Client coordinates: for row 2, y is the header height plus two and a half row heights, the
    // middle of the third row. The x lies in the middle of the check column, or 8 pixels past it
    // for the label.
    POINT p{checkBox ? kListCheckWidth / 2 : kListCheckWidth + 8, kListHeaderHeight + row * kListRowHeight + kListRowHeight / 2};
    ClientToScreen(c.handle, &p);
    core::SetVirtualCursor(p);
}

// NotifyParent is given only the header. Since hdr is the first member of NMITEMACTIVATE, the
// dialog can cast its address back and read iItem. A row of -1 means that no row was hit.
void ItemNotice(ControlData& c, UINT code, int row) {
    NMITEMACTIVATE nm{};
    nm.hdr.code = code;
    nm.iItem = row;
    core::NotifyParent(c, nm.hdr);
}

}  // namespace

// Depth-first search: each child's own pages are tried before the next sibling, so pages nested in
// pages are found as well.
HWND Page(HWND dialog, WORD resourceId) {
    for (HWND child : core::ChildrenOf(dialog)) {
        if (core::DialogData* d = core::FindDialog(child); d && d->resourceId == resourceId) return child;
        if (HWND inner = Page(child, resourceId)) return inner;
    }
    return nullptr;
}

// GetDlgItem looks at direct children only, so a control on a page needs the page's resource id. A
// pageId of 0 means the dialog itself, and a page that is not found gives null, not a search of
// the outer dialog.
HWND Control(HWND dialog, int id, WORD pageId) {
    if (pageId) dialog = Page(dialog, pageId);
    return dialog ? GetDlgItem(dialog, id) : nullptr;
}

WORD ResourceOf(HWND dialog) {
    core::DialogData* d = core::FindDialog(dialog);
    return d ? d->resourceId : 0;
}

bool Click(HWND control) {
    ControlData* c = core::FindControl(control);
    if (!c || (c->kind != ControlKind::Button && c->kind != ControlKind::CheckBox && c->kind != ControlKind::Radio))
        return false;
    // Passing the control's own kind makes the kind test in Usable succeed, which leaves the tests
    // for enabled, visible and not blocked.
    if (!(c = Usable(control, c->kind))) return false;
    SetFocus(control);
    // The new check is stored before BN_CLICKED goes out, so a handler that asks for the state
    // reads the new one. Any non-zero state, not just BST_CHECKED, turns into unchecked.
    if (c->kind == ControlKind::CheckBox) core::SetButtonCheck(*c, c->check ? BST_UNCHECKED : BST_CHECKED);
    if (c->kind == ControlKind::Radio) core::SetButtonCheck(*c, BST_CHECKED);
    core::CommandToParent(*c, BN_CLICKED);
    return true;
}

// Replaces the whole text; nothing is inserted at a caret. The model holds CP932, so the caller
// converts beforehand, as the script's "type" action does.
bool Type(HWND control, const std::string& text) {
    ControlData* c = Usable(control, ControlKind::Edit);
    if (!c) return false;
    SetFocus(control);
    core::SetControlText(*c, text.c_str(), true);
    return true;
}

bool SelectRows(HWND list, const std::vector<int>& rows) {
    ControlData* c = Usable(list, ControlKind::ListView);
    if (!c) return false;
    const int count = static_cast<int>(c->rows.size());
    // All rows are checked before anything changes, so one bad index leaves selection, focus and
    // pointer as they were.
    for (int r : rows)
        if (r < 0 || r >= count) return false;
    SetFocus(list);
    if (!rows.empty()) PointAtRow(*c, rows.back(), false);
    if (!rows.empty()) c->selectionMark = rows.back();
    // Each row gets a message, including those that lose their selection. With four rows and {1,
    // 3}, rows 0 and 2 are cleared, row 1 is selected, and row 3 is selected and focused because
    // it comes last. The lookup stops the loop once a handler has destroyed the list.
    for (int i = 0; i < count && core::FindControl(list); ++i) {
        bool want = std::find(rows.begin(), rows.end(), i) != rows.end();
        UINT state = (want ? LVIS_SELECTED : 0) | (!rows.empty() && i == rows.back() ? LVIS_FOCUSED : 0);
        LVITEMA item{};
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = state;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }
    // The click comes after the state changes. An empty selection is reported as a click on row
    // -1, beside the rows.
    if ((c = core::FindControl(list)) != nullptr) ItemNotice(*c, NM_CLICK, rows.empty() ? -1 : rows.back());
    return true;
}

bool ClickRowCheck(HWND list, int row) {
    ControlData* c = Usable(list, ControlKind::ListView);
    if (!c || !(c->exStyle & LVS_EX_CHECKBOXES) || row < 0 || row >= static_cast<int>(c->rows.size())) return false;
    SetFocus(list);
    PointAtRow(*c, row, true);
    // State image 2 is the ticked box and 1 the empty one. A row with no image yet (0) therefore
    // becomes ticked.
    UINT image = (c->rows[static_cast<size_t>(row)].state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? 1 : 2;
    LVITEMA item{};
    // The mask limits the change to the state image, so the row's selection and focus bits survive
    // this message.
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(image);
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    if (!core::FindControl(list)) return true;
    // Clicking the box also selects its row, with the pointer still on the box.
    c = core::FindControl(list);
    c->selectionMark = row;
    for (int i = 0; i < static_cast<int>(c->rows.size()) && core::FindControl(list); ++i) {
        LVITEMA s{};
        s.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        s.state = i == row ? LVIS_SELECTED | LVIS_FOCUSED : 0;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&s));
    }
    if ((c = core::FindControl(list)) != nullptr) ItemNotice(*c, NM_CLICK, row);
    return true;
}

// SelectRows has already sent NM_CLICK, so the dialog sees a click and then the double click. If
// the click made the list go away, the second notice is dropped and the result is still true.
bool DoubleClickRow(HWND list, int row) {
    if (!SelectRows(list, {row})) return false;
    if (ControlData* c = core::FindControl(list)) ItemNotice(*c, NM_DBLCLK, row);
    return true;
}

bool Key(HWND control, WPARAM vk) {
    HWND dialog = core::TopDialogOf(control);
    core::WindowData* dw = core::Find(dialog);
    if (!dw || dw->disabled > 0) return false;
    // A list view hears of the key first, whatever it is; Enter and Escape then still act on the
    // dialog as a whole.
    if (ControlData* c = core::FindControl(control); c && c->kind == ControlKind::ListView && c->enabled) {
        NMLVKEYDOWN nm{};
        nm.hdr.code = LVN_KEYDOWN;
        nm.wVKey = static_cast<WORD>(vk);
        core::NotifyParent(*c, nm.hdr);
    }
    // The key notice may have closed the dialog, in which case the key is used up.
    if (!core::FindDialog(dialog)) return true;
    if (vk == VK_RETURN) {
        // IDOK stands unless a default button is found among the dialog's direct children; with
        // several, the last one counts. The kind test matters because the BS_DEFPUSHBUTTON bit is
        // also set in BS_AUTOCHECKBOX.
        int id = IDOK;
        for (HWND child : core::ChildrenOf(dialog))
            if (ControlData* b = core::FindControl(child); b && b->kind == ControlKind::Button && (b->style & BS_DEFPUSHBUTTON)) {
                // A disabled default button swallows Enter, with no fallback to IDOK.
                if (!b->enabled) return true;
                id = b->id;
            }
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    } else if (vk == VK_ESCAPE) {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
    }
    return true;
}

bool SelectTab(HWND tab, int index) {
    ControlData* c = Usable(tab, ControlKind::Tab);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return false;
    // Choosing the current tab again sends no notice.
    if (c->current == index) return true;
    NMHDR changing{};
    changing.code = TCN_SELCHANGING;
    if (core::NotifyParent(*c, changing)) return true;  // refused
    if (!(c = core::FindControl(tab))) return true;
    // Set between the two notices: the dialog still reads the old tab during TCN_SELCHANGING and
    // the new one during TCN_SELCHANGE.
    c->current = index;
    core::Changed(tab);
    NMHDR changed{};
    changed.code = TCN_SELCHANGE;
    core::NotifyParent(*c, changed);
    return true;
}

bool MoveTrackbar(HWND trackbar, int position) {
    ControlData* c = Usable(trackbar, ControlKind::Trackbar);
    if (!c) return false;
    SetFocus(trackbar);
    // std::clamp needs its lower bound not to exceed the upper one, hence the max. A range of 10
    // to 0 pins the position at 10.
    c->position = std::clamp(position, c->rangeMin, std::max(c->rangeMin, c->rangeMax));
    core::Changed(trackbar);
    // Copied out because the first scroll message may destroy the trackbar and its data with it,
    // while the second send still needs the dialog.
    HWND dialog = c->dialog;
    WORD pos = static_cast<WORD>(c->position);
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, pos), reinterpret_cast<LPARAM>(trackbar));
    if (core::FindControl(trackbar))
        SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(trackbar));
    return true;
}

bool PickItem(HWND listBox, int index) {
    ControlData* c = Usable(listBox, ControlKind::ListBox);
    if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return false;
    SetFocus(listBox);
    // Stored before the notice so that the handler reads the new item. Picking the current item
    // again still sends LBN_SELCHANGE.
    c->current = index;
    core::Changed(listBox);
    core::CommandToParent(*c, LBN_SELCHANGE);
    return true;
}

bool CloseBox(HWND dialog) {
    core::WindowData* w = core::Find(dialog);
    if (!w || !core::FindDialog(dialog) || w->disabled > 0) return false;
    // Unless the dialog procedure handles a step itself, DialogWndProc turns this into WM_CLOSE
    // and that into an IDCANCEL command.
    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

std::string ToolTip(HWND control) { return core::ToolTipFor(control); }

void RowColours(HWND list, int row, COLORREF* text, COLORREF* background) {
    *text = RGB(0, 0, 0);
    *background = RGB(255, 255, 255);
    if (ControlData* c = core::FindControl(list)) core::RowColours(*c, row, text, background);
}

bool Shown(HWND hwnd) { return Visible(hwnd); }

}  // namespace nuv::dialog
