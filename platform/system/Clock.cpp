// The clock of timeGetTime and GetTickCount, and the timer period.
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
