// One timer thread runs every multimedia-timer callback, in order of due time.
#include <pthread.h>
#include <time.h>

#include <cstdint>
#include <map>
#include <thread>
#include <utility>

#include "platform/MmTimer.h"
#include "platform/Time.h"
#include "platform/backend/Backend.h"

namespace {

// A one-shot event; its due time is in the map key, not here.
struct Event {
    UINT id;
    LPTIMECALLBACK callback;
    DWORD_PTR user;
};

// Whole milliseconds, rounded down: 12 s and 345678901 ns give 12345.
uint64_t MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

class TimerThread {
public:
    TimerThread() {
        pthread_mutex_init(&m_mutex, nullptr);
        pthread_condattr_t attr;
        pthread_condattr_init(&attr);
        // Loop waits until an absolute time taken from MonotonicMs, so the conditions must count
        // on the same clock; by default they follow the wall clock, which can be set.
        pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
        pthread_cond_init(&m_wake, &attr);
        pthread_cond_init(&m_done, &attr);
        pthread_condattr_destroy(&attr);
        // Started last, since Loop uses the mutex and the conditions at once.
        m_thread = std::thread([this] { Loop(); });
    }

    ~TimerThread() {
        pthread_mutex_lock(&m_mutex);
        m_quit = true;
        pthread_cond_broadcast(&m_wake);
        pthread_mutex_unlock(&m_mutex);
        // Joined with the mutex released, because Loop needs it to see m_quit and leave. A
        // callback still running is waited for; the mutex and conditions must outlive it.
        m_thread.join();
        pthread_cond_destroy(&m_done);
        pthread_cond_destroy(&m_wake);
        pthread_mutex_destroy(&m_mutex);
    }

    bool ClockDecided() {
        pthread_mutex_lock(&m_mutex);
        bool decided = m_clock != Clock::Undecided;
        pthread_mutex_unlock(&m_mutex);
        return decided;
    }

    void UseRealClock(bool real) {
        pthread_mutex_lock(&m_mutex);
        m_clock = real ? Clock::Real : Clock::Virtual;
        // Due times of the old clock mean nothing on the new one, so pending events are dropped,
        // not converted.
        m_events.clear();
        m_virtualSynced = false;
        m_dispatchDone = m_dispatchRequested;  // a Sleep waiting on the old clock is let go
        pthread_cond_broadcast(&m_done);
        pthread_cond_broadcast(&m_wake);
        pthread_mutex_unlock(&m_mutex);
    }

    UINT Arm(UINT delay, LPTIMECALLBACK callback, DWORD_PTR user) {
        // Virtual due times follow the headless clock; real ones the monotonic clock.
        pthread_mutex_lock(&m_mutex);
        bool virtualTime = !RealClock();
        // A callback that re-arms counts from its own due time, so a long Sleep runs a whole chain.
        uint64_t base = virtualTime ? (m_running && OnTimerThread() ? m_runningDue : VirtualNow()) : MonotonicMs();
        // With a divisor of 10, a delay of 1000 is due after 100 ms. In virtual time, a callback
        // due at 100 that re-arms with 10 while the clock stands at 150 gets 110, which still runs
        // in the same dispatch.
        uint64_t due = base + (m_divisor ? delay / m_divisor : delay);
        UINT id = ++m_lastId;
        // 0 is what timeSetEvent returns on failure, so the counter skips it when it wraps.
        if (id == 0) id = ++m_lastId;
        m_events.emplace(std::make_pair(due, id), Event{id, callback, user});
        pthread_cond_broadcast(&m_wake);
        pthread_mutex_unlock(&m_mutex);
        return id;
    }

    // False also for an event whose callback has begun, as RunLocked takes it out of the map
    // first. Does not wait for that callback.
    bool Kill(UINT id) {
        pthread_mutex_lock(&m_mutex);
        bool found = Erase(id);
        pthread_mutex_unlock(&m_mutex);
        return found;
    }

