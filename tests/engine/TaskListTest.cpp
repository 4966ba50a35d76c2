/*
 * Exercises CTaskList with probes that trace each phase they run. Run walks the linked tasks in
 * priority order for one phase and then reaps the killed ones: an ordinary task is only unlinked,
 * while an auto-delete task is queued and deleted at a later EndFrame. Handlers may add or kill
 * tasks in the middle of a walk, so several tests act from onPhase0 and compare the trace
 * afterwards.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/task/TaskList.h"

namespace {

std::vector<std::string> g_trace;

// A task that records each phase it runs and can act from inside its handler.
class Probe : public CTask {
public:
    explicit Probe(std::string label, int* deaths = nullptr) : m_label(std::move(label)), m_deaths(deaths) {
        SetHandler(0, &Probe::Phase0);
        SetHandler(1, &Probe::Phase1);
    }
    // Counting in the destructor shows when the list deletes a task it owns.
    ~Probe() override {
        if (m_deaths) ++*m_deaths;
    }
    std::function<void()> onPhase0;

private:
    uint32_t Phase0() {
        g_trace.push_back(m_label + "0");
        if (onPhase0) onPhase0();
        return 0;
    }
    uint32_t Phase1() {
        g_trace.push_back(m_label + "1");
        return 0;
    }
    std::string m_label;
    int* m_deaths;
};

class TaskListTest : public testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    void Frame() {
        list.BeginFrame();
        list.Run(0);
        list.Run(1);
        list.EndFrame();
    }
    CTaskList list;
};

TEST_F(TaskListTest, LowerPrioritiesFirstAndTheNewestFirstAmongEquals) {
    Probe a("a"), b("b"), c("c"), d("d");
    EXPECT_EQ(list.Add(&a, 0x80000000), 0u);
    EXPECT_EQ(list.Add(&b, 0x80000000), 0u);
    EXPECT_EQ(list.Add(&c, 0x70000000), 0u);
    // The largest priority a task may have; 0xFFFFFFFF and 0 belong to the sentinels.
    EXPECT_EQ(list.Add(&d, 0xFFFFFFFE), 0u);
    list.Run(0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c0", "b0", "a0", "d0"}));
}

TEST_F(TaskListTest, AddRefusesTheSentinelPrioritiesAndTasksAlreadyLinked) {
    Probe a("a");
    EXPECT_EQ(list.Add(&a, 0xFFFFFFFF), 1u);
    EXPECT_EQ(list.Add(&a, 0), 1u);
    EXPECT_FALSE(list.Contains(&a));
    EXPECT_EQ(list.Add(&a, 5), 0u);
    EXPECT_EQ(list.Add(&a, 6), 2u);
    EXPECT_EQ(a.GetPriority(), 5u);
}

TEST_F(TaskListTest, AKilledTaskSkipsPhaseOneAndIsLinkedUntilTheReap) {
    Probe a("a");
    list.Add(&a, 0x80000000);
    uint32_t containsDuringRun = 0;
    a.onPhase0 = [&] {
        // The mark leaves the task linked, so the walk in progress can still step on from it; the
        // reap at the end of Run(0) unlinks it before phase 1 starts.
        a.SetKill(1);
        containsDuringRun = list.Contains(&a);
    };
    Frame();
    EXPECT_EQ(containsDuringRun, 1u);
    EXPECT_EQ(g_trace, std::vector<std::string>{"a0"});
    EXPECT_FALSE(list.Contains(&a));
    EXPECT_EQ(a.GetKill(), 0u);
}

TEST_F(TaskListTest, TasksAddedDuringARunStartWhereTheyAreLinked) {
    Probe runner("r"), later("l"), earlier("e");
    list.Add(&runner, 0x80000000);
    runner.onPhase0 = [&] {
        // later is linked ahead of the walk and still gets phase 0. earlier is linked behind it
        // and first runs in phase 1, where it leads.
        if (!list.Contains(&later)) list.Add(&later, 0x90000000);
        if (!list.Contains(&earlier)) list.Add(&earlier, 0x70000000);
    };
    list.Run(0);
    list.Run(1);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"r0", "l0", "e1", "r1", "l1"}));
}

TEST_F(TaskListTest, RestartWithinTheRunThatKilledItDoesNotTakeEffect) {
    Probe a("a");
    list.Add(&a, 0x80000000);
    uint32_t result = 99;
    a.onPhase0 = [&] {
        a.SetKill(1);
        // The task is still linked, so Add answers 2 and leaves the kill mark in force.
        result = list.Add(&a, 0x80000000);
    };
    list.Run(0);
    EXPECT_EQ(result, 2u);
    EXPECT_FALSE(list.Contains(&a));
}

TEST_F(TaskListTest, AutoDeleteWaitsForAnEndOfFrameWhoseLastRunQueuedNothing) {
    int deaths = 0;
    auto* particle = new Probe("p", &deaths);
    ASSERT_EQ(list.AddAutoDelete(particle, 0x80000000, 1), 0u);
    Probe killer("k");
    list.Add(&killer, 0x90000000);
    // Killed during phase 1: that run queued it, so this frame's end keeps it.
    list.BeginFrame();
    list.Run(0);
    particle->SetKill(1);
    list.Run(1);
    list.EndFrame();
    EXPECT_EQ(deaths, 0);
    // The last run of this frame queues nothing, so its end deletes the particle. The third frame
    // shows it is not deleted twice.
    Frame();
    EXPECT_EQ(deaths, 1);
    Frame();
    EXPECT_EQ(deaths, 1);
}

TEST_F(TaskListTest, SleepSilencesButKeepsTheTaskAndReapClearsIt) {
    Probe a("a");
    list.Add(&a, 10);
    list.SetSleepRange(10, 10, 1);
    list.Run(0);
    EXPECT_TRUE(g_trace.empty());
    EXPECT_TRUE(list.Contains(&a));
    a.SetKill(1);
    list.Reap();
    EXPECT_EQ(a.GetSleep(), 0u);
}

TEST_F(TaskListTest, RemoveAllUnlinksEverythingAndDeletesAutoDeleteTasksAtOnce) {
    int deaths = 0;
    Probe kept("k");
    list.Add(&kept, 10);
    // The list owns this probe, whereas kept lives on the stack and must only be unlinked.
    list.AddAutoDelete(new Probe("p", &deaths), 20, 1);
    list.RemoveAll();
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(list.Contains(&kept));
    list.Run(0);
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(TaskListTest, UnlinkOfSentinelsAndOfUnlinkedTasks) {
    Probe a("a");
    EXPECT_EQ(list.Unlink(&a), 2u);
    list.Add(&a, 10);
    EXPECT_EQ(list.Unlink(&a), 0u);
    EXPECT_EQ(list.Unlink(&a), 2u);  // a second unlink joins nothing
    list.Run(0);
    EXPECT_TRUE(g_trace.empty());
}

TEST_F(TaskListTest, DestroyingTheListDeletesQueuedTasks) {
    int deaths = 0;
    {
        // The inner scope ends the list before the count is read. No EndFrame has run, so the
        // destructor has to delete the queued probe.
        CTaskList local;
        auto* p = new Probe("p", &deaths);
        local.AddAutoDelete(p, 10, 1);
        p->SetKill(1);
        local.Run(0);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
