// The zoom that turns as it scales: the angle is the scale itself, in 1024ths of a turn.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/RotateZoomCanvas.h"
#include "screens/effects/Transition.h"

class CZoomREffect : public CTransition {
public:
    CZoomREffect();

    // 1 when it runs; 0 when from equals to.
    uint32_t Start(uint32_t duration, float from, float to, CDirectDrawSurface* target, CDirectDrawSurface* image,
                   uint32_t notify);
    // (int)scale mod 1024, taken with a mask so that a negative scale still lands inside a turn.
    static int AngleOf(float scale) { return static_cast<int>(scale) & 1023; }

private:
    uint32_t Update();
    // Scale `to` without a turn, then the shared end.
    void End();

    uint32_t m_duration = 0;
    uint32_t m_startTime = 0;
    ScaleTiming m_timing{};
    float m_from = 0, m_to = 0;
    CRotateZoomCanvas m_canvas;
};
