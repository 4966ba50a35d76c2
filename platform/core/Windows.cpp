// Window classes, windows and their geometry on the virtual screen.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <strings.h>

#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/core/DialogData.h"
#include "platform/core/MenuData.h"
#include "platform/core/Queue.h"
#include "platform/core/WindowData.h"

namespace nuv::core {
namespace {

// Fixed metrics of the virtual screen.
constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kCaption = 18;
constexpr int kMenu = 19;
constexpr int kEdge = 2;

// Makes class names equal regardless of case, so a lookup of "BUTTON" finds "Button".
struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const { return strcasecmp(a.c_str(), b.c_str()) < 0; }
};

// All window state shared by the functions below. Windows are keyed by handle value, so every walk
// over them goes in creation order. The unique_ptr keeps a record at one address while the map
// changes around it.
struct Registry {
    std::map<std::string, WNDCLASSA, NoCase> classes;
    std::map<std::string, std::string, NoCase> classNames;  // owns the class-name texts
    std::map<uintptr_t, std::unique_ptr<WindowData>> windows;
    // Only ever counts up, even across ResetAll, so a stale handle does not come to name a newer
    // window.
    uintptr_t nextId = 0x100;
    HWND capture = nullptr;
    bool active = false;
    ATOM nextAtom = 0xC000;
};

Registry& R() {
    static Registry r;
    return r;
}

uintptr_t IdOf(HWND hwnd) { return reinterpret_cast<uintptr_t>(hwnd); }

}  // namespace

// The frame kinds exclude each other, the thickest tested first; the client edge then adds to
// whichever was chosen. A sizing window with caption and menu gets side 4 and top 4 + 18 + 19 =
// 41.
FrameMetrics FrameFor(DWORD style, DWORD exStyle, bool menu) {
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = kSizingFrame;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = kFixedFrame;
    else if (style & WS_BORDER)
        frame = kBorder;
    if (exStyle & WS_EX_CLIENTEDGE) frame += kEdge;
    int top = frame;
    // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared; a
    // mere border must not earn a caption.
    if ((style & WS_CAPTION) == WS_CAPTION) top += kCaption;
    if (menu) top += kMenu;
    return {frame, top};
}

WindowData* Find(HWND hwnd) {
    // A window being destroyed still answers: its procedure reads its properties on WM_DESTROY.
    auto it = R().windows.find(IdOf(hwnd));
    return it == R().windows.end() ? nullptr : it->second.get();
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> out;
    for (auto& [id, w] : R().windows)
        if (!w->destroying && !(w->style & WS_CHILD)) out.push_back(w->handle);
    return out;
}

// Lowest handle first, which is the earliest created window still alive.
WindowData* FirstTopLevel() {
    for (auto& [id, w] : R().windows)
        if (!w->destroying && !(w->style & WS_CHILD)) return w.get();
    return nullptr;
}

HWND WindowShowingMenu(HMENU menu) {
    if (!menu) return nullptr;
    for (auto& [id, w] : R().windows)
        if (!w->destroying && w->menu == menu) return w->handle;
    return nullptr;
}

// The outer rectangle on the virtual screen: a child's is kept inside its parent's client area.
RECT ScreenRect(const WindowData& w) {
    RECT r = w.rect;
    if (!(w.style & WS_CHILD)) return r;
    const WindowData* parent = Find(w.parent);
    if (!parent) return r;
    // Calls ClientRectOnScreen, which calls back here for the parent, so nested children climb to
    // the top-level window. A child at left 10 in a parent at left 100 with a side frame of 3
    // lands at 113.
    RECT p = ClientRectOnScreen(*parent);
    return RECT{r.left + p.left, r.top + p.top, r.right + p.left, r.bottom + p.top};
}

