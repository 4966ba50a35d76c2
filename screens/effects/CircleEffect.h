// The iris: a per-pixel map of the effect tables, moved by a level, weighs the new picture over
// the old one; mode 0 opens from the centre, mode 1 sweeps about it by direction.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screens/effects/Transition.h"

class CDirectDrawSurface;

class CCircleEffect : public CTransition {
public:
    static constexpr uint32_t kLevels = 1024;

    CCircleEffect();
    ~CCircleEffect() override;

    // A mode other than 0 or 1 is 0. 1 when it runs; 0 (nothing drawn, the effect-running flag
    // cleared) when the map buffer cannot be had or the tables do not cover the target.
    uint32_t Start(uint32_t duration, uint32_t mode, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                   CDirectDrawSurface* newPicture, uint32_t notify);
    // The weight map of the last frame drawn (a byte per pixel, rows of target width).
    const uint8_t* GetMap() const { return m_map; }

private:
    uint32_t Update();
    void BuildMap(int32_t level);

    // One buffer for every instance, made by the first Start that needs it.
    static uint8_t* s_buffer;
    static size_t s_bufferSize;

    uint8_t* m_map = nullptr;
    uint32_t m_startTime = 0;
    uint32_t m_duration = 0;
    uint32_t m_mode = 0;
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_old = nullptr;
    CDirectDrawSurface* m_new = nullptr;
};
