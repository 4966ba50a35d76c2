// Dialogs built from the resource module: creation, the dialog window's default handling, the
// modal run and the calls that reach controls by id.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <strings.h>

#include "platform/Dialog.h"
#include "platform/Display.h"
#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/core/DialogData.h"
#include "platform/core/WindowData.h"

namespace nuv::core {

// Turns dialog templates into windows and runs them. Build creates the hidden dialog and its
// controls, SendInit opens the dialog procedure to messages and sends WM_INITDIALOG, and
// DialogBoxParamA then blocks in the backend's modal loop, while CreateDialogParamA returns at
// once. DialogWndProc offers each message to the dialog procedure before its own default handling.
// Dialog state and focus live in one table keyed by window handle; code that calls a dialog
// procedure must look its entry up again afterwards, as the window may be gone.
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
ControlData& AttachControl(HWND hwnd, const char* className, DWORD style);
void SetControlText(ControlData& c, const char* text, bool notify);
void ForgetControl(HWND hwnd);
void ResetControls();

namespace {

constexpr const char* kDialogClass = "#32770";
constexpr uint32_t kFaceColour = 0xF0F0F0;

// Map entries do not move when others are added, so a DialogData pointer holds while nested
// dialogs open, until its own entry is erased.
struct Dialogs {
    std::map<HWND, DialogData> dialogs;
    HWND focus = nullptr;
};

Dialogs& D() {
    static Dialogs d;
    return d;
}

LRESULT DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct Builtin {
    const char* name;
    WNDPROC proc;
};
// The controls share one procedure, so only the dialog class differs in how its messages are
// handled.
const Builtin kBuiltins[] = {
    {kDialogClass, DialogWndProc},   {"Button", ControlProc},           {"Static", ControlProc},
    {"Edit", ControlProc},           {"SysListView32", ControlProc},    {"ListBox", ControlProc},
    {"SysTabControl32", ControlProc}, {"msctls_trackbar32", ControlProc}, {"tooltips_class32", ControlProc},
};

// The average character width and the height of the dialog font, as Windows measures them.
void MeasureFont(const DialogResource& r, int* unitX, int* unitY) {
    *unitX = 6;
    *unitY = 12;
    LOGFONTA lf{};
    // Points to pixels at 96 per inch, rounded: 8 points give 804 / 72, so 11. The minus sign asks
    // for character height, not cell height.
    lf.lfHeight = -(r.pointSize * 96 + 36) / 72;
    lf.lfWeight = FW_NORMAL;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", r.font ? r.font : "");
    HFONT font = CreateFontIndirectA(&lf);
    // Without a font the defaults of 6 by 12 stand.
    if (!font) return;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    // The text is the alphabet twice, 52 letters, so width / 26 is twice the average and the + 1
    // rounds the halving. A width of 340 gives 13, then 14 / 2 = 7.
    if (GetTextExtentPoint32A(dc, kLetters, 52, &size) && size.cx > 0 && size.cy > 0) {
        *unitX = (size.cx / 26 + 1) / 2;
        *unitY = size.cy;
    }
    // The font must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
}

// Each edge rounded to the nearest pixel, as Windows maps dialog rectangles.
int Scale(int units, int unit, int per) { return (units * unit * 2 + per) / (2 * per); }

RECT UnitsToPixels(const DialogData& d, int x, int y, int cx, int cy) {
    // Scales edges, not sizes, so controls that touch in the template also touch on screen. With
    // unitX 6, x 5 and cx 5 the edges are 8 and 15, a width of 7, though 5 units alone would round
    // to 8.
    return RECT{Scale(x, d.unitX, 4), Scale(y, d.unitY, 8), Scale(x + cx, d.unitX, 4), Scale(y + cy, d.unitY, 8)};
}

const char* ClassOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::Radio:
    case ControlKind::GroupBox: return "Button";
    case ControlKind::Edit: return "Edit";
    case ControlKind::ListView: return "SysListView32";
    case ControlKind::ListBox: return "ListBox";
    case ControlKind::Tab: return "SysTabControl32";
    case ControlKind::Trackbar: return "msctls_trackbar32";
    default: return "Static";
    }
}

// The behaviour bits that the kind implies, added to the template's own style so that a template
// need not repeat them.
DWORD KindStyle(ControlKind kind) {
    switch (kind) {
    case ControlKind::CheckBox: return BS_AUTOCHECKBOX;
    case ControlKind::Radio: return BS_AUTORADIOBUTTON;
    case ControlKind::GroupBox: return BS_GROUPBOX;
    default: return 0;
    }
}

