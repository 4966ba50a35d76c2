// The built-in controls: each answers its messages from the model in DialogData.h and tells the
// backend what changed.
#include <algorithm>
#include <cstring>
#include <map>
#include <strings.h>

#include "platform/Window.h"
#include "platform/core/DialogData.h"
#include "platform/core/WindowData.h"

namespace nuv::core {
namespace {

// A std::map keeps its elements in place, so a ControlData pointer stays valid while others come
// and go, until its own entry is erased.
std::map<HWND, ControlData>& Controls() {
    static std::map<HWND, ControlData> c;
    return c;
}

// Compares without regard to case, as window class names do. An unknown name becomes Static.
ControlClass ClassFromName(const char* name) {
    static const struct {
        const char* name;
        ControlClass cls;
    } names[] = {{"Button", ControlClass::Button},          {"Edit", ControlClass::Edit},
                 {"SysListView32", ControlClass::ListView}, {"ListBox", ControlClass::ListBox},
                 {"SysTabControl32", ControlClass::Tab},    {"msctls_trackbar32", ControlClass::Trackbar},
                 {"tooltips_class32", ControlClass::ToolTip}};
    for (const auto& n : names)
        if (strcasecmp(n.name, name) == 0) return n.cls;
    return ControlClass::Static;
}

// The low four bits of a button's style hold its type. Only the automatic check box and radio
// styles get their own kinds; push buttons and other types fall to Button.
ControlKind KindFrom(ControlClass cls, DWORD style) {
    switch (cls) {
    case ControlClass::Button:
        switch (style & 0x0F) {
        case BS_AUTOCHECKBOX: return ControlKind::CheckBox;
        case BS_AUTORADIOBUTTON: return ControlKind::Radio;
        case BS_GROUPBOX: return ControlKind::GroupBox;
        default: return ControlKind::Button;
        }
    case ControlClass::Edit: return ControlKind::Edit;
    case ControlClass::ListView: return ControlKind::ListView;
    case ControlClass::ListBox: return ControlKind::ListBox;
    case ControlClass::Tab: return ControlKind::Tab;
    case ControlClass::Trackbar: return ControlKind::Trackbar;
    default: return ControlKind::Text;
    }
}

// The limit includes the closing zero and the result does not: "Hello" with a limit of 4 stores
// "Hel" and returns 3. With no buffer or no room nothing is written.
LRESULT CopyText(const std::string& text, char* buffer, int max) {
    if (!buffer || max <= 0) return 0;
    size_t n = std::min(text.size(), static_cast<size_t>(max - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<LRESULT>(n);
}

bool ValidRow(const ControlData& c, int row) { return row >= 0 && row < static_cast<int>(c.rows.size()); }

// Every row's state change is reported, as the list view reports it.
void SetRowState(ControlData& c, int row, UINT state, UINT mask) {
    ListRow& r = c.rows[static_cast<size_t>(row)];
    UINT old = r.state;
    // Only bits in the mask change. An old state of 3 with state 0 and mask 2 becomes 1.
    UINT now = (old & ~mask) | (state & mask);
    // No notification without a real change; a parent that sets the same state again from its
    // handler would otherwise loop.
    if (now == old) return;
    r.state = now;
    NMLISTVIEW nm{};
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = row;
    nm.uNewState = now;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = r.param;
    // Sent last, once the new state is stored, so a parent that queries the row sees it. The
    // handler may change the list, so the row reference must not be used after this.
    NotifyParent(c, nm.hdr);
}

// Answers list view messages from the stored rows and columns. Changes that affect the picture end
// in Changed; state changes to existing rows go through SetRowState, which also tells the parent.
LRESULT ListViewMessage(ControlData& c, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case LVM_GETITEMCOUNT:
        return static_cast<LRESULT>(c.rows.size());
    case LVM_INSERTCOLUMNA: {
        const auto* col = reinterpret_cast<const LVCOLUMNA*>(lParam);
        if (!col) return -1;
        // A position past the end appends the column, and the index really used is returned.
        size_t at = std::min(static_cast<size_t>(wParam), c.columns.size());
        c.columns.insert(c.columns.begin() + static_cast<long>(at), (col->mask & LVCF_TEXT) && col->pszText ? col->pszText : "");
        c.columnWidths.insert(c.columnWidths.begin() + static_cast<long>(at), (col->mask & LVCF_WIDTH) ? col->cx : 50);
        for (ListRow& r : c.rows) r.texts.resize(c.columns.size());
        Changed(c.handle);
        return static_cast<LRESULT>(at);
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = c.exStyle;
        // A zero mask means that all bits are replaced, not that none are.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
        c.exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        // When check boxes are first switched on, rows without a state image get image 1, the
        // unchecked box. This is set directly, so the parent gets no item-changed notifications
        // for it.
        if ((c.exStyle & LVS_EX_CHECKBOXES) && !(old & LVS_EX_CHECKBOXES))
            for (ListRow& r : c.rows)
                if (!(r.state & LVIS_STATEIMAGEMASK)) r.state |= INDEXTOSTATEIMAGEMASK(1);
        Changed(c.handle);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(c.exStyle);
    case LVM_DELETEALLITEMS:
        c.rows.clear();
        c.selectionMark = -1;
        Changed(c.handle);
        return TRUE;
    case LVM_DELETEITEM: {
        int row = static_cast<int>(wParam);
        if (!ValidRow(c, row)) return FALSE;
        c.rows.erase(c.rows.begin() + row);
        if (c.selectionMark >= static_cast<int>(c.rows.size())) c.selectionMark = -1;
        Changed(c.handle);
        return TRUE;
    }
    case LVM_INSERTITEMA: {
        const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        // A row is created through its first cell; the other cells are filled later by the set
        // messages.
        if (!item || item->iItem < 0 || item->iSubItem != 0) return -1;
        size_t at = std::min(static_cast<size_t>(item->iItem), c.rows.size());
        ListRow r;
        // At least one cell, so texts[0] exists even before any column has been added.
        r.texts.resize(std::max<size_t>(c.columns.size(), 1));
        if ((item->mask & LVIF_TEXT) && item->pszText) r.texts[0] = item->pszText;
        if (item->mask & LVIF_PARAM) r.param = item->lParam;
        if (item->mask & LVIF_STATE) r.state = item->state & item->stateMask;
        if ((c.exStyle & LVS_EX_CHECKBOXES) && !(r.state & LVIS_STATEIMAGEMASK)) r.state |= INDEXTOSTATEIMAGEMASK(1);
        c.rows.insert(c.rows.begin() + static_cast<long>(at), r);
        // Keeps the mark on the same row: a mark of 2 becomes 3 when a row goes in at 1. No mark
        // is -1, which is less than any position and stays.
        if (c.selectionMark >= static_cast<int>(at)) ++c.selectionMark;
        Changed(c.handle);
        return static_cast<LRESULT>(at);
    }
    case LVM_SETITEMA:
    case LVM_SETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        // LVM_SETITEMA names the row inside the structure, LVM_SETITEMTEXTA in wParam. A null
        // structure gives -1, which is then refused.
        int row = message == LVM_SETITEMA ? (item ? item->iItem : -1) : static_cast<int>(wParam);
        if (!item || !ValidRow(c, row) || item->iSubItem < 0) return FALSE;
        ListRow& r = c.rows[static_cast<size_t>(row)];
        // Cells may be set beyond the known columns; the row grows to hold them.
        if (static_cast<size_t>(item->iSubItem) >= r.texts.size()) r.texts.resize(static_cast<size_t>(item->iSubItem) + 1);
        if ((message == LVM_SETITEMTEXTA || (item->mask & LVIF_TEXT)))
            r.texts[static_cast<size_t>(item->iSubItem)] = item->pszText ? item->pszText : "";
        if (message == LVM_SETITEMA && (item->mask & LVIF_PARAM)) r.param = item->lParam;
        if (message == LVM_SETITEMA && (item->mask & LVIF_STATE)) SetRowState(c, row, item->state, item->stateMask);
        Changed(c.handle);
        return TRUE;
    }
    case LVM_GETITEMTEXTA: {
        auto* item = reinterpret_cast<LVITEMA*>(lParam);
        int row = static_cast<int>(wParam);
        if (!item) return 0;
        // An unknown row still gives the caller a terminated empty string instead of whatever the
        // buffer held.
        if (!ValidRow(c, row) || item->iSubItem < 0) return CopyText("", item->pszText, item->cchTextMax);
        const ListRow& r = c.rows[static_cast<size_t>(row)];
        size_t sub = static_cast<size_t>(item->iSubItem);
        return CopyText(sub < r.texts.size() ? r.texts[sub] : "", item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (!item) return FALSE;
        int row = static_cast<int>(static_cast<intptr_t>(wParam));
        // Row -1 means all rows. Each row that changes sends its own notification, which is why
        // the control's presence is tested between rows.
        if (row == -1) {
            for (int i = 0; i < static_cast<int>(c.rows.size()) && FindControl(c.handle); ++i)
                SetRowState(c, i, item->state, item->stateMask);
        } else if (ValidRow(c, row)) {
            SetRowState(c, row, item->state, item->stateMask);
        } else {
            return FALSE;
        }
        if (FindControl(c.handle)) Changed(c.handle);
        return TRUE;
    }
    case LVM_GETITEMSTATE: {
        int row = static_cast<int>(wParam);
        return ValidRow(c, row) ? static_cast<LRESULT>(c.rows[static_cast<size_t>(row)].state & static_cast<UINT>(lParam)) : 0;
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(c.rows.begin(), c.rows.end(), [](const ListRow& r) { return (r.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM: {
        // The search begins after the given row, so -1 starts at row 0. A row must have all the
        // requested flags; with none requested the next row matches.
        int start = static_cast<int>(static_cast<intptr_t>(wParam));
        UINT flags = static_cast<UINT>(lParam) & (LVNI_SELECTED | LVNI_FOCUSED);
        for (int i = std::max(start + 1, 0); i < static_cast<int>(c.rows.size()); ++i)
            if ((c.rows[static_cast<size_t>(i)].state & flags) == flags) return i;
        return -1;
    }
    case LVM_GETSELECTIONMARK:
        return c.selectionMark;
    case LVM_SETSELECTIONMARK: {
        int old = c.selectionMark;
        c.selectionMark = static_cast<int>(lParam);
        return old;
    }
    case LVM_ENSUREVISIBLE:
        c.scrollTo = static_cast<int>(wParam);
        Changed(c.handle);
        return TRUE;
    case LVM_REDRAWITEMS:
        Changed(c.handle);
        return TRUE;
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info) return -1;
        info->flags = LVHT_NOWHERE;
        info->iItem = -1;
        info->iSubItem = 0;
        // Positions are relative to the control, whose header takes the top. A y of
        // kListHeaderHeight + kListRowHeight - 1 is still row 0, and one pixel more is row 1.
        // Negative values are refused before dividing, since -1 would round to row 0.
        int y = info->pt.y - kListHeaderHeight;
        if (y < 0 || info->pt.x < 0) return -1;
        int row = y / kListRowHeight;
        if (!ValidRow(c, row)) return -1;
        info->iItem = row;
        // With check boxes on, the left strip of the row counts as the state icon, so callers can
        // tell a click on the box from one on the text.
        info->flags = (c.exStyle & LVS_EX_CHECKBOXES) && info->pt.x < kListCheckWidth ? LVHT_ONITEMSTATEICON : LVHT_ONITEMLABEL;
        return row;
    }
    default:
        return DefWindowProcA(c.handle, message, wParam, lParam);
    }
}

LRESULT ListBoxMessage(ControlData& c, UINT message, WPARAM wParam, LPARAM lParam) {
    // Taken before any change, so for an added string it is also the index of the new item.
    const int count = static_cast<int>(c.items.size());
    switch (message) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        int at = message == LB_ADDSTRING ? count : static_cast<int>(static_cast<intptr_t>(wParam));
        // An insert position out of range, -1 included, appends.
        if (at < 0 || at > count) at = count;
        c.items.insert(c.items.begin() + at, text ? text : "");
        // The selection follows its item when another is inserted at or before it.
        if (c.current >= at) ++c.current;
        Changed(c.handle);
        return at;
    }
    case LB_RESETCONTENT:
        c.items.clear();
        c.current = -1;
        Changed(c.handle);
        return 0;
    case LB_SETCURSEL: {
        int at = static_cast<int>(static_cast<intptr_t>(wParam));
        // An index out of range clears the selection and returns LB_ERR, so clearing with -1 also
        // reports LB_ERR.
        c.current = at >= 0 && at < count ? at : -1;
        Changed(c.handle);
        return at >= 0 && at < count ? at : LB_ERR;
    }
    case LB_GETCURSEL:
        return c.current >= 0 ? c.current : LB_ERR;
    case LB_GETCOUNT:
        return count;
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
        int at = static_cast<int>(static_cast<intptr_t>(wParam));
        if (at < 0 || at >= count) return LB_ERR;
        const std::string& text = c.items[static_cast<size_t>(at)];
        if (message == LB_GETTEXTLEN) return static_cast<LRESULT>(text.size());
        char* out = reinterpret_cast<char*>(lParam);
        if (!out) return LB_ERR;
        // No size is passed with this message: the buffer must hold the length from LB_GETTEXTLEN
        // plus one for the closing zero.
        std::memcpy(out, text.c_str(), text.size() + 1);
        return static_cast<LRESULT>(text.size());
    }
    default:
        return DefWindowProcA(c.handle, message, wParam, lParam);
    }
}

LRESULT TabMessage(ControlData& c, UINT message, WPARAM wParam, LPARAM lParam) {
    const int count = static_cast<int>(c.items.size());
    switch (message) {
    case TCM_INSERTITEMA: {
        const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        int at = std::clamp(static_cast<int>(wParam), 0, count);
        c.items.insert(c.items.begin() + at, item && (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : "");
        // The first tab inserted becomes the current one, so a control with tabs has a selection.
        if (c.current < 0) c.current = 0;
        Changed(c.handle);
        return at;
    }
    case TCM_GETITEMCOUNT:
        return count;
    case TCM_GETCURSEL:
        return c.current;
    case TCM_SETCURSEL: {
        int old = c.current;
        int at = static_cast<int>(wParam);
        // Refused without touching the selection. On success the previous index is returned, and
        // the parent is not notified of the change.
        if (at < 0 || at >= count) return -1;
        c.current = at;
        Changed(c.handle);
        return old;
    }
    default:
        return DefWindowProcA(c.handle, message, wParam, lParam);
    }
}

LRESULT TrackbarMessage(ControlData& c, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TBM_GETPOS:
        return c.position;
    case TBM_SETPOS:
        // The upper limit is raised to at least the lower one, because std::clamp requires ordered
        // bounds. A range that is upside down for a moment, while its ends are set one by one,
        // pins the position to rangeMin.
        c.position = std::clamp(static_cast<int>(lParam), c.rangeMin, std::max(c.rangeMin, c.rangeMax));
        Changed(c.handle);
        return 0;
    case TBM_SETRANGE:
        // Both ends are packed as 16-bit values; the cast to short brings back the sign, so a low
        // word of 0xFFF6 is -10.
        c.rangeMin = static_cast<short>(LOWORD(static_cast<uintptr_t>(lParam)));
        c.rangeMax = static_cast<short>(HIWORD(static_cast<uintptr_t>(lParam)));
        c.position = std::clamp(c.position, c.rangeMin, std::max(c.rangeMin, c.rangeMax));
        Changed(c.handle);
        return 0;
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        (message == TBM_SETRANGEMIN ? c.rangeMin : c.rangeMax) = static_cast<int>(lParam);
        // The position is brought back inside the range each time an end moves.
        c.position = std::clamp(c.position, c.rangeMin, std::max(c.rangeMin, c.rangeMax));
        Changed(c.handle);
        return 0;
    default:
        (void)wParam;
        return DefWindowProcA(c.handle, message, wParam, lParam);
    }
}

LRESULT ToolTipMessage(ControlData& c, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != TTM_ADDTOOLA) return message == TTM_ACTIVATE ? 0 : DefWindowProcA(c.handle, message, wParam, lParam);
    const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
    // Only tools named by window handle are supported; tools given as rectangles are refused.
    if (!info || !(info->uFlags & TTF_IDISHWND)) return FALSE;
    HWND tool = reinterpret_cast<HWND>(info->uId);
    std::string text = info->lpszText ? info->lpszText : "";
    // Adding the same tool again replaces its text, so a control has at most one entry in each
    // tooltip window.
    auto it = std::find_if(c.tools.begin(), c.tools.end(), [tool](const ToolEntry& t) { return t.tool == tool; });
    if (it != c.tools.end())
        it->text = text;
    else
        c.tools.push_back({tool, text});
    // The tool is reported as changed, not the tooltip window, since the text belongs to what is
    // shown for the tool.
    Changed(tool);
    return TRUE;
}

// Radio buttons that follow each other in the dialog form one group.
void CheckRadio(ControlData& c) {
    // Walks outwards from the button through its siblings until something that is no radio button
    // stops it. With label, A, B, C, edit, D, checking B clears A and C but leaves D alone.
    std::vector<HWND> siblings = ChildrenOf(c.dialog);
    auto self = std::find(siblings.begin(), siblings.end(), c.handle);
    if (self == siblings.end()) return;
    auto first = self, last = self;
    auto isRadio = [](HWND h) {
        ControlData* d = FindControl(h);
        return d && d->kind == ControlKind::Radio;
    };
    while (first != siblings.begin() && isRadio(*(first - 1))) --first;
    while (last + 1 != siblings.end() && isRadio(*(last + 1))) ++last;
    for (auto it = first; it <= last; ++it) {
        ControlData* d = FindControl(*it);
        UINT want = *it == c.handle ? BST_CHECKED : BST_UNCHECKED;
        // Buttons already in the wanted state are not reported as changed.
        if (d->check != want) {
            d->check = want;
            Changed(*it);
        }
    }
}

}  // namespace

// Returns null for a window that is no built-in control. The pointer lasts until ForgetControl or
// ResetControls removes the entry.
ControlData* FindControl(HWND hwnd) {
    auto it = Controls().find(hwnd);
    return it == Controls().end() ? nullptr : &it->second;
}

void ForgetControl(HWND hwnd) {
    Controls().erase(hwnd);
    // Tooltip entries for the window go too; a later window that got the same handle value would
    // otherwise inherit the old text.
    for (auto& [h, c] : Controls())
        std::erase_if(c.tools, [hwnd](const ToolEntry& t) { return t.tool == hwnd; });
}

// Takes the first match among all the tooltip windows; a control without one gets an empty string.
std::string ToolTipFor(HWND control) {
    for (auto& [h, c] : Controls())
        for (const ToolEntry& t : c.tools)
            if (t.tool == control) return t.text;
    return "";
}
void ResetControls() { Controls().clear(); }

// The text is stored and reported before the parent hears EN_CHANGE, so its handler reads the new
// text. That handler may destroy the control, so nothing touches it afterwards. Only edit controls
// send the notification.
void SetControlText(ControlData& c, const char* text, bool notify) {
    c.text = text ? text : "";
    HWND h = c.handle;
    Changed(h);
    if (notify && c.cls == ControlClass::Edit) CommandToParent(c, EN_CHANGE);
}

// Checking a radio button goes through CheckRadio, which also clears its neighbours; other cases
// set this control alone. No click is sent to the parent.
void SetButtonCheck(ControlData& c, UINT check) {
    if (c.kind == ControlKind::Radio && check == BST_CHECKED) {
        CheckRadio(c);
        return;
    }
    if (c.check == check) return;
    c.check = check;
    Changed(c.handle);
}

// Fills in the sender, so callers only set the code. The header must be the first member of a
// larger notification structure, because the parent gets its address and casts it back.
LRESULT NotifyParent(ControlData& c, NMHDR& header) {
    header.hwndFrom = c.handle;
    header.idFrom = static_cast<uintptr_t>(c.id);
    return SendMessageA(c.dialog, WM_NOTIFY, static_cast<WPARAM>(c.id), reinterpret_cast<LPARAM>(&header));
}

// The id goes in the low word and the code in the high word: id 5 with EN_CHANGE (0x300) gives
// 0x03000005.
void CommandToParent(ControlData& c, WORD code) {
    SendMessageA(c.dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(c.id), code), reinterpret_cast<LPARAM>(c.handle));
}

