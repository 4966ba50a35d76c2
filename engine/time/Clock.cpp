/*
 * Chooses the clock behind GetTime from the timer device's minimum period. Until a
 * CTimerResolution is constructed the flag is 0 and GetTime reads the tick count.
 */
#include "engine/time/Clock.h"

#include "platform/Time.h"

namespace {
TIMECAPS g_timeCaps;
uint32_t g_highResolution;
}  // namespace

uint32_t GetTime() { return g_highResolution ? timeGetTime() : GetTickCount(); }

CTimerResolution::CTimerResolution() {
    timeGetDevCaps(&g_timeCaps, sizeof g_timeCaps);
    // A coarse timer device makes GetTime use the tick count.
    g_highResolution = g_timeCaps.wPeriodMin < 10 ? 1 : 0;
    // The destructor reads this back, since timeEndPeriod must get the value given to
    // timeBeginPeriod.
    g_timeCaps.wPeriodMin = 1;
    timeBeginPeriod(1);
}

CTimerResolution::~CTimerResolution() { timeEndPeriod(g_timeCaps.wPeriodMin); }

const TIMECAPS& GetTimerCaps() { return g_timeCaps; }

uint32_t IsHighResolutionTimer() { return g_highResolution; }
