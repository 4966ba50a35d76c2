// The pointer's glide to the first text choice: a straight line in 200 ms.
#pragma once

#include <cstdint>

class CCursorGlide {
public:
    static constexpr uint32_t kDuration = 200;

    void Start(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t now);
    // The position at `now`: target + (200 - elapsed) x (start - target) / 200, the target once
    // 200 ms have passed (the glide then ends). False when no glide runs.
    bool Step(uint32_t now, int32_t* x, int32_t* y);
    bool IsRunning() const { return m_running; }
    void Stop() { m_running = false; }

private:
    bool m_running = false;
    int32_t m_fromX = 0, m_fromY = 0, m_toX = 0, m_toY = 0;
    uint32_t m_start = 0;
};
