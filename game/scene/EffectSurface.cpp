/*
 * Copies a page rendered off screen into a borrowed base image, one rectangle at a time. SetBase
 * ties the two together and sizes the surface, and ApplyRegionEffect then moves rectangles at the
 * same coordinates in both. The base is not owned, so it must stay alive as long as it is set
 * here.
 */
#include "game/scene/EffectSurface.h"

int32_t CEffectSurface::Clear() {
    if (m_surface.GetWidth() <= 0 || m_surface.GetHeight() <= 0) return 0;
    m_surface.FillRect(0, 0, m_surface.GetWidth(), m_surface.GetHeight(), 0, 0, 0);
    m_surface.GetAlphaPlane()->Fill(0);
    return 1;
}

int32_t CEffectSurface::SetBase(CDirectDrawSurface* base) {
    // Both sizes count: a base of another height would let the reveal read past the surface.
    if (base && base == m_base && m_surface.GetWidth() == base->GetWidth() &&
        m_surface.GetHeight() == base->GetHeight())
        return 1;
    m_surface.Release();
    m_base = base;
    if (base && base->GetWidth() > 0 && base->GetHeight() > 0) {
        m_surface.Create(base->GetWidth(), base->GetHeight(), kMemoryKind);
        Clear();
    }
    return 1;
}

int32_t CEffectSurface::ApplyRegionEffect(int32_t kind, int32_t level, int32_t x, int32_t y, int32_t width,
                                          int32_t height) {
    if (!m_base) return 0;
    const int32_t w = m_base->GetWidth(), h = m_base->GetHeight();
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > w || y + height > h) return 0;
    // The surface may be smaller when the base was resized after SetBase.
    if (x + width > m_surface.GetWidth() || y + height > m_surface.GetHeight()) return 0;
    if (kind != 0) return 1;
    m_base->Blt(x, y, width, height, &m_surface, x, y, 0);
    CAlphaPlane* alpha = m_base->GetAlphaPlane();
    // Level is only tested against 0: 1 and 255 both copy the surface's own alpha unscaled, while
    // 0 leaves the new colours in place under alpha 0.
    if (level != 0)
        alpha->Blt(x, y, width, height, *m_surface.GetAlphaPlane(), x, y, 0);
    else
        alpha->FillRect(x, y, width, height, 0);
    return 1;
}