// Creates the dialog window and its controls, hidden; WM_INITDIALOG not yet sent.
HWND Build(HINSTANCE instance, const DialogResource& r, HWND parent, DLGPROC proc, bool modal) {
    DialogData data;
    data.resourceId = r.id;
    // Kept as a pointer, so the template must outlive the dialog.
    data.resource = &r;
    data.proc = proc;
    data.modal = modal;
    MeasureFont(r, &data.unitX, &data.unitY);
    RECT px = UnitsToPixels(data, r.x, r.y, r.cx, r.cy);
    DWORD style = r.child ? (WS_CHILD | DS_CONTROL) : (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    RECT outer{0, 0, px.right - px.left, px.bottom - px.top};
    int x = px.left, y = px.top;
    if (!r.child) {
        // Grows the size by caption and border so that the client area keeps the template's size.
        // Only width and height are taken from outer.
        AdjustWindowRectEx(&outer, style, FALSE, WS_EX_DLGMODALFRAME);
        // A window of its own opens at its position inside the owner's client area.
        POINT origin{x, y};
        if (parent) ClientToScreen(parent, &origin);
        x = origin.x;
        y = origin.y;
    }
    // The dialog has no table entry yet, so messages sent during creation get DialogWndProc's
    // default handling and never reach the dialog procedure.
    HWND hwnd = CreateWindowExA(r.child ? 0 : WS_EX_DLGMODALFRAME, kDialogClass, r.caption ? r.caption : "", style,
                                x, y, outer.right - outer.left, outer.bottom - outer.top, parent, nullptr,
                                instance, nullptr);
    if (!hwnd) return nullptr;
    data.handle = hwnd;
    if (WindowData* w = Find(hwnd)) w->dialogProc = 1;
    // From here on d refers to the table's copy; later changes to the local data would be lost.
    DialogData& d = D().dialogs[hwnd] = data;
    for (size_t i = 0; i < r.controlCount; ++i) {
        const ControlResource& c = r.controls[i];
        RECT cr = UnitsToPixels(d, c.x, c.y, c.cx, c.cy);
        // The disabled state is kept in the control's enabled flag, set below, and not in the
        // window style.
        DWORD cstyle = WS_CHILD | WS_VISIBLE | KindStyle(c.kind) | (c.style & ~WS_DISABLED);
        HWND ch = CreateWindowExA(0, ClassOf(c.kind), c.text ? c.text : "", cstyle, cr.left, cr.top,
                                  cr.right - cr.left, cr.bottom - cr.top, hwnd,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), instance, nullptr);
        ControlData* cd = FindControl(ch);
        // A control that could not be created is left out and the others are still built.
        if (!cd) continue;
        cd->id = c.id;
        cd->kind = c.kind;
        cd->enabled = !(c.style & WS_DISABLED);
        // An area the dialog paints starts in the dialog's face colour, as a static control does.
        WindowImage image{};
        if (c.kind == ControlKind::Frame && LockWindowImage(ch, &image))
            for (int i = 0; i < image.height * image.stride; ++i) image.pixels[i] = kFaceColour;
    }
    return hwnd;
}

void SendInit(HWND hwnd, LPARAM param) {
    DialogData* d = FindDialog(hwnd);
    if (!d) return;
    // Must come before the send: until ready is set, DialogWndProc keeps messages, WM_INITDIALOG
    // included, from the dialog procedure.
    d->ready = true;
    HWND first = nullptr;
    // Picks the first enabled control in creation order that takes input. Pages are dialogs, not
    // controls, so FindControl passes over them.
    for (HWND child : ChildrenOf(hwnd)) {
        ControlData* c = FindControl(child);
        if (c && c->enabled && c->kind != ControlKind::Text && c->kind != ControlKind::GroupBox &&
            c->kind != ControlKind::Frame && c->cls != ControlClass::ToolTip) {
            first = child;
            break;
        }
    }
    LRESULT focus = SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // A non-zero answer asks for the default focus. It is given only if the dialog survived its
    // initialisation and no living window holds the focus already.
    if (focus && first && FindDialog(hwnd) && !GetFocus()) SetFocus(first);
}

}  // namespace

bool RegisterBuiltinClass(const char* name) {
    for (const Builtin& b : kBuiltins) {
        // Window class names ignore case, so "BUTTON" finds "Button".
        if (strcasecmp(b.name, name) != 0) continue;
        WNDCLASSA wc{};
        wc.lpfnWndProc = b.proc;
        wc.lpszClassName = b.name;
        RegisterClassA(&wc);  // 0 when it exists already
        return true;
    }
    return false;
}

DialogData* FindDialog(HWND hwnd) {
    auto it = D().dialogs.find(hwnd);
    return it == D().dialogs.end() ? nullptr : &it->second;
}

