// The multimedia timer: one-shot events run on one timer thread, one callback at a time.
#pragma once

#include <cstddef>

#include "platform/MmSystem.h"

using LPTIMECALLBACK = void (*)(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR reserved1,
                                DWORD_PTR reserved2);

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;

// Arms a one-shot event: `callback` runs once on the timer thread `delay` ms from now, with this
// event's id and `user`. Returns the id (never 0), or 0 for a periodic request or a null callback.
// Callbacks never run concurrently with each other; a callback may arm further events. On the real
// clock the timer thread runs the event at its due time by itself. Headless: the event is due at
// the virtual time now + delay and runs when a Sleep moves the clock past it.
UINT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags);
// Cancels a pending event; never blocks, callable from any thread and from inside a callback. A
// callback already running goes on to its end. TIMERR_NOCANDO for an id not pending.
MMRESULT timeKillEvent(UINT id);

namespace nuv::mm {

// Teardown: cancels `id` (0: nothing to cancel) and, unless called on the timer thread, waits
// until the callback running at the time of the call, whatever its event, has returned. After it,
// no callback that started before the call is still running. Never call it while holding a lock
// a callback takes.
void KillTimerAndWait(UINT id);

// The headless clock moved to `now`: runs every event due by then (including events armed by
// those callbacks), on the timer thread, in order of due time, and returns when they are done.
// Does nothing in a real-time run or on the timer thread itself.
void RunDueTimers(DWORD now);

// The clock events run on, set when the backend is chosen: the real monotonic clock, on which the
// timer thread fires each event at its due time by itself (GTK), or the headless virtual clock,
// whose Sleep runs the events it passes. Drops every pending event.
void UseRealClock(bool real);

// Headless reset: drops every pending event (after the running callback) and the divisor below;
// the clock stays.
void ResetTimers();

// Tests of the threading: events run on the real monotonic clock even in headless, each delay
// divided by `divisor` (0 returns to the clock chosen with the backend).
void SetRealTimeTimers(UINT divisor);
// Events armed and not yet run or killed.
size_t PendingTimers();

}  // namespace nuv::mm