RECT ClientRectOnScreen(const WindowData& w) {
    FrameMetrics f = FrameFor(w.style, w.exStyle, w.menu != nullptr);
    RECT s = ScreenRect(w);
    RECT c{s.left + f.side, s.top + f.top, s.right - f.side, s.bottom - f.side};
    // A window smaller than its frame gets an empty client area, not a negative one: width 4 with
    // side 3 would put right 2 pixels before left.
    if (c.right < c.left) c.right = c.left;
    if (c.bottom < c.top) c.bottom = c.top;
    return c;
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Looked up anew every time: the procedure may destroy the window.
    auto it = R().windows.find(IdOf(hwnd));
    if (it == R().windows.end()) return 0;
    // Copied out first, since the record may be gone by the time the procedure returns.
    WNDPROC proc = it->second->proc;
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

HWND CaptureWindow() { return R().capture; }

bool AppActive() { return R().active; }

// Messages are put off, not sent here: a window procedure run inside this loop could create or
// destroy windows and upset the walk over the map. The state itself changes at once, so AppActive
// already answers with the new value.
void SetAppActive(bool active) {
    if (R().active == active) return;
    R().active = active;
    for (auto& [id, w] : R().windows) {
        if (w->destroying || (w->style & WS_CHILD)) continue;
        SendLater(w->handle, WM_ACTIVATEAPP, active ? 1 : 0, 0);
        SendLater(w->handle, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
    }
}

// Drops everything without sending WM_DESTROY or WM_NCDESTROY. Backends are told while the records
// still exist, and the queue is emptied before the windows its messages name disappear.
void ResetAll() {
    ResetQueue();
    Registry& r = R();
    for (auto& [id, w] : r.windows)
        if (w->native) backend::Current().WindowDestroyed(*w);
    r.windows.clear();
    r.classes.clear();
    r.classNames.clear();
    r.capture = nullptr;
    r.active = false;
    ResetInputState();
    ResetMenus();
    ResetDisplay();
    ResetDialogs();
}

// Matches on the parent field alone, so owned pop-ups are included along with child windows. The
// result is a copy, which lets DestroyWindow erase windows while going through it.
std::vector<HWND> ChildrenOf(HWND hwnd) {
    std::vector<HWND> out;
    for (auto& [id, w] : R().windows)
        if (w->parent == hwnd && !w->destroying) out.push_back(w->handle);
    return out;
}

}  // namespace nuv::core

using namespace nuv::core;

// Returns 0 for a name that is missing, empty, given as an integer atom or already registered in
// any case. Otherwise atoms are handed out in sequence from 0xC000.
ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpfnWndProc) return 0;
    std::string name = wc->lpszClassName;
    if (name.empty() || R().classes.count(name)) return 0;
    // The stored class must not point at the caller's text, which may go away. Map elements keep
    // their address, so the c_str pointer taken below holds until the name is erased.
    auto& stored = R().classNames[name];
    stored = name;
    WNDCLASSA copy = *wc;
    copy.lpszClassName = stored.c_str();
    R().classes[name] = copy;
    return R().nextAtom++;
}

// Refused while a live window uses the class. A window already being destroyed does not count, and
// it carries its own copy of the procedure.
BOOL UnregisterClassA(const char* className, HINSTANCE) {
    if (!className || IS_INTRESOURCE(className)) return FALSE;
    for (auto& [id, w] : R().windows)
        if (!w->destroying && strcasecmp(w->className.c_str(), className) == 0) return FALSE;
    bool erased = R().classes.erase(className) > 0;
    R().classNames.erase(className);
    return erased ? TRUE : FALSE;
}

// The record is registered before any message goes out, so the procedure can already use its
// handle. It then sees WM_GETMINMAXINFO, WM_NCCREATE and WM_CREATE in that order, and the window
// is shown last. Null is returned for an unknown class, a refusal by the procedure, or a window
// destroyed during its own creation.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    if (!className || IS_INTRESOURCE(className)) return nullptr;
    auto cls = R().classes.find(className);
    // Built-in classes enter the registry on first use, hence the second lookup.
    if (cls == R().classes.end() && RegisterBuiltinClass(className)) cls = R().classes.find(className);
    if (cls == R().classes.end()) return nullptr;

    auto data = std::make_unique<WindowData>();
    uintptr_t id = R().nextId++;
    HWND hwnd = reinterpret_cast<HWND>(id);
    data->handle = hwnd;
    // A handle that names no window is stored as null, which makes the window parentless.
    data->parent = Find(parent) ? parent : nullptr;
    data->proc = cls->second.lpfnWndProc;
    data->className = cls->first;
    data->title = windowName ? windowName : "";
    // Visibility lives in its own field. Keeping the bit out of the style lets ShowWindow at the
    // end see a real change from hidden to shown; GetWindowLongA adds it back.
    data->style = style & ~WS_VISIBLE;
    data->exStyle = exStyle;
    data->icon = cls->second.hIcon;
    data->menu = (style & WS_CHILD) ? nullptr : menu;  // a child's "menu" is its id
    data->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    WindowData* w = data.get();
    R().windows[id] = std::move(data);
    ResizeImage(*w);
    // Dialogs, controls and tooltips are shown by the backend's dialog side.
    if (!(style & WS_CHILD) && !RegisterBuiltinClass(className)) nuv::backend::Current().WindowCreated(*w);

    SIZE desk = VirtualDesktop();
    MINMAXINFO mmi{};
    // A maximized window is offered the desktop plus a fixed frame on each side, placed so that
    // the frame falls off screen: 640x480 gives 646x486 at -3, -3.
    mmi.ptMaxSize = POINT{desk.cx + 2 * kFixedFrame, desk.cy + 2 * kFixedFrame};
    mmi.ptMaxPosition = POINT{-kFixedFrame, -kFixedFrame};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));

    // Carries the caller's values as given: sizes before clamping, and for a child the id in hMenu
    // that the record does not keep.
    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cx = width;
    cs.cy = height;
    cs.x = x;
    cs.y = y;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    // Zero refuses the window. DestroyWindow still sends WM_DESTROY and WM_NCDESTROY, so a
    // procedure can get those without having seen WM_CREATE.
    if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The procedure may have destroyed the window while answering, so the handle is checked again
    // after each message and the record pointer from above is not used any more.
    if (!Find(hwnd)) return nullptr;
    if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!Find(hwnd)) return nullptr;
    if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
    return hwnd;
}

