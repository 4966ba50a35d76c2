#include "platform/backend/gtk/GtkPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef GDK_WINDOWING_X11
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <gdk/gdkx.h>
#endif

namespace nuv::backend {

#ifdef GDK_WINDOWING_X11
struct GtkPainter::Shared {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    unsigned long request = 0;  // the latest put from it: the memory is free once the server is past it
};

namespace {

// Parts at least this large go through shared memory. Measured under Xvfb, client CPU a put: the
// same up to 64x64, a sixth less at 128x128, a third less at 256x256, two thirds at 800x600.
constexpr long kSharedPixels = 128 * 128;

constexpr int kHostOrder = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? LSBFirst : MSBFirst;

void FreeShared(Display* display, GtkPainter::Shared* s) {
    if (!s) return;
    XShmDetach(display, &s->info);
    s->image->data = nullptr;
    XDestroyImage(s->image);
    shmdt(s->info.shmaddr);
    delete s;
}

// Whether the server runs on this machine: only then is its memory ours to share (a display
// reached over the network has no use of our segment ids, or worse, a segment of the same id).
bool LocalServer(Display* display) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    return getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &size) == 0 &&
           address.ss_family == AF_UNIX;
}

// A shared image of `width` x `height`, or null when the server cannot share memory with us (a
// remote display, no MIT-SHM, NUV_NO_XSHM=1). Attaching waits for the server's answer once.
GtkPainter::Shared* MakeShared(GdkDisplay* gdk, Display* display, Visual* visual, int depth, int width, int height) {
    const char* off = std::getenv("NUV_NO_XSHM");
    if ((off && *off && *off != '0') || !LocalServer(display) || !XShmQueryExtension(display) ||
        ImageByteOrder(display) != kHostOrder)
        return nullptr;
    auto* s = new GtkPainter::Shared;
    s->image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &s->info,
                               static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!s->image) {
        delete s;
        return nullptr;
    }
    s->info.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(s->image->bytes_per_line) * static_cast<size_t>(height),
                           IPC_CREAT | 0600);
    void* memory = s->info.shmid >= 0 ? shmat(s->info.shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
    if (memory == reinterpret_cast<void*>(-1)) {
        if (s->info.shmid >= 0) shmctl(s->info.shmid, IPC_RMID, nullptr);
        XDestroyImage(s->image);
        delete s;
        return nullptr;
    }
    s->info.shmaddr = s->image->data = static_cast<char*>(memory);
    s->info.readOnly = False;
    gdk_x11_display_error_trap_push(gdk);
    XShmAttach(display, &s->info);
    const int error = gdk_x11_display_error_trap_pop(gdk);
    shmctl(s->info.shmid, IPC_RMID, nullptr);  // gone once both sides have let go
    if (error) {
        s->image->data = nullptr;
        XDestroyImage(s->image);
        shmdt(memory);
        delete s;
        return nullptr;
    }
    return s;
}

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

// `w` x `h` pixels from (sx, sy) of the words `buffer` (`bw` x `bh`) to (dx, dy) of the window;
// the server gets them through the socket, no copy is kept.
void PutPlain(Display* display, Window xid, GC gc, Visual* visual, int depth, const uint32_t* buffer, int bw, int bh,
              int sx, int sy, int dx, int dy, int w, int h) {
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(buffer)), static_cast<unsigned>(bw),
                                 static_cast<unsigned>(bh), 32, bw * 4);
    if (!image) return;
    image->byte_order = kHostOrder;  // the words as stored
    XPutImage(display, xid, gc, image, sx, sy, dx, dy, static_cast<unsigned>(w), static_cast<unsigned>(h));
    image->data = nullptr;  // not ours to free
    XDestroyImage(image);
}

// The shared image `slot` of `width` x `height` (made or remade as needed) when `pixels` are worth
// sending through it and the server has read it since the last put; otherwise null.
GtkPainter::Shared* IdleShared(GtkPainter::Shared*& slot, bool& unavailable, GdkDisplay* gdk, Display* display,
                               Visual* visual, int depth, int width, int height, long pixels) {
    if (pixels < kSharedPixels || unavailable) return nullptr;
    if (slot && (slot->image->width != width || slot->image->height != height)) {
        FreeShared(display, slot);
        slot = nullptr;
    }
    if (!slot) slot = MakeShared(gdk, display, visual, depth, width, height);
    unavailable = !slot;
    // The server tells when it has read the memory (its completion event); until then the caller
    // goes the plain way.
    return slot && LastKnownRequestProcessed(display) >= slot->request ? slot : nullptr;
}

}  // namespace
#endif

