// Snow over the scene: flakes of one picture that fall, drift with the wind and are added over
// the back surface; physics every interval (32 ms), a redraw in the frames between.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/WeatherEffect.h"

class CSnowEffect : public CWeatherEffect {
public:
    static constexpr int32_t kDefaultInterval = 32;

    CSnowEffect();
    ~CSnowEffect() override;

    // Nothing while running or for a count below 1. The flake comes from the picture archive;
    // one that does not load draws nothing.
    void Start(int32_t count, CDirectDrawSurface* scene, const char* flake, CAlphaPlane* mask, float threshold);
    // Also lets the flake go and clears the application's effect-running flag.
    void Stop() override;
    void SetWindDirection(float x, float y, float z) { m_wind = CVector(x, y, z); }
    const CVector& GetWind() const { return m_wind; }

protected:
    CVector m_wind{0, 0, 0};

private:
    uint32_t Update();
    CWeatherParticle* MakeParticle() override;
    void LoadPictures() override;

    CDirectDrawSurface m_flake;
    char m_flakeName[32] = {};
};
