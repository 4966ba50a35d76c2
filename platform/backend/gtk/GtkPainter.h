// Sends the frame's presents of a window's client image straight to the X server while the present
// runs: the frame pays for its own present, and GTK's frame cycle (a round trip to the server each
// time when no window manager runs) stays idle. In the emulated full screen the painter scales the
// part itself. Large parts go through shared memory (MIT-SHM) where the server offers it. Exposes
// still go through GTK's draw handler.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <vector>

#include "platform/Win32.h"

namespace nuv::backend {

// Where a window's client image stands in its drawing area: 1:1 at the top-left in a window; in the
// emulated full screen the virtual screen scaled into the real one with its aspect kept.
struct Layout {
    double scale = 1, x = 0, y = 0;  // the client image's top-left in area coordinates
};

class GtkPainter {
public:
    GtkPainter() = default;
    GtkPainter(const GtkPainter&) = delete;
    GtkPainter& operator=(const GtkPainter&) = delete;
    ~GtkPainter() { Forget(); }

    // Puts `part` (client coordinates) of the x8r8g8b8 image, `width` pixels a row, into `area`
    // as `at` places it, now, and sends it without waiting for an answer. False when it cannot
    // (not an X11 display, the area not mapped yet, a visual whose pixels are not the image's
    // words): the caller queues a redraw instead.
    bool Present(GtkWidget* area, const uint32_t* pixels, int width, int height, const RECT& part,
                 const Layout& at = {});
    // Lets go of the native window; before it is unrealised or destroyed.
    void Forget();

    struct Shared;  // an image in memory shared with the X server, for large parts

private:
    GdkWindow* m_native = nullptr;  // the native window the area draws into, held
    void* m_gc = nullptr;           // X graphics context on it; none when its pixels differ
    Shared* m_shared = nullptr;
    bool m_noShared = false;          // the server cannot share memory with us
    std::vector<uint32_t> m_staging;  // the scaled picture when it goes the plain way
    std::vector<int> m_columns;       // the image column each area column of a scaled put shows
};

}  // namespace nuv::backend
