/*
 * Redraws the image at a scale that moves from one value to the other with elapsed time. Start
 * works out the step timing and opens the canvas, Update draws through it, and End closes it after
 * the last frame or a skip.
 */
#include "screens/effects/ZoomEffect.h"

#include <cmath>

#include "engine/time/Clock.h"

CZoomEffect::CZoomEffect() { SetHandler(0, &CZoomEffect::Update); }

uint32_t CZoomEffect::Start(uint32_t duration, float from, float to, CDirectDrawSurface* target,
                            CDirectDrawSurface* image, uint32_t notify) {
    m_startTime = GetTime();
    m_duration = duration ? duration : 1;
    if (from == to) return Refuse();
    m_from = m_scale = from;
    m_to = to;
    m_timing = ComputeScaleTiming(m_duration, from, to);
    Begin(notify);
    m_canvas.Open(target, image);
    return 1;
}

LRESULT CZoomEffect::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (GetWaitLink()->IsStopped() || !IsClickSkippable()) return 0;
    if ((message == WM_KEYUP && wParam == VK_RETURN) || message == WM_LBUTTONUP) JumpToEnd();
    return 0;
}

void CZoomEffect::JumpToEnd() {
    // Drawn here because Update's skip branch ends the effect without drawing.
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
    // The test is exact: a run that is not skipped ends when ScaleAt returns m_to itself, not a
    // value near it.
    if (scale == m_to) End();
    return 0;
}

void CZoomEffect::Draw(float scale) {
    m_scale = scale;
    m_canvas.Draw(0, scale);
}

void CZoomEffect::End() {
    Finish();
    m_canvas.Close();
}
