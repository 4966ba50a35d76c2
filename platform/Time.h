// The millisecond clock and sleeping.
#pragma once

#include "platform/Win32.h"

// Milliseconds as u32, wrapping like Windows: the monotonic clock, or the virtual clock of the
// headless backend (start 1,000,000 unless set). Both calls read the same clock.
DWORD timeGetTime();
DWORD GetTickCount();
// Reports a minimum period of 1 ms (the headless backend can report another, for tests).
UINT timeGetDevCaps(TIMECAPS* caps, UINT size);
UINT timeBeginPeriod(UINT period);
UINT timeEndPeriod(UINT period);
// Real sleep, or the virtual clock moved on by `ms` in headless.
void Sleep(DWORD ms);
// The real monotonic counter in nanoseconds, in headless too: for measuring how long work
// takes, never for the game's timing.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// The local wall-clock date and time (the real one in both backends; NUV_LOCAL_TIME="Y-M-D h:m"
// fixes it, for tests).
struct SYSTEMTIME {
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
void GetLocalTime(SYSTEMTIME* time);
