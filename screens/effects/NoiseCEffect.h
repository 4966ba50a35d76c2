// The noise cross: in a first half the old picture dissolves into live grey noise, in a
// second half the noise into the new picture; each half has 256 levels.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/CrossEffect.h"
#include "screens/effects/Transition.h"

class CNoiseCEffect : public CTransition {
public:
    static constexpr uint32_t kLevels = 256;

    CNoiseCEffect();
    ~CNoiseCEffect() override;

    // Each half lasts max(1, duration / 2) by the level timing. Always runs: 1.
    uint32_t Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                   CDirectDrawSurface* newPicture, uint32_t notify, const EffectRect* rect);
    uint32_t GetHalf() const { return m_half; }

private:
    uint32_t Update();
    void End();

    EffectRect m_rect{};
    uint32_t m_halfDuration = 1;
    uint32_t m_startTime = 0;
    LevelTiming m_timing{1, 1};
    uint32_t m_half = 0;
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_old = nullptr;
    CDirectDrawSurface* m_new = nullptr;
    CDirectDrawSurface m_noise;
};
