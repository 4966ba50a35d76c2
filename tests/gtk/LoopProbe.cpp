// Polls the GTK backend's message queue as a frame loop at a waiting page does, for the test under
// Xvfb. Prints how often GLib prepared its sources while nothing happened, how many milliseconds
// each of three pointer moves (made by a second X client) took to reach the queue, and when a
// timeout of 80 ms added just before the last move ran.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>

#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/backend/gtk/GtkDialogs.h"

namespace {

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

int g_prepares = 0;

// A source that is never ready and only counts the loop's full turns.
gboolean CountPrepare(GSource*, gint* timeout) {
    ++g_prepares;
    *timeout = -1;
    return FALSE;
}
gboolean NeverReady(GSource*) { return FALSE; }
gboolean NoDispatch(GSource*, GSourceFunc, gpointer) { return G_SOURCE_CONTINUE; }
GSourceFuncs g_counter = {CountPrepare, NeverReady, NoDispatch, nullptr, nullptr, nullptr};

// One frame's poll: every message is taken; true when a mouse move was among them.
bool Frame() {
    bool moved = false;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_MOUSEMOVE) moved = true;
        DispatchMessageA(&m);
    }
    return moved;
}

// Frames with a 1 ms sleep between them, until a mouse move arrives; its delay in milliseconds,
// or -1 when none came within `limit` ms.
int WaitForMove(DWORD limit, DWORD start) {
    for (;;) {
        if (Frame()) return static_cast<int>(timeGetTime() - start);
        if (timeGetTime() - start > limit) return -1;
        Sleep(1);
    }
}

}  // namespace

int main() {
    GSource* counter = g_source_new(&g_counter, sizeof(GSource));
    g_source_attach(counter, nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "Probe";
    RegisterClassA(&wc);
    RECT r{0, 0, 64, 48};
    AdjustWindowRectEx(&r, 0x00CA0000, FALSE, 0);
    HWND hwnd = CreateWindowExA(0, "Probe", "probe", 0x00CA0000, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                                nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    GtkWidget* top = GTK_WIDGET(nuv::backend::NativeWindowOf(hwnd));
    for (DWORD t0 = timeGetTime(); timeGetTime() - t0 < 1000;) {
        Frame();
        Sleep(10);
    }
    Display* other = XOpenDisplay(nullptr);
    if (!top || !gtk_widget_get_window(top) || !other) return 1;
    const Window xid = gdk_x11_window_get_xid(gtk_widget_get_window(top));

    // Nothing happens for 200 frames.
    g_prepares = 0;
    for (int i = 0; i < 200; ++i) {
        Frame();
        Sleep(1);
    }
    const int quiet = g_prepares;

    int delays[3] = {-1, -1, -1};
    int timeoutAt = -1;
    DWORD added = 0;
    for (int k = 0; k < 3; ++k) {
        if (k == 2) {
            added = timeGetTime();
            g_timeout_add(80, +[](gpointer at) {
                *static_cast<DWORD*>(at) = timeGetTime();
                return G_SOURCE_REMOVE;
            }, &added);
        }
        int rx = 0, ry = 0;
        Window child = 0;
        XTranslateCoordinates(other, xid, DefaultRootWindow(other), 10 + 10 * k, 20, &rx, &ry, &child);
        XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, rx, ry);
        XSync(other, False);
        delays[k] = WaitForMove(500, timeGetTime());
        // Quiet again before the next move.
        for (int i = 0; i < 50; ++i) {
            Frame();
            Sleep(1);
        }
    }
    const DWORD start = added;
    while (timeGetTime() - start < 400 && added == start) {
        Frame();
        Sleep(1);
    }
    if (added != start) timeoutAt = static_cast<int>(added - start);
    std::printf("quiet %d moves %d %d %d timeout %d\n", quiet, delays[0], delays[1], delays[2], timeoutAt);
    XCloseDisplay(other);
    DestroyWindow(hwnd);
    return 0;
}