// Remembers the last dialog met on the way up, so a control on a page yields the dialog around the
// page. A popup ends the walk, which keeps the owner out of it.
HWND TopDialogOf(HWND hwnd) {
    HWND top = nullptr;
    for (WindowData* w = Find(hwnd); w; w = (w->style & WS_CHILD) ? Find(w->parent) : nullptr)
        if (FindDialog(w->handle)) top = w->handle;
    return top;
}

void ForgetDialogParts(HWND hwnd) {
    // The backend hears of it first, while the dialog's entry can still be looked up.
    backend::Current().DialogGone(hwnd);
    D().dialogs.erase(hwnd);
    if (D().focus == hwnd) D().focus = nullptr;
    ForgetControl(hwnd);
}

void ResetDialogs() {
    D().dialogs.clear();
    D().focus = nullptr;
    ResetControls();
}

// Windows that are neither dialogs nor controls are ignored, so callers need not check first.
void Changed(HWND hwnd) {
    if (FindDialog(hwnd) || FindControl(hwnd)) backend::Current().DialogChanged(hwnd);
}

namespace {

LRESULT DialogWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DialogData* d = FindDialog(hwnd);
    if (d && d->ready && d->proc) {
        // Cleared for each message, so that one handled without setting a result returns 0 and not
        // an earlier message's value.
        d->msgResult = 0;
        INT_PTR handled = d->proc(hwnd, message, wParam, lParam);
        // The procedure may have destroyed the dialog, so the old pointer must not be used.
        d = FindDialog(hwnd);
        if (handled) {
            // The answer to WM_INITDIALOG is the return value itself, which SendInit reads as the
            // choice of focus. Other handled messages answer through msgResult.
            if (message == WM_INITDIALOG) return handled;
            return d ? d->msgResult : 0;
        }
    }
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        // Closing acts as Cancel and destroys nothing here. The command is sent even when the
        // dialog has no Cancel button, with a null control handle.
        SendMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND value are used by the system and must be masked off
        // before comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT:
        // Marks the window as painted; otherwise the paint request would stay pending.
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_INITDIALOG:
        return TRUE;
    default:
        return 0;
    }
}

}  // namespace

}  // namespace nuv::core

using namespace nuv::core;

const nuv::DialogResource* nuv::FindDialogResource(HINSTANCE instance, WORD id) {
    const ResourceModule* module = FromInstance(instance);
    if (!module) return nullptr;
    for (size_t i = 0; i < module->dialogCount; ++i)
        if (module->dialogs[i].id == id) return &module->dialogs[i];
    return nullptr;
}

