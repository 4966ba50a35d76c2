// Presents a window's client image on the GTK backend, for the test under Xvfb. Prints what the
// screen shows inside and outside a presented rectangle right after the present (the main loop has
// not run since) and after the loop ran, and how often GTK's frame clock painted meanwhile.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>

#include "platform/Display.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "platform/backend/gtk/GtkDialogs.h"

namespace {

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

void Pump(int ms) {
    for (int t = 0; t < ms; t += 10) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(10);
    }
}

GtkWidget* DrawingArea(GtkWidget* w) {
    if (GTK_IS_DRAWING_AREA(w)) return w;
    if (!GTK_IS_CONTAINER(w)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
    GtkWidget* found = nullptr;
    for (GList* l = children; l && !found; l = l->next) found = DrawingArea(GTK_WIDGET(l->data));
    g_list_free(children);
    return found;
}

// The colour on screen at client point (x, y), read through the window's own connection, so it
// follows every request sent before it.
unsigned Shown(GtkWidget* area, int x, int y) {
    GdkPixbuf* p = gdk_pixbuf_get_from_window(gtk_widget_get_window(area), x, y, 1, 1);
    if (!p) return 0xFFFFFFFFu;
    const guchar* px = gdk_pixbuf_get_pixels(p);
    unsigned c = (unsigned{px[0]} << 16) | (unsigned{px[1]} << 8) | px[2];
    g_object_unref(p);
    return c;
}

void Fill(HWND hwnd, uint32_t colour) {
    nuv::WindowImage image{};
    if (!nuv::LockWindowImage(hwnd, &image)) return;
    std::fill_n(image.pixels, static_cast<size_t>(image.stride) * static_cast<size_t>(image.height), colour);
}

}  // namespace

int main() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "Probe";
    RegisterClassA(&wc);
    RECT r{0, 0, 64, 48};
    AdjustWindowRectEx(&r, 0x00CA0000, FALSE, 0);
    HWND hwnd = CreateWindowExA(0, "Probe", "probe", 0x00CA0000, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                                nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    GtkWidget* area = DrawingArea(GTK_WIDGET(nuv::backend::NativeWindowOf(hwnd)));
    if (!area) return 1;
    Fill(hwnd, 0x204080);
    nuv::PresentWindowImage(hwnd, RECT{0, 0, 64, 48});
    Pump(1000);

    int paints = 0;
    GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(area));
    g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer n) { ++*static_cast<int*>(n); }),
                     &paints);
    // The whole image changes; only a part of it is presented.
    Fill(hwnd, 0xC0FFEE);
    nuv::PresentWindowImage(hwnd, RECT{8, 6, 24, 18});
    const unsigned now = Shown(area, 10, 8), edge = Shown(area, 23, 17), beside = Shown(area, 24, 17);
    for (int i = 0; i < 10; ++i) {
        nuv::PresentWindowImage(hwnd, RECT{8, 6, 24, 18});
        Pump(30);
    }
    std::printf("now %06X edge %06X beside %06X after %06X outside %06X paints %d\n", now, edge, beside,
                Shown(area, 10, 8), Shown(area, 40, 30), paints);
    DestroyWindow(hwnd);
    return 0;
}
