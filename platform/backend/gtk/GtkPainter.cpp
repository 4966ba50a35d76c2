#include "platform/backend/gtk/GtkPainter.h"

#include <algorithm>

#ifdef GDK_WINDOWING_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#endif

namespace nuv::backend {

#ifdef GDK_WINDOWING_X11
namespace {

// Whether the image's words are the visual's pixels as they are.
bool PixelsAsTheyAre(Display* display, const Visual* visual, int depth) {
    if (depth != 24 && depth != 32) return false;
    if (visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) return false;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool ok = false;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) ok = formats[i].bits_per_pixel == 32;
    if (formats) XFree(formats);
    return ok;
}

}  // namespace
#endif

bool GtkPainter::Present(GtkWidget* area, const uint32_t* pixels, int width, int height, const RECT& part) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* own = gtk_widget_get_mapped(area) ? gtk_widget_get_window(area) : nullptr;
    if (!own || !GDK_IS_X11_WINDOW(own) || !pixels) return false;
    // A child window without a native window of its own draws into its native ancestor.
    int dx = 0, dy = 0;
    GdkWindow* native = own;
    while (native && !gdk_window_has_native(native)) {
        int x = 0, y = 0;
        gdk_window_get_position(native, &x, &y);
        dx += x;
        dy += y;
        native = gdk_window_get_parent(native);
    }
    if (!native || gdk_window_get_scale_factor(native) != 1) return false;
    Display* display = GDK_WINDOW_XDISPLAY(native);
    const Window xid = GDK_WINDOW_XID(native);
    Visual* visual = gdk_x11_visual_get_xvisual(gdk_window_get_visual(native));
    const int depth = gdk_visual_get_depth(gdk_window_get_visual(native));
    if (native != m_native) {
        Forget();
        m_native = GDK_WINDOW(g_object_ref(native));
        if (PixelsAsTheyAre(display, visual, depth)) m_gc = XCreateGC(display, xid, 0, nullptr);
    }
    if (!m_gc) return false;
    const int w = std::min({static_cast<int>(part.right), width, gdk_window_get_width(own)}) - part.left;
    const int h = std::min({static_cast<int>(part.bottom), height, gdk_window_get_height(own)}) - part.top;
    if (w <= 0 || h <= 0) return true;
    // The image's rows go to the server as they are; no copy is kept on either side.
    XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)), width, height, 32, width * 4);
    if (!image) return false;
    image->byte_order = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;  // words as stored
    XPutImage(display, xid, static_cast<GC>(m_gc), image, part.left, part.top, dx + part.left, dy + part.top,
              static_cast<unsigned>(w), static_cast<unsigned>(h));
    image->data = nullptr;  // not ours to free
    XDestroyImage(image);
    XFlush(display);
    return true;
#else
    (void)area, (void)pixels, (void)width, (void)height, (void)part;
    return false;
#endif
}

void GtkPainter::Forget() {
#ifdef GDK_WINDOWING_X11
    if (m_gc) XFreeGC(GDK_WINDOW_XDISPLAY(m_native), static_cast<GC>(m_gc));
#endif
    m_gc = nullptr;
    if (m_native) g_object_unref(m_native);
    m_native = nullptr;
}

}  // namespace nuv::backend
