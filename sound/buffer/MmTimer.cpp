/*
 * Arms one-shot multimedia timer events, holding the system timer at its finest period for the
 * object's lifetime and keeping the last armed id in an atomic that callbacks can read without a
 * lock.
 */
#include "sound/buffer/MmTimer.h"

#include "platform/Time.h"

CMmTimer::CMmTimer() {
    TIMECAPS caps{};
    timeGetDevCaps(&caps, sizeof caps);
    m_resolution = caps.wPeriodMin;
    timeBeginPeriod(m_resolution);
}

CMmTimer::~CMmTimer() {
    nuv::mm::KillTimerAndWait(m_timerId.exchange(0));
    timeEndPeriod(m_resolution);
}

UINT CMmTimer::SetOneShot(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user) {
    UINT id = timeSetEvent(delay, m_resolution, callback, user, TIME_ONESHOT);
    m_timerId.store(id);
    return id;
}

MMRESULT CMmTimer::Kill() {
    MMRESULT result = timeKillEvent(m_timerId.load());
    m_timerId.store(0);
    return result;
}
