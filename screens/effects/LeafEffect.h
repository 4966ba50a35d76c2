// Falling leaves: the snow's machinery with nine leaf strips (three kinds of three) and physics
// in every frame.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/FallingObject.h"
#include "screens/effects/SnowEffect.h"

class CLeafEffect : public CSnowEffect {
public:
    CLeafEffect();
    ~CLeafEffect() override;

    // Kind 0 the "sakura" strips, 1 "midoriha", 2 "chaha"; any other kind is 0. Nothing while
    // running or for a count below 1.
    void Start(int32_t count, CDirectDrawSurface* scene, int32_t kind, CAlphaPlane* mask, float threshold);
    // Also lets the nine strips go.
    void Stop() override;
    int32_t GetKind() const { return m_kind; }

private:
    uint32_t Update();
    CWeatherParticle* MakeParticle() override;
    void LoadPictures() override;

    CDirectDrawSurface m_leaves[CFallingObject::kTypes];
    int32_t m_kind = 0;
};