bool GtkPainter::Present(GtkWidget* area, const uint32_t* pixels, int width, int height, const RECT& part,
                         const Layout& at) {
#ifdef GDK_WINDOWING_X11
    GdkWindow* own = gtk_widget_get_mapped(area) ? gtk_widget_get_window(area) : nullptr;
    if (!own || !GDK_IS_X11_WINDOW(own) || !pixels || !(at.scale > 0)) return false;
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
    GdkDisplay* gdk = gdk_window_get_display(native);
    const GC gc = static_cast<GC>(m_gc);
    const int areaWidth = gdk_window_get_width(own), areaHeight = gdk_window_get_height(own);
    if (at.scale == 1 && at.x == 0 && at.y == 0) {
        const int w = std::min({static_cast<int>(part.right), width, areaWidth}) - part.left;
        const int h = std::min({static_cast<int>(part.bottom), height, areaHeight}) - part.top;
        if (w <= 0 || h <= 0) return true;
        if (Shared* s = IdleShared(m_shared, m_noShared, gdk, display, visual, depth, width, height,
                                   static_cast<long>(w) * h)) {
            XImage* shared = s->image;
            for (int y = part.top; y < part.top + h; ++y)
                std::memcpy(shared->data + static_cast<ptrdiff_t>(y) * shared->bytes_per_line + part.left * 4,
                            pixels + static_cast<ptrdiff_t>(y) * width + part.left, static_cast<size_t>(w) * 4);
            s->request = NextRequest(display);
            XShmPutImage(display, xid, gc, shared, part.left, part.top, dx + part.left, dy + part.top,
                         static_cast<unsigned>(w), static_cast<unsigned>(h), True);
        } else {
            PutPlain(display, xid, gc, visual, depth, pixels, width, height, part.left, part.top, dx + part.left,
                     dy + part.top, w, h);
        }
        XFlush(display);
        return true;
    }
    // Scaled (the emulated full screen): each area pixel shows the image pixel its centre falls in
    // (a centre on an edge takes the pixel before, as pixman's nearest filter does for the
    // exposes), so both draw the same screen. Image columns [l, r) show in area columns
    // [first(x + l * scale), first(x + r * scale)), and likewise for rows.
    const double scale = at.scale;
    auto first = [](double edge) { return static_cast<int>(std::floor(edge - 0.5)) + 1; };
    const int x0 = std::max(0, first(at.x + part.left * scale));
    const int x1 = std::min(areaWidth, first(at.x + std::min<LONG>(part.right, width) * scale));
    const int y0 = std::max(0, first(at.y + part.top * scale));
    const int y1 = std::min(areaHeight, first(at.y + std::min<LONG>(part.bottom, height) * scale));
    if (x0 >= x1 || y0 >= y1) return true;
    auto source = [scale](int pixel, double origin, int size) {
        return std::clamp(static_cast<int>(std::ceil((pixel + 0.5 - origin) / scale)) - 1, 0, size - 1);
    };
    Shared* s = IdleShared(m_shared, m_noShared, gdk, display, visual, depth, areaWidth, areaHeight,
                           static_cast<long>(x1 - x0) * (y1 - y0));
    uint32_t* stage = nullptr;
    ptrdiff_t stride = areaWidth;
    if (s) {
        stage = reinterpret_cast<uint32_t*>(s->image->data);
        stride = s->image->bytes_per_line / 4;
    } else {
        m_staging.resize(static_cast<size_t>(areaWidth) * static_cast<size_t>(areaHeight));
        stage = m_staging.data();
    }
    m_columns.resize(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) m_columns[static_cast<size_t>(x - x0)] = source(x, at.x, width);
    int lastRow = -1;
    for (int y = y0; y < y1; ++y) {
        uint32_t* d = stage + y * stride + x0;
        const int sy = source(y, at.y, height);
        if (sy == lastRow) {  // the row above shows the same image row
            std::memcpy(d, d - stride, static_cast<size_t>(x1 - x0) * 4);
            continue;
        }
        const uint32_t* row = pixels + static_cast<ptrdiff_t>(sy) * width;
        for (int i = 0; i < x1 - x0; ++i) d[i] = row[m_columns[static_cast<size_t>(i)]];
        lastRow = sy;
    }
    if (s) {
        s->request = NextRequest(display);
        XShmPutImage(display, xid, gc, s->image, x0, y0, dx + x0, dy + y0, static_cast<unsigned>(x1 - x0),
                     static_cast<unsigned>(y1 - y0), True);
    } else {
        PutPlain(display, xid, gc, visual, depth, stage, areaWidth, areaHeight, x0, y0, dx + x0, dy + y0, x1 - x0,
                 y1 - y0);
    }
    XFlush(display);
    return true;
#else
    (void)area, (void)pixels, (void)width, (void)height, (void)part, (void)at;
    return false;
#endif
}

void GtkPainter::Forget() {
#ifdef GDK_WINDOWING_X11
    if (m_gc) XFreeGC(GDK_WINDOW_XDISPLAY(m_native), static_cast<GC>(m_gc));
    if (m_shared) FreeShared(GDK_WINDOW_XDISPLAY(m_native), m_shared);
#endif
    m_shared = nullptr;
    m_noShared = false;
    m_gc = nullptr;
    if (m_native) g_object_unref(m_native);
    m_native = nullptr;
}

}  // namespace nuv::backend
