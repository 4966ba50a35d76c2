// The motion blur: the picture zoomed (and optionally spun by its scale) each frame and mixed
// into the last blurred frame, so earlier frames leave trails; a low level leaves long ones.
#pragma once

#include <cstdint>

#include "engine/image/DIB.h"
#include "screens/effects/Transition.h"

class CDirectDrawSurface;

class CBlurEffect : public CTransition {
public:
    CBlurEffect();
    ~CBlurEffect() override;

    // Scales as the zooms' (1024.0 natural size); level is the weight of each new frame,
    // clamped to 0 ... 255; spin 1 turns by the scale in 1024ths of a turn. 1 when it runs; 0
    // for from equal to to.
    uint32_t Start(uint32_t duration, float from, float to, CDirectDrawSurface* target, CDirectDrawSurface* image,
                   int32_t level, uint32_t spin, uint32_t notify);
    uint32_t GetLevel() const { return m_level; }

private:
    uint32_t Update();
    void End();
    void ReleaseImages();

    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_image = nullptr;
    uint32_t m_startTime = 0;
    ScaleTiming m_timing{};
    CDIB m_previousA;
    CDIB m_previousB;
    CDIB m_zoomed;
    CDIB m_source;
    uint32_t m_toggle = 0;
    uint32_t m_level = 0;
    uint32_t m_spin = 0;
};
