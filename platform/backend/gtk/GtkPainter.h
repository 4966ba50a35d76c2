// Sends the frame's presents of a window's client image straight to the X server while the present
// runs: the frame pays for its own present, and GTK's frame cycle (a round trip to the server each
// time when no window manager runs) stays idle. Large parts go through shared memory (MIT-SHM)
// where the server offers it. Exposes still go through GTK's draw handler.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>

#include "platform/Win32.h"

namespace nuv::backend {

class GtkPainter {
public:
    GtkPainter() = default;
    GtkPainter(const GtkPainter&) = delete;
    GtkPainter& operator=(const GtkPainter&) = delete;
    ~GtkPainter() { Forget(); }

    // Puts `part` (client coordinates) of the x8r8g8b8 image, `width` pixels a row, 1:1 into
    // `area` now and sends it without waiting for an answer. False when it cannot (not an X11
    // display, the area not mapped yet, a visual whose pixels are not the image's words): the
    // caller queues a redraw instead.
    bool Present(GtkWidget* area, const uint32_t* pixels, int width, int height, const RECT& part);
    // Lets go of the native window; before it is unrealised or destroyed.
    void Forget();

    struct Shared;  // an image in memory shared with the X server, for large parts

private:
    GdkWindow* m_native = nullptr;  // the native window the area draws into, held
    void* m_gc = nullptr;           // X graphics context on it; none when its pixels differ
    Shared* m_shared = nullptr;
    bool m_noShared = false;  // the server cannot share memory with us
};

}  // namespace nuv::backend
