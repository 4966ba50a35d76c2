/*
 * Fades from the old picture to noise and from noise to the new picture, inside a rectangle. Start
 * sets one level timing that both halves share. Update works out the level from the clock, fills
 * the noise surface afresh and cross-fades; at the last level the first half restarts the clock
 * for the second, and the second calls End.
 */
#include "screens/effects/NoiseCEffect.h"

#include <algorithm>

#include "engine/time/Clock.h"

CNoiseCEffect::CNoiseCEffect() { SetHandler(0, &CNoiseCEffect::Update); }

CNoiseCEffect::~CNoiseCEffect() { m_noise.Release(); }

uint32_t CNoiseCEffect::Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                              CDirectDrawSurface* newPicture, uint32_t notify, const EffectRect* rect) {
    const int w = target->GetWidth(), h = target->GetHeight();
    m_rect = rect ? *rect : EffectRect{0, 0, w, h};
    // A duration of 0 or 1 would halve to 0, so the floor gives each half at least 1 ms.
    m_halfDuration = std::max<uint32_t>(1, (duration ? duration : 1) / 2);
    m_timing = ComputeLevelTiming(m_halfDuration, kLevels);
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    m_half = 0;
    m_noise.Release();
    m_noise.Create(w, h, CDirectDrawSurface::kSystemMemory);
    m_startTime = GetTime();
    Begin(notify);
    return 1;
}

uint32_t CNoiseCEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t now = GetTime();
    const uint32_t elapsed = now - m_startTime;
    if (elapsed / m_timing.msPerStep == 0) {
        // Each half starts from the old picture.
        m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_old, 0, 0, 0);
        return 0;
    }
    const uint32_t level = LevelAt(m_timing, elapsed, kLevels);
    const EffectRect& r = m_rect;
    m_noise.Noise(r.x, r.y, r.width, r.height);
    int out[4];
    if (m_half == 0)
        m_target->CrossFade(out, m_old, r.x, r.y, r.width, r.height, &m_noise, r.x, r.y, static_cast<int>(level));
    else
        m_target->CrossFade(out, &m_noise, r.x, r.y, r.width, r.height, m_new, r.x, r.y, static_cast<int>(level));
    if (level < kLevels - 1) return 0;
    if (m_half == 0) {
        m_half = 1;
        // The second half counts from now, so a late end of the first half does not shorten it.
        m_startTime = now;
    } else {
        End();
    }
    return 0;
}

void CNoiseCEffect::End() {
    // The last frame of the second half shows the new picture; a skip gets it too, not the
    // old picture or the noise it was cut at.
    const EffectRect& r = m_rect;
    // Just the rectangle is drawn; around it the target keeps what it had.
    m_target->Blt(r.x, r.y, r.width, r.height, m_new, r.x, r.y, 0);
    Finish();
    m_noise.Release();
}
