// The display's frame pacer.
#pragma once

#include <cstdint>

#include "engine/display/FrameLimiter.h"

// Passes pacing on to the limiter it owns: SetFps restarts the timing, Wait sleeps once per frame.
class CFrameRate {
public:
    virtual void Nothing() {}
    virtual ~CFrameRate();

    void Wait() { m_limiter.Wait(); }
    void SetFps(uint32_t fps) { m_limiter.SetFps(fps); }
    CFrameLimiter* GetLimiter() { return &m_limiter; }

private:
    CFrameLimiter m_limiter;
};
