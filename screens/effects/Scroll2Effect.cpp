/*
 * Adds a fixed overlay to the base scroll by overriding how a window is drawn. The base class
 * still sets the pace and calls DrawWindow, which puts background and overlay together in m_work
 * before one copy goes out.
 */
#include "screens/effects/Scroll2Effect.h"

CScroll2Effect::CScroll2Effect() = default;

CScroll2Effect::~CScroll2Effect() { m_work.Release(); }

uint32_t CScroll2Effect::Start(uint32_t duration, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                               CDirectDrawSurface* target, CDirectDrawSurface* image, uint32_t notify,
                               int32_t overlayX, int32_t overlayY, CDirectDrawSurface* overlay) {
    // The base class checks the travel first; when it refuses, the overlay fields and work surface
    // stay as they were.
    if (!CScrollEffect::Start(duration, x0, y0, x1, y1, target, image, notify)) return 0;
    m_overlay = overlay;
    m_overlayX = overlayX;
    m_overlayY = overlayY;
    m_work.Release();
    m_work.Create(target->GetWidth(), target->GetHeight(), CDirectDrawSurface::kSystemMemory);
    return 1;
}

void CScroll2Effect::DrawWindow(int32_t x, int32_t y, CDirectDrawSurface* onto) {
    const int w = m_work.GetWidth(), h = m_work.GetHeight();
    m_work.Blt(0, 0, w, h, Image(), x, y, 0);
    if (m_overlay && m_overlay->GetWidth() > 0) {
        // The alpha blit reads the plane unclipped: a picture without a whole plane goes opaque.
        const CAlphaPlane* plane = m_overlay->GetAlphaPlane();
        const int ow = m_overlay->GetWidth(), oh = m_overlay->GetHeight();
        const bool alpha = plane->HasData() && plane->GetWidth() >= ow && plane->GetHeight() >= oh;
        m_work.Blt(m_overlayX, m_overlayY, ow, oh, m_overlay, 0, 0, alpha ? 2 : 0);
    }
    onto->Blt(0, 0, onto->GetWidth(), onto->GetHeight(), &m_work, 0, 0, 0);
}

void CScroll2Effect::End() {
    // The base End draws the last window through the overridden DrawWindow, which needs m_work, so
    // the release must follow it.
    CScrollEffect::End();
    m_work.Release();
}
