// A raindrop: a short lightened line falling 1.6 a step straight down, its tail cut at the floor,
// back at the top once it falls through.
#pragma once

#include <cstdint>

#include "screens/effects/WeatherEffect.h"

class CRainDrop : public CWeatherParticle {
public:
    static constexpr float kFall = 1.6f;
    static constexpr uint8_t kLevel = 64;

    // Placed by Respawn.
    explicit CRainDrop(const weather::ParticleRefs& refs);
    ~CRainDrop() override;

    const CVector& GetPosition() const { return m_position; }
    float GetTail() const { return m_tail; }
    // The line's ends: head x1, y1, tail x2, y2.
    void GetLine(int32_t* out) const;

private:
    uint32_t Update();
    uint32_t Draw();
    // A fresh place above the box and a tail of -1.4 to -2.4.
    void Respawn();

    weather::ParticleRefs m_refs;
    CVector m_position{0, 0, 0};
    float m_tail = 0;
    int32_t m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};
