/*
 * Builds each turned or scaled frame off screen and copies it whole to the target. Open must come
 * before Draw, which needs the work surface made there.
 */
#include "screens/effects/RotateZoomCanvas.h"

void CRotateZoomCanvas::Open(CDirectDrawSurface* target, CDirectDrawSurface* image) {
    m_target = target;
    m_image = image;
    const int w = target->GetWidth(), h = target->GetHeight();
    m_work.Release();
    m_work.Create(w, h, CDirectDrawSurface::kSystemMemory);
    m_work.Blt(0, 0, w, h, target, 0, 0, 0);
}

void CRotateZoomCanvas::Draw(int angle, float zoom) {
    // The pivot is half the image's size: 400, 300 for an 800 x 600 image.
    m_work.RotateZoomBlt(0, 0, m_image->GetWidth() / 2, m_image->GetHeight() / 2, m_image, angle, zoom);
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), &m_work, 0, 0, 0);
}

void CRotateZoomCanvas::ShowImage() {
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_image, 0, 0, 0);
}
