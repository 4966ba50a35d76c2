/*
 * Turns a picture through one revolution timed by the clock. Update converts elapsed time to a
 * level, AngleAt makes that an angle, and the canvas opened in Start draws it at natural size.
 */
#include "screens/effects/RotateEffect.h"

#include "engine/time/Clock.h"

CRotateEffect::CRotateEffect() { SetHandler(0, &CRotateEffect::Update); }

uint32_t CRotateEffect::Start(uint32_t duration, uint32_t reverse, CDirectDrawSurface* target,
                              CDirectDrawSurface* image, uint32_t notify) {
    m_duration = duration ? duration : 1;
    m_startTime = GetTime();
    m_timing = ComputeLevelTiming(m_duration, kLevels);
    m_reverse = reverse ? 1 : 0;
    Begin(notify);
    m_canvas.Open(target, image);
    return 1;
}

uint32_t CRotateEffect::Update() {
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
    const uint32_t level = LevelAt(m_timing, elapsed, kLevels);
    m_canvas.Draw(AngleAt(level), 1024.0f);
    // The last level, 1023, is one angle step short of a full turn; the unturned picture shown by
    // End completes it.
    if (level == kLevels - 1) End();
    return 0;
}

void CRotateEffect::End() {
    m_canvas.ShowImage();
    Finish();
    m_canvas.Close();
}
