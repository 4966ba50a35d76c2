// The fade to white: the image brightened a little more every step until it is saturated.
#pragma once

#include <cstdint>

#include "screens/effects/CrossEffect.h"

class CCross2Effect : public CTransition {
public:
    static constexpr uint32_t kLevels = 256;

    CCross2Effect();
    ~CCross2Effect() override;

    // The rectangle is accepted and unused: the brightening always covers the whole target.
    // Always runs: 1.
    uint32_t Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* image, uint32_t notify,
                   const EffectRect* rect);
    // A skip draws the brightest picture at once; the next Update finishes.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    uint32_t Update();

    uint32_t m_startTime = 0;
    uint32_t m_duration = 0;
    LevelTiming m_timing{1, 1};
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_image = nullptr;
};
