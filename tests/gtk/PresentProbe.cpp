// Presents a window's client image on the GTK backend, for the test under Xvfb. Prints what the
// screen shows inside and outside presented rectangles, small and large, right after the present
// (the main loop has not run since) and after the loop ran, how often GTK's frame clock painted
// meanwhile, and how many puts went through memory shared with the server (after the small parts,
// and in all).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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

// The colour on screen at client point (x, y), read straight from the server through the window's
// own connection, so it follows every request sent before it. Read from the native window the
// area draws into: asking for the area's own X window would give it one. (A read through cairo
// is no witness: it may answer from a copy cairo keeps of what it drew.)
unsigned Shown(GtkWidget* area, int x, int y) {
    GdkWindow* window = gtk_widget_get_window(area);
    while (!gdk_window_has_native(window)) {
        int dx = 0, dy = 0;
        gdk_window_get_position(window, &dx, &dy);
        x += dx;
        y += dy;
        window = gdk_window_get_parent(window);
    }
    XImage* image = XGetImage(GDK_WINDOW_XDISPLAY(window), GDK_WINDOW_XID(window), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFFu;
    const unsigned c = static_cast<unsigned>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return c;
}

// The server's notes that it has read a shared-memory put: how many came in.
int g_sharedPuts = 0;
int g_completion = -1;

GdkFilterReturn CountCompletions(GdkXEvent* event, GdkEvent*, gpointer) {
    if (static_cast<XEvent*>(event)->type == g_completion) ++g_sharedPuts;
    return GDK_FILTER_CONTINUE;
}

void Fill(HWND hwnd, uint32_t colour) {
    nuv::WindowImage image{};
    if (!nuv::LockWindowImage(hwnd, &image)) return;
    std::fill_n(image.pixels, static_cast<size_t>(image.stride) * static_cast<size_t>(image.height), colour);
}

// The colour of the real screen at (x, y).
unsigned OnScreen(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFFu;
    const unsigned c = static_cast<unsigned>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
    return c;
}

// The whole real screen, a word a pixel.
std::vector<uint32_t> Screen(Display* display) {
    const int w = DisplayWidth(display, DefaultScreen(display)), h = DisplayHeight(display, DefaultScreen(display));
    std::vector<uint32_t> all;
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(w),
                              static_cast<unsigned>(h), AllPlanes, ZPixmap);
    if (!image) return all;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) all.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    XDestroyImage(image);
    return all;
}

