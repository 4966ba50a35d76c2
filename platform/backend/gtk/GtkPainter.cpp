#include "platform/backend/gtk/GtkPainter.h"

#include <algorithm>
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
    if (static_cast<long>(w) * h >= kSharedPixels && !m_noShared) {
        if (m_shared && (m_shared->image->width != width || m_shared->image->height != height)) {
            FreeShared(display, m_shared);
            m_shared = nullptr;
        }
        if (!m_shared) m_shared = MakeShared(gdk_window_get_display(native), display, visual, depth, width, height);
        m_noShared = !m_shared;
        // The server tells when it has read the memory (its completion event); until then the
        // part goes the plain way.
        if (m_shared && LastKnownRequestProcessed(display) >= m_shared->request) {
            XImage* shared = m_shared->image;
            for (int y = part.top; y < part.top + h; ++y)
                std::memcpy(shared->data + static_cast<ptrdiff_t>(y) * shared->bytes_per_line + part.left * 4,
                            pixels + static_cast<ptrdiff_t>(y) * width + part.left, static_cast<size_t>(w) * 4);
            m_shared->request = NextRequest(display);
            XShmPutImage(display, xid, static_cast<GC>(m_gc), shared, part.left, part.top, dx + part.left,
                         dy + part.top, static_cast<unsigned>(w), static_cast<unsigned>(h), True);
            XFlush(display);
            return true;
        }
    }
    // The image's rows go to the server as they are; no copy is kept on either side.
    XImage* image = XCreateImage(display, visual, depth, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(pixels)), width, height, 32, width * 4);
    if (!image) return false;
    image->byte_order = kHostOrder;  // the words as stored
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
    if (m_shared) FreeShared(GDK_WINDOW_XDISPLAY(m_native), m_shared);
#endif
    m_shared = nullptr;
    m_noShared = false;
    m_gc = nullptr;
    if (m_native) g_object_unref(m_native);
    m_native = nullptr;
}

}  // namespace nuv::backend