// Alt+F4 travels WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, then DestroyWindow. Each step is a
// message of its own, so the window's procedure can stop the chain at any of them.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        // CreateWindowExA takes 0 as a refusal, so a procedure that passes this message on depends
        // on TRUE here.
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system and must be masked off
        // before comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_PAINT:
        // Without this the window would stay marked and FirstWindowNeedingPaint would keep
        // returning it.
        ValidateRect(hwnd, nullptr);
        return 0;
    default:
        (void)lParam;
        return 0;
    }
}

// The window hears WM_DESTROY while its children still exist, then the children and owned pop-ups
// go completely, then it hears WM_NCDESTROY. Its record survives until after that, so handlers can
// still read properties.
BOOL DestroyWindow(HWND hwnd) {
    WindowData* w = Find(hwnd);
    if (!w || w->destroying) return FALSE;
    // Set before any message: a nested DestroyWindow from a handler returns FALSE instead of
    // recursing, and the window leaves the top-level and child listings at once.
    w->destroying = true;
    if (R().capture == hwnd) R().capture = nullptr;
    Send(hwnd, WM_DESTROY, 0, 0);
    for (HWND child : ChildrenOf(hwnd)) DestroyWindow(child);
    Send(hwnd, WM_NCDESTROY, 0, 0);
    ForgetDialogParts(hwnd);
    // Looked up again because handlers have run since the first lookup.
    auto it = R().windows.find(IdOf(hwnd));
    if (it != R().windows.end()) {
        if (it->second->native) nuv::backend::Current().WindowDestroyed(*it->second);
        R().windows.erase(it);
    }
    // Done last, so messages posted by the handlers during destruction go too.
    DropMessagesOf(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Find(hwnd) ? TRUE : FALSE; }

// The result is the earlier visibility, not success. A call that does not change visibility stops
// early, without activation or a backend call.
BOOL ShowWindow(HWND hwnd, int command) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible ? TRUE : FALSE;
    bool show = command != SW_HIDE;
    if (show == w->visible) return wasVisible;
    w->visible = show;
    if (w->native) nuv::backend::Current().WindowShown(*w);
    Changed(hwnd);
    // Only the first showing asks for a paint by itself; later ones rely on the image or on
    // InvalidateRect.
    if (show && !w->shownOnce) {
        w->shownOnce = true;
        w->needsPaint = true;
    }
    bool activate = show && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINIMIZED &&
                    command != SW_MINIMIZE && !(w->style & WS_CHILD);
    // Unlike SetAppActive, this sends straight to the window being shown, before ShowWindow
    // returns. The flag is set first so that a handler showing another window does not activate a
    // second time.
    if (activate && !R().active) {
        R().active = true;
        Send(hwnd, WM_ACTIVATEAPP, TRUE, 0);
        Send(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
    }
    return wasVisible;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    // Negative sizes become 0, so right and bottom never precede left and top.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    ResizeImage(*w);
    if (w->native) nuv::backend::Current().WindowGeometry(*w);
    Changed(hwnd);
    if (repaint && w->visible) w->needsPaint = true;
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    WindowData* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    *rect = ScreenRect(*w);
    return TRUE;
}

// The origin is always 0, 0; only the size is taken from the screen rectangle.
BOOL GetClientRect(HWND hwnd, RECT* rect) {
    WindowData* w = Find(hwnd);
    if (!w || !rect) return FALSE;
    RECT c = ClientRectOnScreen(*w);
    *rect = RECT{0, 0, c.right - c.left, c.bottom - c.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    WindowData* w = Find(hwnd);
    if (!w || !point) return FALSE;
    RECT c = ClientRectOnScreen(*w);
    point->x += c.left;
    point->y += c.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    WindowData* w = Find(hwnd);
    if (!w || !point) return FALSE;
    RECT c = ClientRectOnScreen(*w);
    point->x -= c.left;
    point->y -= c.top;
    return TRUE;
}

// The reverse of ClientRectOnScreen: grows a client rectangle to its outer frame. A 640x480 client
// at 0, 0 with a caption and fixed frame becomes -3, -21, 643, 483.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect) return FALSE;
    FrameMetrics f = FrameFor(style, exStyle, menu != FALSE);
    rect->left -= f.side;
    rect->right += f.side;
    rect->top -= f.top;
    rect->bottom += f.side;
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return VirtualDesktop().cx;
    case SM_CYSCREEN:
        return VirtualDesktop().cy;
    case SM_CYCAPTION:
        return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return kSizingFrame;
    case SM_CYMENU:
        return kMenu;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return kEdge;
    default:
        return 0;
    }
}

