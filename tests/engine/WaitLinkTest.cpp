/*
 * Tests the handshake by which one task waits for another. The waiter stores its link in the child
 * and marks itself stopped; the child's Signal sets the resume mark on that link and forgets it;
 * the waiter finds the mark on its next step and clears both flags. Two task classes act this out
 * over whole frames, and the other tests call the links directly.
 */
#include <gtest/gtest.h>

#include "engine/task/TaskList.h"
#include "engine/task/WaitLink.h"

namespace {

// A child that finishes after `frames` phase-0 runs and signals its waiter.
class Child : public CTask {
public:
    Child() { SetHandler(0, &Child::Frame); }
    void Start(CTaskList& list, CWaitLink* waiter, int length) {
        frames = length;
        // A finished child leaves itself stopped, and Frame would return at once if that stayed
        // set.
        link.SetStopped(0);
        link.SetWaiter(waiter);
        list.Add(this, 0x80000000);
    }
    CWaitLink link;
    int frames = 0;

private:
    uint32_t Frame() {
        if (link.IsStopped()) return 0;
        // With a length of 3 the counter goes 2, 1, 0 and the third run falls through to the
        // signal.
        if (--frames > 0) return 0;
        link.Signal();
        SetKill(1);
        link.SetStopped(1);
        return 0;
    }
};

// A waiter that starts the child in phase 1 and notices the signal in phase 1.
class Waiter : public CTask {
public:
    Waiter(CTaskList& list, Child& child) : m_list(list), m_child(child) { SetHandler(1, &Waiter::Step); }
    CWaitLink link;
    int resumedAtFrame = -1;
    int frame = 0;

private:
    uint32_t Step() {
        ++frame;
        // The resume mark is looked at before the stop flag, since a stopped waiter returns just
        // below and would never see it.
        if (link.IsResume()) {
            link.SetStopped(0);
            link.SetResume(0);
            resumedAtFrame = frame;
        }
        if (link.IsStopped()) return 0;
        if (!m_started) {
            m_started = true;
            m_child.Start(m_list, &link, 3);
            link.SetStopped(1);
        }
        return 0;
    }
    CTaskList& m_list;
    Child& m_child;
    bool m_started = false;
};

TEST(WaitLink, TheWaiterResumesInThePhaseOneOfTheFrameTheChildFinished) {
    CTaskList list;
    Child child;
    Waiter waiter(list, child);
    list.Add(&waiter, 0x80000000);
    for (int i = 0; i < 6; ++i) {
        // Running phase 0 before phase 1 lets the waiter see the signal in the same frame.
        list.Run(0);
        list.Run(1);
    }
    // Started in frame 1; the child runs phase 0 of frames 2, 3, 4 and finishes in frame 4.
    EXPECT_EQ(waiter.resumedAtFrame, 4);
    EXPECT_FALSE(list.Contains(&child));
    EXPECT_EQ(child.link.IsStopped(), 1);
    EXPECT_EQ(child.link.GetWaiter(), nullptr);
}

TEST(WaitLink, SignalWithoutAWaiterAndASecondSignalChangeNothing) {
    CWaitLink waiter, child;
    EXPECT_EQ(child.Signal(), nullptr);
    child.SetWaiter(&waiter);
    EXPECT_EQ(child.Signal(), &waiter);
    EXPECT_EQ(waiter.IsResume(), 1);
    // Cleared by hand so that a second signal would show.
    waiter.SetResume(0);
    EXPECT_EQ(child.Signal(), nullptr);
    EXPECT_EQ(waiter.IsResume(), 0);
}

TEST(WaitLink, WakeUsesUpAResumeMarkAndSaysWhetherTheOwnerGoesOn) {
    CWaitLink waiter, child;
    EXPECT_TRUE(waiter.Wake()) << "never stopped";
    waiter.WaitOn(&child);
    EXPECT_EQ(child.GetWaiter(), &waiter);
    EXPECT_FALSE(waiter.Wake());
    EXPECT_FALSE(waiter.Wake()) << "still waiting: nothing changes";
    EXPECT_EQ(waiter.IsStopped(), 1);
    child.Signal();
    EXPECT_TRUE(waiter.Wake());
    EXPECT_EQ(waiter.IsStopped(), 0);
    EXPECT_EQ(waiter.IsResume(), 0);
    waiter.SetResume(1);
    EXPECT_TRUE(waiter.Wake()) << "a mark without a stop is used up too";
    EXPECT_EQ(waiter.IsResume(), 0);
}

}  // namespace