// Asks the parent for a row's colours through the custom-draw exchange, without drawing. Black on
// white stays if the row is invalid or the parent does not want to be asked about items.
void RowColours(ControlData& list, int row, COLORREF* text, COLORREF* background) {
    *text = RGB(0, 0, 0);
    *background = RGB(255, 255, 255);
    if (!ValidRow(list, row)) return;
    // Copied because the parent's handler may destroy the list, after which the reference can no
    // longer be read.
    HWND handle = list.handle;
    NMLVCUSTOMDRAW cd{};
    cd.nmcd.hdr.code = NM_CUSTOMDRAW;
    cd.nmcd.dwDrawStage = CDDS_PREPAINT;
    if (!(NotifyParent(list, cd.nmcd.hdr) & CDRF_NOTIFYITEMDRAW) || !FindControl(handle)) return;
    cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
    cd.nmcd.dwItemSpec = static_cast<uintptr_t>(row);
    cd.nmcd.uItemState = list.rows[static_cast<size_t>(row)].state;
    // The defaults go in with the request, so a parent that changes only one colour keeps the
    // other.
    cd.clrText = *text;
    cd.clrTextBk = *background;
    NotifyParent(list, cd.nmcd.hdr);
    *text = cd.clrText;
    *background = cd.clrTextBk;
}

