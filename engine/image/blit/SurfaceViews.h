// Plain views of the images the blit members hand to their loops.
#pragma once

#include "engine/image/DIB.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/image/blit/PixelFormats.h"

inline PixelView DibPixels(const CDIB& dib) {
    return {dib.GetBits(), static_cast<int>(dib.GetStride()), dib.GetWidth(), dib.GetHeight(), 888};
}

// A locked surface: the pointer from Lock, the kept pitch and size, and the surface's own code.
inline PixelView SurfacePixels(const CDirectDrawSurface& s, uint8_t* bits) {
    return {bits, s.GetPitch(), s.GetWidth(), s.GetHeight(), s.GetPixelFormat()};
}

// A source read in the destination's layout.
inline PixelView SurfacePixels(const CDirectDrawSurface& s, uint8_t* bits, uint32_t format) {
    return {bits, s.GetPitch(), s.GetWidth(), s.GetHeight(), format};
}
