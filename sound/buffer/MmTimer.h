// A one-shot multimedia-timer holder; every sound buffer is one. Its callbacks are the only code
// that runs on another thread than the user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/MmTimer.h"

class CMmTimer {
public:
    CMmTimer();
    // Cancels the event and waits for a callback that is running.
    virtual ~CMmTimer();
    CMmTimer(const CMmTimer&) = delete;
    CMmTimer& operator=(const CMmTimer&) = delete;

    // Arms `delay` ms; an older armed id is overwritten without being killed. The id, 0 when refused.
    UINT SetOneShot(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user);
    MMRESULT Kill();
    // The armed id (0 once killed); read by the callback before it takes any lock.
    UINT IsActive() const { return m_timerId.load(); }
    UINT GetResolution() const { return m_resolution; }

private:
    std::atomic<UINT> m_timerId{0};
    UINT m_resolution = 0;
};
