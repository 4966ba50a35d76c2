// Rain over the scene: lightened lines falling straight down (no wind); physics every interval
// (64 ms), a redraw in the frames between.
#pragma once

#include <cstdint>

#include "screens/effects/WeatherEffect.h"

class CRainEffect : public CWeatherEffect {
public:
    static constexpr int32_t kDefaultInterval = 64;

    CRainEffect();
    ~CRainEffect() override;

    // Nothing while running or for a count below 1.
    void Start(int32_t count, CDirectDrawSurface* scene, CAlphaPlane* mask, float threshold);

private:
    uint32_t Update();
    CWeatherParticle* MakeParticle() override;
};