INT_PTR DialogBoxParamA(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
    // Templates are found by number only; a name given as a string counts as not found.
    if (!IS_INTRESOURCE(name)) return -1;
    const nuv::DialogResource* r = nuv::FindDialogResource(instance, static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
    if (!r) return -1;
    WindowData* ow = owner ? Find(owner) : nullptr;
    // An owner handle that is no longer a window is treated as no owner.
    if (!ow) owner = nullptr;
    HWND hwnd = Build(instance, *r, owner, proc, true);
    if (!hwnd) return -1;
    if (ow) {
        // A count and not a flag, so an owner with two boxes over it becomes usable only after
        // both have closed. It is raised only after Build succeeded, so the failing returns above
        // cannot leave the owner blocked.
        ow->disabled++;
        if (GetCapture() == owner) ReleaseCapture();
    }
    // Saved before SendInit, which may move the focus into the new dialog.
    HWND previousFocus = D().focus;
    SendInit(hwnd, param);
    // A procedure may call EndDialog during WM_INITDIALOG; the dialog is then neither shown nor
    // run.
    if (FindDialog(hwnd) && !FindDialog(hwnd)->ended) ShowWindow(hwnd, SW_SHOW);
    DialogData* d = FindDialog(hwnd);
    if (d && !d->ended) nuv::backend::Current().RunModalDialog(hwnd);
    d = FindDialog(hwnd);
    // A dialog destroyed without EndDialog has no stored result and counts as cancelled.
    INT_PTR result = d ? d->result : IDCANCEL;
    nuv::backend::Current().DialogEnded(hwnd, *r, result);
    DestroyWindow(hwnd);
    // Looked up again because the owner may have been destroyed while the dialog ran.
    if (owner && (ow = Find(owner)) != nullptr && ow->disabled > 0) ow->disabled--;
    D().focus = Find(previousFocus) ? previousFocus : nullptr;
    return result;
}

HWND CreateDialogParamA(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param) {
    if (!IS_INTRESOURCE(name)) return nullptr;
    const nuv::DialogResource* r = nuv::FindDialogResource(instance, static_cast<WORD>(reinterpret_cast<uintptr_t>(name)));
    if (!r) return nullptr;
    HWND hwnd = Build(instance, *r, parent, proc, false);
    if (!hwnd) return nullptr;
    SendInit(hwnd, param);
    if (Find(hwnd)) Changed(hwnd);
    // The dialog procedure may have destroyed the window during WM_INITDIALOG, and the caller must
    // not get a dead handle.
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    DialogData* d = FindDialog(dialog);
    if (!d) return FALSE;
    if (!d->modal) {
        // A modeless dialog is only hidden and the result is dropped; its owner still has to
        // destroy it.
        ShowWindow(dialog, SW_HIDE);
        return TRUE;
    }
    // Only marks the dialog. The window lives until DialogBoxParamA destroys it, so the procedure
    // can go on using its controls after this call.
    d->ended = true;
    d->result = result;
    return TRUE;
}

// Searches direct children in creation order: of two controls with the same id the earlier one is
// found, and controls on pages are not.
HWND GetDlgItem(HWND dialog, int id) {
    for (HWND child : ChildrenOf(dialog)) {
        ControlData* c = FindControl(child);
        if (c && c->id == id) return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND control) {
    ControlData* c = FindControl(control);
    return c ? c->id : 0;
}

BOOL SetWindowTextA(HWND hwnd, const char* text) {
    // Controls keep their text in the control model and other windows in the title, so the control
    // lookup comes first. A null title becomes empty.
    if (ControlData* c = FindControl(hwnd)) {
        SetControlText(*c, text, true);
        return TRUE;
    }
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    w->title = text ? text : "";
    if (w->native) nuv::backend::Current().WindowGeometry(*w);
    Changed(hwnd);
    return TRUE;
}

int GetWindowTextA(HWND hwnd, char* buffer, int max) {
    if (!buffer || max <= 0) return 0;
    const std::string* text = nullptr;
    if (ControlData* c = FindControl(hwnd))
        text = &c->text;
    else if (WindowData* w = Find(hwnd))
        text = &w->title;
    buffer[0] = '\0';
    if (!text) return 0;
    // One byte is kept for the terminator: with max 5, "dialog" comes back as "dial" and the
    // result is 4.
    size_t n = std::min(text->size(), static_cast<size_t>(max - 1));
    std::memcpy(buffer, text->data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

BOOL SetDlgItemTextA(HWND dialog, int id, const char* text) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowTextA(c, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int max) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // Leaves an empty string for a missing control, so the caller never reads an unset buffer.
        if (buffer && max > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(c, buffer, max));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // Enough for the longest value, "-2147483648", with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned) {
    char text[64];
    // Failure is the starting point; ok turns TRUE only at the end, which lets a real 0 be told
    // from text that is no number.
    if (ok) *ok = FALSE;
    if (!GetDlgItem(dialog, id)) return 0;
    GetDlgItemTextA(dialog, id, text, sizeof text);
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    // A sign is accepted only for signed reads and stepped over either way. In an unsigned read
    // "-5" fails the digit test below.
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > 0xFFFFFFFFLL) return 0;  // too large: not a number Windows gives back
    }
    // A space may end the number, so "12 cm" reads as 12 while "12cm" fails.
    if (*p && *p != ' ') return 0;
    // The negative side reaches one further: "-2147483648" is accepted and "2147483648" is not.
    if (isSigned && v > (negative ? 0x80000000LL : 0x7FFFFFFFLL)) return 0;
    if (ok) *ok = TRUE;
    // A negative value returns as its 32-bit pattern, so -1 becomes 0xFFFFFFFF and the caller
    // casts it back to int.
    return static_cast<UINT>(negative ? -v : v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (!c) return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c ? static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c ? SendMessageA(c, message, wParam, lParam) : 0;
}

// Works on controls only. The result is the state before the call, TRUE if the control was
// disabled, and the backend is told only of a real change.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    ControlData* c = FindControl(hwnd);
    if (!c) return FALSE;
    BOOL wasDisabled = c->enabled ? FALSE : TRUE;
    if (c->enabled != (enable != FALSE)) {
        c->enabled = enable != FALSE;
        Changed(hwnd);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    if (ControlData* c = FindControl(hwnd)) return c->enabled ? TRUE : FALSE;
    WindowData* w = Find(hwnd);
    // Windows other than controls have no enabled flag; they count as enabled while no modal
    // dialog is open over them.
    return w && w->disabled == 0 ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
    HWND previous = D().focus;
    // An unknown or null handle leaves the focus where it is.
    if (!Find(hwnd)) return previous;
    D().focus = hwnd;
    Changed(hwnd);
    return previous;
}

// Checked against the window table, so a destroyed window is never reported as having the focus.
HWND GetFocus() { return Find(D().focus) ? D().focus : nullptr; }

HWND GetParent(HWND hwnd) {
    WindowData* w = Find(hwnd);
    return w ? w->parent : nullptr;
}
