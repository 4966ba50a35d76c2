#include "screens/effects/ZoomREffect.h"

#include <cmath>

#include "engine/time/Clock.h"

CZoomREffect::CZoomREffect() { SetHandler(0, &CZoomREffect::Update); }

CZoomREffect::~CZoomREffect() { m_work.Release(); }

uint32_t CZoomREffect::Start(uint32_t duration, float from, float to, CDirectDrawSurface* target,
                             CDirectDrawSurface* image, uint32_t notify) {
    m_startTime = GetTime();
    m_duration = duration ? duration : 1;
    if (from == to) return Refuse();
    m_from = from;
    m_to = to;
    m_timing = ComputeScaleTiming(m_duration, from, to);
    m_target = target;
    m_image = image;
    Begin(notify);
    const int w = target->GetWidth(), h = target->GetHeight();
    m_work.Release();
    m_work.Create(w, h, CDirectDrawSurface::kSystemMemory);
    m_work.Blt(0, 0, w, h, target, 0, 0, 0);
    return 1;
}

uint32_t CZoomREffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    if (elapsed / m_timing.msPerStep == 0) {
        m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_image, 0, 0, 0);
        return 0;
    }
    const float scale = ScaleAt(m_timing, elapsed);
    if (scale == m_to) {
        End();
        return 0;
    }
    Draw(scale, AngleOf(scale));
    return 0;
}

void CZoomREffect::Draw(float scale, int angle) {
    m_work.RotateZoomBlt(0, 0, m_image->GetWidth() / 2, m_image->GetHeight() / 2, m_image, angle, scale);
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), &m_work, 0, 0, 0);
}

void CZoomREffect::End() {
    Draw(m_to, 0);
    Finish();
    m_work.Release();
}
