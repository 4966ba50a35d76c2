// The millisecond clock of every fade, wait and effect, and the 1 ms timer period.
#pragma once

#include <cstdint>

#include "platform/Win32.h"

// timeGetTime when the timer device is fine-grained, else GetTickCount. Wraps at 2^32 ms:
// differences are taken in unsigned arithmetic.
uint32_t GetTime();

// Asks for the 1 ms timer period for the program's lifetime.
class CTimerResolution {
public:
    CTimerResolution();
    virtual ~CTimerResolution();
    CTimerResolution(const CTimerResolution&) = delete;
    CTimerResolution& operator=(const CTimerResolution&) = delete;
};

// The timer device's capabilities as read at start (the minimum is then the period in use, 1)
// and whether GetTime reads timeGetTime.
const TIMECAPS& GetTimerCaps();
uint32_t IsHighResolutionTimer();
