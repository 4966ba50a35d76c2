// A snowflake: falls under gravity, drifts with the wind (jittering when the wind's y is not 0),
// wraps around the box's sides, and is drawn as the flake picture added over a square that
// grows as it nears the camera.
#pragma once

#include <cstdint>

#include "screens/effects/WeatherEffect.h"

class CDirectDrawSurface;

class CSnowParticle : public CWeatherParticle {
public:
    static constexpr float kGravity = 0.0012f;

    // Placed by Respawn.
    CSnowParticle(const weather::ParticleRefs& refs, CDirectDrawSurface* flake);
    ~CSnowParticle() override;

    // The square's side for a projected scale: scale / 12, at least 2.
    static int32_t FlakeSize(int32_t scale);

    const CVector& GetPosition() const { return m_position; }
    const CVector& GetVelocity() const { return m_velocity; }
    const weather::Projection& GetProjection() const { return m_projection; }

protected:
    void Respawn();
    // Gravity, jitter, wind, damping, the move, respawn below the floor, the wrap, the projection.
    void Step(float gravity);
    // The mask applies at or beyond the threshold's depth.
    const CAlphaPlane* MaskHere() const;

    weather::ParticleRefs m_refs;
    CVector m_position{0, 0, 0};
    CVector m_velocity{0, 0, 0};
    weather::Projection m_projection;

private:
    uint32_t Update();
    uint32_t Draw();

    CDirectDrawSurface* m_flake;
};
