#include "screens/effects/RotateEffect.h"

#include "engine/time/Clock.h"

CRotateEffect::CRotateEffect() { SetHandler(0, &CRotateEffect::Update); }

CRotateEffect::~CRotateEffect() { m_work.Release(); }

uint32_t CRotateEffect::Start(uint32_t duration, uint32_t reverse, CDirectDrawSurface* target,
                              CDirectDrawSurface* image, uint32_t notify) {
    m_duration = duration ? duration : 1;
    m_startTime = GetTime();
    m_timing = ComputeLevelTiming(m_duration, kLevels);
    m_reverse = reverse ? 1 : 0;
    m_target = target;
    m_image = image;
    Begin(notify);
    const int w = target->GetWidth(), h = target->GetHeight();
    m_work.Release();
    m_work.Create(w, h, CDirectDrawSurface::kSystemMemory);
    m_work.Blt(0, 0, w, h, target, 0, 0, 0);
    return 1;
}

uint32_t CRotateEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const int w = m_target->GetWidth(), h = m_target->GetHeight();
    const uint32_t elapsed = GetTime() - m_startTime;
    if (elapsed / m_timing.msPerStep == 0) {
        m_target->Blt(0, 0, w, h, m_image, 0, 0, 0);
        return 0;
    }
    const uint32_t level = LevelAt(m_timing, elapsed, kLevels);
    m_work.RotateZoomBlt(0, 0, m_image->GetWidth() / 2, m_image->GetHeight() / 2, m_image, AngleAt(level), 1024.0f);
    m_target->Blt(0, 0, w, h, &m_work, 0, 0, 0);
    if (level == kLevels - 1) End();
    return 0;
}

void CRotateEffect::End() {
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_image, 0, 0, 0);
    Finish();
    m_work.Release();
}