// The emulated full screen: a 320x240 mode on the real screen (scaled by 3.2 on 1024x768), the
// window covering it. Prints the real screen's colour at two corners and the centre once a
// picture has been presented; then, for a picture whose every pixel differs, how many screen
// pixels differ between the present and GTK's own drawing of the same picture, and how often
// GTK's frame clock painted for the present; then the window's size back in the desktop's mode.
int FullScreen() {
    HWND hwnd = CreateWindowExA(0, "Probe", "probe", WS_POPUP, 0, 0, 320, 240, nullptr, nullptr, nullptr, nullptr);
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = 320;
    mode.dmPelsHeight = 240;
    ChangeDisplaySettingsA(&mode, 0);
    ShowWindow(hwnd, SW_SHOW);
    Fill(hwnd, 0x336699);
    nuv::PresentWindowImage(hwnd, RECT{0, 0, 320, 240});
    Pump(1000);
    GtkWidget* area = DrawingArea(GTK_WIDGET(nuv::backend::NativeWindowOf(hwnd)));
    Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(area));
    const int w = DisplayWidth(display, DefaultScreen(display)), h = DisplayHeight(display, DefaultScreen(display));
    const unsigned corner = OnScreen(display, 1, 1), centre = OnScreen(display, w / 2, h / 2),
                   far = OnScreen(display, w - 2, h - 2);

    int paints = 0;
    GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(area));
    g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer n) { ++*static_cast<int*>(n); }),
                     &paints);
    nuv::WindowImage image{};
    if (!nuv::LockWindowImage(hwnd, &image)) return 1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) image.pixels[y * image.stride + x] = static_cast<uint32_t>(y << 12 | x);
    nuv::PresentWindowImage(hwnd, RECT{0, 0, 100, 240});  // a part first, then the rest
    nuv::PresentWindowImage(hwnd, RECT{100, 0, 320, 240});
    const std::vector<uint32_t> presented = Screen(display);
    Pump(100);
    const int presentPaints = paints;
    gtk_widget_queue_draw(area);
    Pump(300);
    const std::vector<uint32_t> drawn = Screen(display);
    long differ = presented.size() == drawn.size() ? 0 : -1;
    for (size_t i = 0; differ >= 0 && i < drawn.size(); ++i) differ += presented[i] != drawn[i];

    // Back to the desktop's mode: the window is as large as its client again.
    ChangeDisplaySettingsA(nullptr, 0);
    Pump(300);
    GdkWindow* top = gtk_widget_get_window(GTK_WIDGET(nuv::backend::NativeWindowOf(hwnd)));
    std::printf("full %06X %06X %06X differ %ld paints %d drawn %d back %dx%d\n", corner, centre, far, differ,
                presentPaints, paints, gdk_window_get_width(top), gdk_window_get_height(top));
    DestroyWindow(hwnd);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "Probe";
    RegisterClassA(&wc);
    if (argc > 1 && std::string(argv[1]) == "full") return FullScreen();
    RECT r{0, 0, 256, 192};
    AdjustWindowRectEx(&r, 0x00CA0000, FALSE, 0);
    HWND hwnd = CreateWindowExA(0, "Probe", "probe", 0x00CA0000, 0, 0, r.right - r.left, r.bottom - r.top, nullptr,
                                nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    GtkWidget* area = DrawingArea(GTK_WIDGET(nuv::backend::NativeWindowOf(hwnd)));
    if (!area) return 1;
    Display* display = GDK_WINDOW_XDISPLAY(gtk_widget_get_window(area));
    if (XShmQueryExtension(display)) g_completion = XShmGetEventBase(display) + ShmCompletion;
    gdk_window_add_filter(nullptr, CountCompletions, nullptr);
    Fill(hwnd, 0x204080);
    nuv::PresentWindowImage(hwnd, RECT{0, 0, 256, 192});
    Pump(1000);

    int paints = 0;
    GdkFrameClock* clock = gdk_window_get_frame_clock(gtk_widget_get_window(area));
    g_signal_connect(clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer n) { ++*static_cast<int*>(n); }),
                     &paints);
    g_sharedPuts = 0;
    // The whole image changes; only a part of it is presented.
    Fill(hwnd, 0xC0FFEE);
    nuv::PresentWindowImage(hwnd, RECT{8, 6, 24, 18});
    const unsigned now = Shown(area, 10, 8), edge = Shown(area, 23, 17), beside = Shown(area, 24, 17);
    for (int i = 0; i < 10; ++i) {
        nuv::PresentWindowImage(hwnd, RECT{8, 6, 24, 18});
        Pump(30);
    }
    const unsigned after = Shown(area, 10, 8), outside = Shown(area, 40, 30);
    const int smallShared = g_sharedPuts;
    // Large parts: one, another at once (the server may not have read the first yet), and one more
    // after the loop ran.
    Fill(hwnd, 0x336699);
    nuv::PresentWindowImage(hwnd, RECT{0, 0, 256, 128});
    const unsigned large = Shown(area, 255, 127), below = Shown(area, 255, 128);
    Fill(hwnd, 0x996633);
    nuv::PresentWindowImage(hwnd, RECT{0, 0, 256, 128});
    const unsigned again = Shown(area, 5, 5);
    Pump(100);
    Fill(hwnd, 0x123456);
    nuv::PresentWindowImage(hwnd, RECT{0, 64, 256, 192});
    const unsigned later = Shown(area, 5, 100), above = Shown(area, 5, 5);
    Pump(100);
    std::printf("now %06X edge %06X beside %06X after %06X outside %06X large %06X below %06X again %06X later %06X "
                "above %06X paints %d shared %d %d\n",
                now, edge, beside, after, outside, large, below, again, later, above, paints, smallShared,
                g_sharedPuts);
    DestroyWindow(hwnd);
    return 0;
}
