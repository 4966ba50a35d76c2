#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Headless.h"
#include "platform/MmTimer.h"
#include "platform/Time.h"
#include "tests/support/Headless.h"

namespace {

std::vector<std::pair<DWORD_PTR, DWORD>> g_runs;
std::thread::id g_thread;

void Record(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    g_runs.emplace_back(user, timeGetTime());
    g_thread = std::this_thread::get_id();
}

void Rearm(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    g_runs.emplace_back(user, timeGetTime());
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
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOCANDO);
    Sleep(100);
    EXPECT_TRUE(g_runs.empty());
    EXPECT_EQ(timeSetEvent(50, 1, Record, 1, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(50, 1, nullptr, 1, TIME_ONESHOT), 0u);
}

TEST_F(MmTimerTest, ARearmedChainRunsWithinOneLongSleep) {
    timeSetEvent(100, 1, Rearm, 4, TIME_ONESHOT);
    Sleep(1000);
    EXPECT_EQ(g_runs.size(), 4u);
}

std::atomic<bool> g_inside{false};
std::atomic<bool> g_release{false};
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
    std::thread releaser([] {
        timespec ts{0, 50000000};
        nanosleep(&ts, nullptr);
        g_release = true;
    });
    nuv::mm::KillTimerAndWait(id);
    EXPECT_FALSE(g_inside);
    releaser.join();
    nuv::mm::SetRealTimeTimers(0);
}

}  // namespace
