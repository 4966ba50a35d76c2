// The scene jolts 17 steps of 45 ms per repeat with shrinking offsets; the strip it uncovers is
// black. Timed on the multimedia clock.
#pragma once

#include <cstdint>

#include "screens/effects/Transition.h"

class CDirectDrawSurface;

class CShakeEffect : public CTransition {
public:
    enum Mode : uint32_t { kHorizontal = 0, kVertical = 1, kBoth = 2 };
    static constexpr int32_t kLastStep = 16;

    CShakeEffect();
    ~CShakeEffect() override;

    // Repeats below 1 are 1. Always runs: 1.
    uint32_t Start(uint32_t mode, int32_t repeats, CDirectDrawSurface* target, CDirectDrawSurface* image,
                   uint32_t notify);
    // 20, 20, 15, 15, 10, 10, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1 for steps 0 to 15, else 0.
    static int32_t ShakeAmplitude(int32_t step);
    int32_t GetStep() const { return m_step; }
    int32_t GetRepeatsLeft() const { return m_repeats; }

private:
    uint32_t Update();
    void Draw();

    uint32_t m_lastStepTime = 0;
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_image = nullptr;
    int32_t m_repeats = 1;
    int32_t m_step = 0;
    uint32_t m_mode = kBoth;
    int32_t m_sign = 1;
    uint32_t m_interval = 45;
};
