/*
 * Paces frames by sleeping out the rest of each period. The base advances by the period, not to
 * the moment of waking, so oversleeping does not add up.
 */
#include "engine/display/FrameLimiter.h"

#include "engine/time/Clock.h"
#include "platform/Time.h"

CFrameLimiter::CFrameLimiter() { SetFps(60); }

void CFrameLimiter::SetFps(uint32_t fps) {
    m_base = GetTime();
    m_fps = fps;
    if (fps != 0) {
        m_accumulator = 0;
        m_period = 65536000u / fps;
    }
}

void CFrameLimiter::Wait() {
    const uint32_t now = GetTime();
    if (m_fps == 0) return;
    // Carries the fraction over: at 30 fps the period is 2184533, giving 33 ms with 21845 left.
    m_accumulator = (m_accumulator & 0xFFFF) + m_period;
    const uint32_t ms = m_accumulator >> 16;
    const uint32_t elapsed = now - m_base;
    if (elapsed < ms) {
        Sleep(ms - elapsed);
        m_base += ms;
        return;
    }
    uint32_t lag = elapsed - ms;
    if (lag >= kForgottenLag) lag = 0;
    m_base = now - lag;
}