    void KillAndWait(UINT id) {
        pthread_mutex_lock(&m_mutex);
        if (id) Erase(id);
        // Waits for whichever callback is running, not just that of `id`. With 5 started and 4
        // finished it waits for the fifth, even if a sixth begins meanwhile. On the timer thread
        // it would wait for itself. The caller must hold no lock that the callback needs.
        if (!OnTimerThread() && m_running) {
            uint64_t started = m_started;
            while (m_finished < started) pthread_cond_wait(&m_done, &m_mutex);
        }
        pthread_mutex_unlock(&m_mutex);
    }

    void RunDue(DWORD now) {
        // Inside a callback this would wait for a dispatch that cannot go on until the callback
        // returns.
        if (OnTimerThread()) return;
        pthread_mutex_lock(&m_mutex);
        if (!RealClock()) {
            // Times are kept as a 64-bit count of the u32 clock so that they order across its wrap.
            if (!m_virtualSynced) {
                m_virtualNow = now;
                m_virtualSynced = true;
            }
            // Adds the u32 distance: from 0xFFFFFFF0, a `now` of 0x10 adds 0x20 and gives
            // 0x100000010. A step back would count as a wrap too, so the clock must not run
            // backwards.
            m_virtualNow += static_cast<DWORD>(now - static_cast<DWORD>(m_virtualNow));
            // Loop answers the request once no event due by m_virtualNow is left, those armed by
            // callbacks on the way included.
            uint64_t request = ++m_dispatchRequested;
            pthread_cond_broadcast(&m_wake);
            while (m_dispatchDone < request) pthread_cond_wait(&m_done, &m_mutex);
        }
        pthread_mutex_unlock(&m_mutex);
    }

    // The clock mode stays: it belongs to the backend, chosen once.
    void Reset() {
        pthread_mutex_lock(&m_mutex);
        m_events.clear();
        m_divisor = 0;
        m_virtualNow = 0;
        m_virtualSynced = false;
        if (!OnTimerThread() && m_running) {
            uint64_t started = m_started;
            while (m_finished < started) pthread_cond_wait(&m_done, &m_mutex);
        }
        pthread_mutex_unlock(&m_mutex);
    }

    void SetDivisor(UINT divisor) {
        pthread_mutex_lock(&m_mutex);
        m_divisor = divisor;
        m_events.clear();
        m_virtualSynced = false;
        pthread_cond_broadcast(&m_wake);
        pthread_mutex_unlock(&m_mutex);
    }

    size_t Pending() {
        pthread_mutex_lock(&m_mutex);
        size_t n = m_events.size();
        pthread_mutex_unlock(&m_mutex);
        return n;
    }

private:
    using Key = std::pair<uint64_t, UINT>;  // due time, then arming order
    // Undecided runs as Virtual; the difference shows in ClockDecided, which makes timeSetEvent
    // ask for the backend first.
    enum class Clock { Undecided, Virtual, Real };

    bool OnTimerThread() const { return std::this_thread::get_id() == m_thread.get_id(); }
    // Called with the mutex held. A divisor puts a headless test on the real clock too.
    bool RealClock() const { return m_clock == Clock::Real || m_divisor != 0; }

    // Called with the mutex held.
    uint64_t VirtualNow() {
        // Runs with the non-recursive mutex held, so the backend's Now must not call back into
        // this class.
        DWORD clock = timeGetTime();
        if (!m_virtualSynced) {
            m_virtualNow = clock;
            m_virtualSynced = true;
        }
        m_virtualNow += static_cast<DWORD>(clock - static_cast<DWORD>(m_virtualNow));
        return m_virtualNow;
    }

    // Called with the mutex held. Searches entry by entry, since the map is ordered by due time
    // and not by id.
    bool Erase(UINT id) {
        for (auto it = m_events.begin(); it != m_events.end(); ++it) {
            if (it->second.id == id) {
                m_events.erase(it);
                return true;
            }
        }
        return false;
    }

