/*
 * Connects CRainDrop to the shared weather run: Start passes its arguments to Begin, MakeParticle
 * supplies the drops without a wind, and Update calls RunFrame.
 */
#include "screens/effects/RainEffect.h"

#include "screens/effects/RainDrop.h"

CRainEffect::CRainEffect() {
    SetName("CRainEffect");
    SetHandler(0, &CRainEffect::Update);
    m_interval = kDefaultInterval;
}

CRainEffect::~CRainEffect() = default;

void CRainEffect::Start(int32_t count, CDirectDrawSurface* scene, CAlphaPlane* mask, float threshold) {
    Begin(count, scene, mask, threshold);
}

CWeatherParticle* CRainEffect::MakeParticle() { return new CRainDrop(Refs(nullptr)); }

uint32_t CRainEffect::Update() {
    RunFrame(false);
    return 0;
}
