// The surface's plain stretch: the display system's scaling copy.
#include "engine/image/DirectDrawSurface.h"

int CDirectDrawSurface::StretchBlt(int dx, int dy, int dw, int dh, CDirectDrawSurface* source, int sx, int sy, int sw,
                                   int sh) {
    // The DIB form's stretch goes through GDI, which offers no stretch copy yet: nothing is drawn.
    if (m_pixelFormat == 0) return 0;
    AddDirtyRect(dx, dy, dx + dw, dy + dh);
    if (!m_surface || !source || !source->GetSurface()) return DDERR_INVALIDOBJECT;
    RECT dst{dx, dy, dx + dw, dy + dh};
    RECT src{sx, sy, sx + sw, sy + sh};
    return m_surface->Blt(&dst, source->GetSurface(), &src, DDBLT_WAIT, nullptr);
}