    // Entered and left with the mutex held, but released around the callback so that it can arm
    // and kill timers. The event is copied and erased first because the map may change meanwhile;
    // the caller must read it afresh afterwards.
    void RunLocked(std::map<Key, Event>::iterator it) {
        Event e = it->second;
        m_runningDue = it->first.first;
        m_events.erase(it);
        m_running = true;
        ++m_started;
        pthread_mutex_unlock(&m_mutex);
        e.callback(e.id, 0, e.user, 0, 0);
        pthread_mutex_lock(&m_mutex);
        m_running = false;
        ++m_finished;
        pthread_cond_broadcast(&m_done);
    }

    void Loop() {
        pthread_mutex_lock(&m_mutex);
        while (!m_quit) {
            if (RealClock()) {
                uint64_t now = MonotonicMs();
                if (!m_events.empty() && m_events.begin()->first.first <= now) {
                    RunLocked(m_events.begin());
                    continue;
                }
                if (m_events.empty()) {
                    pthread_cond_wait(&m_wake, &m_mutex);
                } else {
                    uint64_t due = m_events.begin()->first.first;
                    // An absolute time: 12345 becomes 12 s and 345000000 ns. Arming an earlier
                    // event signals m_wake, and the next pass works out the new deadline.
                    timespec ts{static_cast<time_t>(due / 1000), static_cast<long>(due % 1000) * 1000000L};
                    pthread_cond_timedwait(&m_wake, &m_mutex, &ts);
                }
                continue;
            }
            if (m_dispatchDone < m_dispatchRequested) {
                if (!m_events.empty() && m_events.begin()->first.first <= m_virtualNow) {
                    RunLocked(m_events.begin());
                    continue;
                }
                // Nothing due is left, so this answers all requests so far, also those made while
                // callbacks ran.
                m_dispatchDone = m_dispatchRequested;
                pthread_cond_broadcast(&m_done);
                continue;
            }
            pthread_cond_wait(&m_wake, &m_mutex);
        }
        pthread_mutex_unlock(&m_mutex);
    }

    pthread_mutex_t m_mutex;
    pthread_cond_t m_wake;
    pthread_cond_t m_done;
    std::map<Key, Event> m_events;
    UINT m_lastId = 0;
    UINT m_divisor = 0;
    Clock m_clock = Clock::Undecided;
    bool m_quit = false;
    bool m_running = false;
    // The base Arm counts from when a callback re-arms in virtual time.
    uint64_t m_runningDue = 0;
    // Started and finished differ by one while a callback runs; waiters compare them to tell that
    // callback from later ones.
    uint64_t m_started = 0;
    uint64_t m_finished = 0;
    uint64_t m_virtualNow = 0;
    bool m_virtualSynced = false;
    uint64_t m_dispatchRequested = 0;
    uint64_t m_dispatchDone = 0;
    std::thread m_thread;
};

TimerThread& Timers() {
    static TimerThread timers;
    return timers;
}

}  // namespace

UINT timeSetEvent(UINT delay, UINT, LPTIMECALLBACK callback, DWORD_PTR user, UINT flags) {
    // A periodic request is refused with 0; a callback that wants to repeat arms a new event
    // itself.
    if (!callback || (flags & TIME_PERIODIC)) return 0;
    // Choosing the backend decides the clock. Before the first event nothing runs on the timer
    // thread, so this is never asked from there.
    if (!Timers().ClockDecided()) nuv::backend::Current();
    return Timers().Arm(delay, callback, user);
}

MMRESULT timeKillEvent(UINT id) { return Timers().Kill(id) ? TIMERR_NOERROR : TIMERR_NOCANDO; }

namespace nuv::mm {

void KillTimerAndWait(UINT id) { Timers().KillAndWait(id); }

void RunDueTimers(DWORD now) { Timers().RunDue(now); }

void ResetTimers() { Timers().Reset(); }

void UseRealClock(bool real) { Timers().UseRealClock(real); }

void SetRealTimeTimers(UINT divisor) { Timers().SetDivisor(divisor); }

size_t PendingTimers() { return Timers().Pending(); }

}  // namespace nuv::mm
