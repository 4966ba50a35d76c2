/*
 * Drives the wait task on a virtual clock and checks when it ends and what a click does to it.
 * Start gives the task its time, hooks the starter to its wait link and sets whether a click may
 * end it; Frame then moves the clock and runs the task list. A wait counts as ended only when both
 * signs are there, the task gone from the list and the starter resumed.
 */
#include <gtest/gtest.h>

#include "engine/window/EventReceiver.h"
#include "game/app/GameApp.h"
#include "platform/Headless.h"
#include "screens/effects/WaitTask.h"
#include "tests/game/support/AppFixture.h"

namespace {

// A receiver listed after the wait: it records whether a message got past the wait.
class Probe : public CEventReceiver {
public:
    LRESULT EventProc(HWND, UINT message, WPARAM, LPARAM) override {
        last = message;
        return 0;
    }
    UINT last = 0;
};

class WaitTaskTest : public AppFixture {
protected:
    CWaitTask* Wait() { return app->GetWaitTask(); }
    void Start(uint32_t ms, uint32_t clickSkip) {
        Wait()->Start(ms);
        Wait()->GetWaitLink()->SetWaiter(&starter);
        Wait()->SetClickSkip(clickSkip);
        starter.SetStopped(1);
    }
    void Frame(uint32_t ms) {
        nuv::headless::Advance(ms);
        app->GetTaskList()->Run(0);
    }
    bool Ended() { return !app->GetTaskList()->Contains(Wait()) && starter.IsResume() == 1; }

    CWaitLink starter;
    Probe probe;
};

TEST_F(WaitTaskTest, EndsWhenItsTimeHasComeAndAZeroWaitAtItsFirstUpdate) {
    Start(0, 1);
    Frame(0);
    EXPECT_TRUE(Ended());
    starter.Reset();
    Start(200, 1);
    // One millisecond short of 200 the wait goes on; at exactly 200 it ends.
    Frame(199);
    EXPECT_FALSE(Ended());
    Frame(1);
    EXPECT_TRUE(Ended());
    EXPECT_EQ(Wait()->WasSkipped(), 0u);
    EXPECT_EQ(app->IsEffectRunning(), 0u);
}

TEST_F(WaitTaskTest, AClickEndsItOnlyWhenClickSkippableAndStillReachesLaterReceivers) {
    for (uint32_t skippable : {0u, 1u}) {
        SCOPED_TRACE(skippable);
        starter.Reset();
        Start(5000, skippable);
        app->GetWindow()->GetReceiverList()->Add(&probe, CEventReceiver::kKindGame);
        probe.last = 0;
        EXPECT_EQ(app->GetWindow()->GetReceiverList()->Dispatch(nullptr, WM_LBUTTONUP, 0, 0), 0);
        EXPECT_EQ(probe.last, static_cast<UINT>(WM_LBUTTONUP));
        Frame(10);
        EXPECT_EQ(Ended(), skippable == 1);
        EXPECT_EQ(Wait()->WasSkipped(), skippable);
        probe.SetRemoved(1);
        // The 5000 ms wait that the click could not end is still listed after the first round, so
        // the list is emptied before the next.
        app->GetTaskList()->RemoveAll();
    }
}

}  // namespace
