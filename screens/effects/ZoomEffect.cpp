#include "screens/effects/ZoomEffect.h"

#include <cmath>

#include "engine/time/Clock.h"

CZoomEffect::CZoomEffect() { SetHandler(0, &CZoomEffect::Update); }

CZoomEffect::~CZoomEffect() { m_work.Release(); }

uint32_t CZoomEffect::Start(uint32_t duration, float from, float to, CDirectDrawSurface* target,
                            CDirectDrawSurface* image, uint32_t notify) {
    m_startTime = GetTime();
    m_duration = duration ? duration : 1;
    if (from == to) return Refuse();
    m_from = m_scale = from;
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

LRESULT CZoomEffect::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (GetWaitLink()->IsStopped() || !IsClickSkippable()) return 0;
    if ((message == WM_KEYUP && wParam == VK_RETURN) || message == WM_LBUTTONUP) JumpToEnd();
    return 0;
}

void CZoomEffect::JumpToEnd() {
    Draw(m_to);
    RequestSkip();
}

uint32_t CZoomEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    if (elapsed / m_timing.msPerStep == 0) return 0;
    const float scale = ScaleAt(m_timing, elapsed);
    Draw(scale);
    if (scale == m_to) End();
    return 0;
}

void CZoomEffect::Draw(float scale) {
    m_scale = scale;
    m_work.RotateZoomBlt(0, 0, m_image->GetWidth() / 2, m_image->GetHeight() / 2, m_image, 0, scale);
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), &m_work, 0, 0, 0);
}

void CZoomEffect::End() {
    Finish();
    m_work.Release();
}
