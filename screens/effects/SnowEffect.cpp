/*
 * Supplies the shared weather run with snowflakes. The particles get pointers to this object's
 * wind and flake picture, so they share one of each.
 */
#include "screens/effects/SnowEffect.h"

#include <cstring>

#include "game/app/GameApp.h"
#include "screens/effects/SnowParticle.h"

CSnowEffect::CSnowEffect() {
    SetName("CSnowEffect");
    SetHandler(0, &CSnowEffect::Update);
    m_interval = kDefaultInterval;
}

CSnowEffect::~CSnowEffect() = default;

void CSnowEffect::Start(int32_t count, CDirectDrawSurface* scene, const char* flake, CAlphaPlane* mask,
                        float threshold) {
    // Checked before the name is touched, so a call during a run leaves the current flake name
    // alone.
    if (IsRunning() || count < 1) return;
    std::memset(m_flakeName, 0, sizeof m_flakeName);
    // Names are cut to 31 characters; the cleared buffer keeps the terminator.
    if (flake) std::strncpy(m_flakeName, flake, sizeof m_flakeName - 1);
    Begin(count, scene, mask, threshold);
}

void CSnowEffect::LoadPictures() {
    // A wind direction set before this runs is lost.
    m_wind.Zero();
    m_flake.Release();
    m_flake.Load(m_flakeName, GameApp()->GetPictArchive());
}

void CSnowEffect::Stop() {
    if (!IsRunning()) return;
    CWeatherEffect::Stop();
    m_flake.Release();
    GameApp()->SetEffectRunning(0);
}

CWeatherParticle* CSnowEffect::MakeParticle() { return new CSnowParticle(Refs(&m_wind), &m_flake); }

uint32_t CSnowEffect::Update() {
    RunFrame(false);
    return 0;
}
