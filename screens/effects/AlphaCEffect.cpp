/*
 * Blends two pictures through a weight map into which a grey mask is zoomed at a size that follows
 * the elapsed time. Start prepares the mask, works out the timing and orders the pictures; each
 * Update then rebuilds the map and blends, until the target scale or a skip ends the run.
 */
#include "screens/effects/AlphaCEffect.h"

CAlphaCEffect::CAlphaCEffect() { SetHandler(0, &CAlphaCEffect::Update); }

CAlphaCEffect::~CAlphaCEffect() = default;

uint32_t CAlphaCEffect::Start(uint32_t duration, const char* maskName, float from, float to,
                              CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                              CDirectDrawSurface* newPicture, uint32_t spin, uint32_t notify) {
    // Let go first: a refusal must not leave this run's or the last run's mask behind.
    ReleasePlanes();
    if (from == to) return Refuse();
    Prepare(maskName, target, oldPicture, newPicture);
    m_scale = ComputeScaleTiming(duration, from, to);
    m_spin = spin;
    m_first = m_scale.growing ? oldPicture : newPicture;
    m_second = m_scale.growing ? newPicture : oldPicture;
    Begin(notify);
    return 1;
}

uint32_t CAlphaCEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    if (elapsed / m_scale.msPerStep == 0) {
        Show(m_first);
        return 0;
    }
    const float scale = ScaleAt(m_scale, elapsed);
    if (scale == m_scale.to) {
        End();
        return 0;
    }
    // The angle wraps every 1024 ms: 1500 ms gives 476.
    const int angle = m_spin ? static_cast<int>(elapsed & 1023) : 0;
    const int w = m_target->GetWidth(), h = m_target->GetHeight();
    const int mw = m_mask.GetWidth(), mh = m_mask.GetHeight();
    // The zoomed mask may not reach every pixel, so weights of the last frame would remain there
    // without this clear.
    m_map.Fill(0);
    if (m_mask.HasData()) m_map.RotateZoomBlt(w / 2 - mw / 2, h / 2 - mh / 2, mw / 2, mh / 2, m_mask, angle, scale);
    m_target->BlendByMap(m_first, m_second, m_map.GetData());
    return 0;
}
