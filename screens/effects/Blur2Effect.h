// The streak blur: three work images in rotation, each frame mixing the picture with itself
// shifted along one axis by a growing offset, so it smears up to a tenth of the screen.
#pragma once

#include <cstdint>

#include "engine/image/DIB.h"
#include "screens/effects/Transition.h"

class CDirectDrawSurface;

class CBlur2Effect : public CTransition {
public:
    CBlur2Effect();
    ~CBlur2Effect() override;

    // vertical 1 streaks down, 0 to the right; level (clamped to 0 ... 255) weighs the shifted
    // copy. The offset reaches a tenth of the screen after about `duration` ms. Always runs: 1.
    uint32_t Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* image, uint32_t vertical,
                   int32_t level, uint32_t notify);
    uint32_t GetLevel() const { return m_level; }

private:
    uint32_t Update();
    void End();
    void ReleaseImages();

    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_image = nullptr;
    uint32_t m_duration = 10;
    uint32_t m_startTime = 0;
    uint32_t m_msPerStep = 1;
    uint32_t m_stepsPerMs = 1;
    uint32_t m_vertical = 1;
    CDIB m_work[3];
    uint32_t m_phase = 0;
    uint32_t m_level = 0;
};
