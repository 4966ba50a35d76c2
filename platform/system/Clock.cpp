// The clock of timeGetTime and GetTickCount, the timer period and the performance counter.
#include <time.h>

#include "platform/Time.h"
#include "platform/backend/Backend.h"

namespace nuv::core {
// Read by the engine's static objects before any backend is chosen.
UINT g_timerMinPeriod = 1;
}

DWORD timeGetTime() { return nuv::backend::Current().Now(); }

DWORD GetTickCount() { return nuv::backend::Current().Now(); }

UINT timeGetDevCaps(TIMECAPS* caps, UINT size) {
    if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
    caps->wPeriodMin = nuv::core::g_timerMinPeriod;
    caps->wPeriodMax = 1000000;
    return TIMERR_NOERROR;
}

// Sleeps already run at millisecond grain here; the period is only checked.
UINT timeBeginPeriod(UINT period) { return period >= 1 ? TIMERR_NOERROR : TIMERR_NOCANDO; }

UINT timeEndPeriod(UINT period) { return period >= 1 ? TIMERR_NOERROR : TIMERR_NOCANDO; }

void Sleep(DWORD ms) { nuv::backend::Current().SleepFor(ms); }

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    timespec t{};
    if (!count || clock_gettime(CLOCK_MONOTONIC, &t) != 0) return FALSE;
    count->QuadPart = static_cast<LONGLONG>(t.tv_sec) * 1000000000 + t.tv_nsec;
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) return FALSE;
    frequency->QuadPart = 1000000000;
    return TRUE;
}