// Window procedure shared by all the built-in classes. WM_NCCREATE builds the model; text, check
// state and painting are then answered alike for all of them, and the rest goes to the handler of
// the class.
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        ControlData c;
        c.handle = hwnd;
        c.cls = ClassFromName(cs && cs->lpszClass ? cs->lpszClass : "Static");
        c.style = cs ? static_cast<DWORD>(cs->style) : 0;
        c.kind = KindFrom(c.cls, c.style);
        c.dialog = cs ? cs->hwndParent : nullptr;
        // For a child window the menu parameter carries the control id; for other windows it would
        // be a real menu, so the id stays 0.
        c.id = cs && (c.style & WS_CHILD) ? static_cast<int>(reinterpret_cast<intptr_t>(cs->hMenu)) : 0;
        c.text = cs && cs->lpszName ? cs->lpszName : "";
        Controls()[hwnd] = c;
        return TRUE;
    }
    ControlData* c = FindControl(hwnd);
    // Messages that arrive before the model exists or after it has been forgotten get the default
    // handling.
    if (!c) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_SETTEXT:
        SetControlText(*c, reinterpret_cast<const char*>(lParam), true);
        return TRUE;
    case WM_GETTEXT:
        return CopyText(c->text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(c->text.size());
    case BM_GETCHECK:
        return c->check;
    case BM_SETCHECK:
        SetButtonCheck(*c, static_cast<UINT>(wParam));
        return 0;
    case WM_PAINT:
        // The control paints nothing here, but the area must be marked as valid or WM_PAINT would
        // keep coming.
        ValidateRect(hwnd, nullptr);
        return 0;
    default:
        break;
    }
    switch (c->cls) {
    case ControlClass::ListView: return ListViewMessage(*c, message, wParam, lParam);
    case ControlClass::ListBox: return ListBoxMessage(*c, message, wParam, lParam);
    case ControlClass::Tab: return TabMessage(*c, message, wParam, lParam);
    case ControlClass::Trackbar: return TrackbarMessage(*c, message, wParam, lParam);
    case ControlClass::ToolTip: return ToolTipMessage(*c, message, wParam, lParam);
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

}  // namespace nuv::core
