/*
 * Draws the image turning as its scale moves from one value to the other. Start sets the timing
 * and opens the canvas, Update draws the steps between, and both the last step and a skip go
 * through End for the final picture.
 */
#include "screens/effects/ZoomREffect.h"

#include <cmath>

#include "engine/time/Clock.h"

CZoomREffect::CZoomREffect() { SetHandler(0, &CZoomREffect::Update); }

uint32_t CZoomREffect::Start(uint32_t duration, float from, float to, CDirectDrawSurface* target,
                             CDirectDrawSurface* image, uint32_t notify) {
    m_startTime = GetTime();
    m_duration = duration ? duration : 1;
    if (from == to) return Refuse();
    m_from = from;
    m_to = to;
    m_timing = ComputeScaleTiming(m_duration, from, to);
    Begin(notify);
    m_canvas.Open(target, image);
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
        m_canvas.ShowImage();
        return 0;
    }
    const float scale = ScaleAt(m_timing, elapsed);
    if (scale == m_to) {
        End();
        return 0;
    }
    m_canvas.Draw(AngleOf(scale), scale);
    return 0;
}

void CZoomREffect::End() {
    // Angle 0 leaves the picture upright whatever the end scale: AngleOf(1536) would be 512, half
    // a turn. The draw has to come before Close.
    m_canvas.Draw(0, m_to);
    Finish();
    m_canvas.Close();
}
