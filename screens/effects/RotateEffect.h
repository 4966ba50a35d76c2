// The scene turns once about the screen centre, over a copy of what the screen showed at the
// start; the last frame puts the unturned picture back.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/RotateZoomCanvas.h"
#include "screens/effects/Transition.h"

class CRotateEffect : public CTransition {
public:
    static constexpr uint32_t kLevels = 1024;

    CRotateEffect();

    // 1024 angle steps over `duration` ms; reverse turns the other way. Always runs: 1.
    uint32_t Start(uint32_t duration, uint32_t reverse, CDirectDrawSurface* target, CDirectDrawSurface* image,
                   uint32_t notify);
    // The angle drawn at level a.
    int AngleAt(uint32_t level) const { return m_reverse ? 1024 - static_cast<int>(level) : static_cast<int>(level); }

private:
    uint32_t Update();
    void End();

    uint32_t m_duration = 0;
    uint32_t m_startTime = 0;
    LevelTiming m_timing{1, 1};
    uint32_t m_reverse = 0;
    CRotateZoomCanvas m_canvas;
};