// A handle that names no window, null included, leaves the present capture alone; ReleaseCapture
// is the way to clear it.
HWND SetCapture(HWND hwnd) {
    HWND previous = R().capture;
    if (Find(hwnd)) R().capture = hwnd;
    return previous;
}

BOOL ReleaseCapture() {
    R().capture = nullptr;
    return TRUE;
}

HWND GetCapture() { return R().capture; }

// An existing property of that name is overwritten. The handle is only stored: removing it or
// destroying the window does not free what it refers to.
BOOL SetPropA(HWND hwnd, const char* name, HANDLE data) {
    WindowData* w = Find(hwnd);
    if (!w || !name) return FALSE;
    w->props[name] = data;
    return TRUE;
}

// Null means either no such property or one stored as null.
HANDLE GetPropA(HWND hwnd, const char* name) {
    WindowData* w = Find(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND hwnd, const char* name) {
    WindowData* w = Find(hwnd);
    if (!w || !name) return nullptr;
    auto it = w->props.find(name);
    if (it == w->props.end()) return nullptr;
    HANDLE data = it->second;
    w->props.erase(it);
    return data;
}

LONG GetWindowLongA(HWND hwnd, int index) {
    WindowData* w = Find(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0));
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA:
        return w->userData;
    case DWL_DLGPROC:
        return w->dialogProc;
    case DWL_MSGRESULT:
        return FindDialog(hwnd) ? FindDialog(hwnd)->msgResult : 0;
    default:
        return 0;
    }
}

// Returns the old value, or 0 for an index it does not set, DWL_DLGPROC among them.
LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    WindowData* w = Find(hwnd);
    if (!w) return 0;
    LONG previous = GetWindowLongA(hwnd, index);
    switch (index) {
    case GWL_STYLE:
        // A style change cannot show or hide the window; that is left to ShowWindow.
        w->style = static_cast<DWORD>(value) & ~WS_VISIBLE;
        break;
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        w->userData = value;
        break;
    case DWL_MSGRESULT:
        if (DialogData* d = FindDialog(hwnd)) d->msgResult = value;
        return previous;
    default:
        return 0;
    }
    // A new style may change the frame thickness while the outer rectangle stays, so the client
    // image has to follow.
    ResizeImage(*w);
    if (w->native) nuv::backend::Current().WindowGeometry(*w);
    return previous;
}

HMENU GetMenu(HWND hwnd) {
    WindowData* w = Find(hwnd);
    return w ? w->menu : nullptr;
}

BOOL SetMenu(HWND hwnd, HMENU menu) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    // Stored before resizing because the frame calculation reads it: gaining a menu bar takes 19
    // pixels from the client height.
    w->menu = menu;
    ResizeImage(*w);
    if (w->native) {
        nuv::backend::Current().WindowMenuChanged(*w);
        nuv::backend::Current().WindowGeometry(*w);
    }
    return TRUE;
}

// Marks the whole window whatever rectangle is given. Nothing is painted here; repeated calls
// before the next paint merge into one flag.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    w->needsPaint = true;
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT*) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    w->needsPaint = false;
    return TRUE;
}

// Calls the procedure directly, past the queue. The flag is left for the WM_PAINT handler to clear
// through ValidateRect.
BOOL UpdateWindow(HWND hwnd) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->needsPaint && w->visible) Send(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

namespace nuv::core {

// A null filter accepts any window. The earliest created one wins, so a window that never
// validates holds back those after it.
HWND FirstWindowNeedingPaint(HWND filter) {
    for (auto& [id, w] : R().windows)
        if (!w->destroying && w->visible && w->needsPaint && (!filter || filter == w->handle)) return w->handle;
    return nullptr;
}

}  // namespace nuv::core
