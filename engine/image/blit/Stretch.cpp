// The plain stretch: the display system's scaling copy, or GDI's for the DIB form.
#include "engine/image/DirectDrawSurface.h"
#include "platform/Gdi.h"

// Returns 0 without drawing when the source or either device context is missing, else GDI's
// result.
int CDIB::StretchBlt(int dx, int dy, int dw, int dh, CDIB* source, int sx, int sy, int sw, int sh) {
    if (!source || !GetDC() || !source->GetDC()) return 0;
    return ::StretchBlt(GetDC(), dx, dy, dw, dh, source->GetDC(), sx, sy, sw, sh, SRCCOPY);
}

int CDirectDrawSurface::StretchBlt(int dx, int dy, int dw, int dh, CDirectDrawSurface* source, int sx, int sy, int sw,
                                   int sh) {
    // The DIB form returns 0 whatever GDI reports and records no dirty rectangle.
    if (m_pixelFormat == 0) {
        CDIB::StretchBlt(dx, dy, dw, dh, source, sx, sy, sw, sh);
        return 0;
    }
    AddDirtyRect(dx, dy, dx + dw, dy + dh);
    if (!m_surface || !source || !source->GetSurface()) return DDERR_INVALIDOBJECT;
    RECT dst{dx, dy, dx + dw, dy + dh};
    RECT src{sx, sy, sx + sw, sy + sh};
    // RECT excludes its right and bottom edges: dx 10 with dw 20 covers columns 10 to 29.
    return m_surface->Blt(&dst, source->GetSurface(), &src, DDBLT_WAIT, nullptr);
}
