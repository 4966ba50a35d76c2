// The full rendering of a page kept off screen beside the window's visible text image (the base),
// so the text reveal can copy it over one glyph rectangle at a time.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"

class CEffectSurface {
public:
    static constexpr uint32_t kMemoryKind = 0x800;

    CEffectSurface() = default;
    CEffectSurface(const CEffectSurface&) = delete;
    CEffectSurface& operator=(const CEffectSurface&) = delete;

    // Black colour and alpha 0: 1; 0 while there is no surface.
    int32_t Clear();
    // Keeps the surface when the base is the same and of the same size, else makes a cleared
    // one of the base's size; 1.
    int32_t SetBase(CDirectDrawSurface* base);
    // Kind 0: the rectangle's colours go from the surface into the base, and the base's alpha
    // there takes the surface's alpha (level != 0) or 0 (level 0). 0 without a base or for a
    // rectangle not wholly inside the base, else 1.
    int32_t ApplyRegionEffect(int32_t kind, int32_t level, int32_t x, int32_t y, int32_t width, int32_t height);

    CDirectDrawSurface* GetSurface() { return &m_surface; }
    CDirectDrawSurface* GetBase() const { return m_base; }

private:
    CDirectDrawSurface m_surface;
    CDirectDrawSurface* m_base = nullptr;
};
