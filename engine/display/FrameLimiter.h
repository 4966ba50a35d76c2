// Frame pacing on a fixed grid: the period is kept in 16.16 fixed point milliseconds, so 30 fps
// averages exactly 33 1/3 ms; a late frame is made up by the next ones unless it was 250 ms or
// more late, then the grid starts anew.
#pragma once

#include <cstdint>

class CFrameLimiter {
public:
    static constexpr uint32_t kForgottenLag = 250;

    CFrameLimiter();
    // 0 stops pacing.
    void SetFps(uint32_t fps);
    // Sleeps out the rest of this frame.
    void Wait();

    uint32_t GetFps() const { return m_fps; }
    uint32_t GetPeriod() const { return m_period; }
    uint32_t GetBase() const { return m_base; }

private:
    uint32_t m_fps = 0;
    uint32_t m_period = 0;
    uint32_t m_base = 0;
    uint32_t m_accumulator = 0;
};
