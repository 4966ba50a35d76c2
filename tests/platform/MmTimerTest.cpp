/*
 * Checks one-shot multimedia timers under two kinds of time. In most tests the test thread
 * advances headless time with Sleep, and the callbacks that fall due are recorded in g_runs. The
 * other tests let the timer thread fire by itself and wait with system calls, sharing atomics or a
 * locked list with the callbacks. Those tests switch the timer mode at the start and put it back
 * at the end.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Headless.h"
#include "platform/MmTimer.h"
#include "platform/Time.h"
#include "tests/support/Headless.h"

namespace {

// Filled by callbacks on the timer thread and read by the tests after Sleep has returned, with no
// lock. The real clock test uses g_stamps and its mutex instead, because there callbacks run while
// the test is looking.
std::vector<std::pair<DWORD_PTR, DWORD>> g_runs;
std::thread::id g_thread;

void Record(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    g_runs.emplace_back(user, timeGetTime());
    g_thread = std::this_thread::get_id();
}

void Rearm(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    g_runs.emplace_back(user, timeGetTime());
    // The user value counts down and the event at 1 sets no successor, so a start at 4 gives four
    // runs.
    if (user > 1) timeSetEvent(100, 1, Rearm, user - 1, TIME_ONESHOT);
}

class MmTimerTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_runs.clear();
    }
};

TEST_F(MmTimerTest, SleepRunsDueEventsInOrderOnTheTimerThread) {
    UINT late = timeSetEvent(300, 1, Record, 3, TIME_ONESHOT);
    UINT early = timeSetEvent(100, 1, Record, 1, TIME_ONESHOT);
    timeSetEvent(100, 1, Record, 2, TIME_ONESHOT);
    EXPECT_NE(late, 0u);
    EXPECT_NE(early, late);
    // One millisecond short of 100 nothing may run; the next one brings both events due at 100, in
    // the order they were set. The event at 300 falls within the last Sleep, which ends at 600.
    Sleep(99);
    EXPECT_TRUE(g_runs.empty());
    Sleep(1);
    ASSERT_EQ(g_runs.size(), 2u);
    EXPECT_EQ(g_runs[0].first, 1u);
    EXPECT_EQ(g_runs[1].first, 2u);
    EXPECT_NE(g_thread, std::this_thread::get_id());
    Sleep(500);
    ASSERT_EQ(g_runs.size(), 3u);
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
}

TEST_F(MmTimerTest, KilledEventsNeverRun) {
    UINT id = timeSetEvent(50, 1, Record, 1, TIME_ONESHOT);
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    // The event is already gone, so a second kill reports that there is nothing to cancel.
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
    Sleep(100);
    EXPECT_TRUE(g_runs.empty());
    // Periodic events and a null callback are refused with the id 0.
    EXPECT_EQ(timeSetEvent(50, 1, Record, 1, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(50, 1, nullptr, 1, TIME_ONESHOT), 0u);
}

TEST_F(MmTimerTest, ARearmedChainRunsWithinOneLongSleep) {
    timeSetEvent(100, 1, Rearm, 4, TIME_ONESHOT);
    // Each link is set from within the callback before it, at 100, 200, 300 and 400 ms, and all of
    // them must run before this single Sleep returns.
    Sleep(1000);
    EXPECT_EQ(g_runs.size(), 4u);
}

std::atomic<bool> g_inside{false};
std::atomic<bool> g_release{false};
// Stays inside the callback until g_release is set, so that the test can act on an event known to
// be running. g_inside reports entry and exit.
void Hold(UINT, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    g_inside = true;
    while (!g_release) {
        timespec ts{0, 1000000};
        nanosleep(&ts, nullptr);
    }
    g_inside = false;
}

TEST_F(MmTimerTest, KillNeverBlocksAndTeardownWaits) {
    nuv::mm::SetRealTimeTimers(1);
    g_inside = false;
    g_release = false;
    UINT id = timeSetEvent(1, 1, Hold, 0, TIME_ONESHOT);
    while (!g_inside) std::this_thread::yield();
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);  // already running: returns at once
    // The releaser has to start before KillTimerAndWait: that call blocks this thread until Hold
    // returns, and Hold returns only once g_release is set, here after 50 ms.
    std::thread releaser([] {
        timespec ts{0, 50000000};
        nanosleep(&ts, nullptr);
        g_release = true;
    });
    nuv::mm::KillTimerAndWait(id);
    // False here shows that the callback had finished by the time the wait returned.
    EXPECT_FALSE(g_inside);
    releaser.join();
    nuv::mm::SetRealTimeTimers(0);
}

// The real clock, as under GTK: no Sleep and no divisor, the timer thread fires by itself.
uint64_t MonotonicMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

std::mutex g_stampLock;
std::vector<std::pair<DWORD_PTR, uint64_t>> g_stamps;

void Stamp(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    std::lock_guard<std::mutex> hold(g_stampLock);
    g_stamps.emplace_back(user, MonotonicMs());
}

void StampAndRearm(UINT id, UINT message, DWORD_PTR user, DWORD_PTR a, DWORD_PTR b) {
    Stamp(id, message, user, a, b);
    // Started with 10, the chain sets its last event with 13, so it leaves four stamps.
    if (user < 13) timeSetEvent(50, 1, StampAndRearm, user + 1, TIME_ONESHOT);
}

TEST_F(MmTimerTest, OnTheRealClockEachEventFiresByItselfNearItsDueTime) {
    nuv::mm::UseRealClock(true);
    g_stamps.clear();
    const uint64_t start = MonotonicMs();
    timeSetEvent(200, 1, Stamp, 3, TIME_ONESHOT);
    timeSetEvent(50, 1, Stamp, 1, TIME_ONESHOT);
    UINT killed = timeSetEvent(60, 1, Stamp, 9, TIME_ONESHOT);
    timeSetEvent(100, 1, Stamp, 2, TIME_ONESHOT);
    timeSetEvent(25, 1, StampAndRearm, 10, TIME_ONESHOT);  // 10 at 25 ms, then 11, 12, 13 every 50 ms
    EXPECT_EQ(timeKillEvent(killed), TIMERR_NOERROR);
    // This thread only waits; a platform Sleep would be a headless one.
    for (;;) {
        {
            std::lock_guard<std::mutex> hold(g_stampLock);
            // Seven stamps are expected: three single events and four from the chain. The limit of
            // 3000 ms turns a lost event into a failed count below instead of an endless wait.
            if (g_stamps.size() >= 7 || MonotonicMs() - start > 3000) break;
        }
        timespec ts{0, 5000000};
        nanosleep(&ts, nullptr);
    }
    // The events were set out of order; this is their order by due time, with the chain at 25, 75,
    // 125 and 175 falling between the single events. User 9 was killed and must not appear.
    const struct {
        DWORD_PTR user;
        uint64_t due;
    } expected[] = {{10, 25}, {1, 50}, {11, 75}, {2, 100}, {12, 125}, {13, 175}, {3, 200}};
    std::lock_guard<std::mutex> hold(g_stampLock);
    ASSERT_EQ(g_stamps.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_stamps[i].first, expected[i].user);
        // The start was taken before the first event was set, and both times are rounded down to
        // whole milliseconds, so an event that fires on time cannot read as less than its due
        // time.
        uint64_t at = g_stamps[i].second - start;
        EXPECT_GE(at, expected[i].due) << "never early";
        EXPECT_LT(at, expected[i].due + 25) << "late only by the machine's load";
    }
    EXPECT_EQ(nuv::mm::PendingTimers(), 0u);
    nuv::mm::UseRealClock(false);
}

}  // namespace
