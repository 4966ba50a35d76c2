// The confirmation's drawn panel, which the game never starts, driven by hand.
#include <gtest/gtest.h>

#include "engine/task/Task.h"
#include "engine/window/EventReceiver.h"
#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "platform/Headless.h"
#include "screens/dialogs/ConfirmDialog.h"
#include "screens/effects/CrossEffect.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"

namespace {

using scenetest::Pixel;

// A receiver that consumes nothing; the test only watches its disabled flag.
class Probe : public CEventReceiver {
public:
    LRESULT EventProc(HWND, UINT, WPARAM, LPARAM) override { return 0; }
};

class ConfirmPanelTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        Back()->FillRect(0, 0, 800, 600, 10, 20, 30);
    }
    CConfirmDialog* Panel() { return app->GetConfirmDialog(); }
    // Opens the panel, makes the starter wait on it and runs one frame, which brings it to state
    // 2, where the tests send their mouse messages. The waiter must be set before the panel ends,
    // or nothing would signal the starter.
    void Begin(int32_t fadeOut) {
        Panel()->BeginPanel(fadeOut);
        Panel()->GetWaitLink()->SetWaiter(&starter);
        Frame();
        ASSERT_EQ(Panel()->GetState(), 2);
    }
    void Frame() {
        nuv::headless::Advance(33);
        app->GetTaskList()->Run(0);
    }
    LRESULT Send(UINT message, int x, int y) {
        // The mouse object learns the position before the receivers get the message, so both agree
        // on where the pointer is.
        g_mouse.EventProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        return app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, 0, MAKELPARAM(x, y));
    }

    CWaitLink starter;
    CTask sleeper;
    Probe probe;
};

TEST_F(ConfirmPanelTest, TheAnswerFollowsThePointerStrictlyInsideEachButton) {
    Begin(0);
    struct Row {
        int x, y;
        uint32_t answer;
    } rows[] = {
        {194, 238, 2}, {280, 279, 2}, {193, 250, 0}, {281, 250, 0}, {200, 237, 0}, {200, 280, 0},
        {370, 239, 1}, {456, 280, 1}, {369, 250, 0}, {457, 250, 0}, {400, 238, 0}, {400, 100, 0},
    };
    // The first button answers 2 from 194,238 to 280,279, the second 1 from 370,239 to 456,280.
    // They differ by one row: y = 238 counts for the first but not for the second. Leaving a
    // button sets the answer back to 0.
    for (const Row& r : rows) {
        EXPECT_EQ(Send(WM_MOUSEMOVE, r.x, r.y), 0);
        EXPECT_EQ(Panel()->GetAnswer(), r.answer) << r.x << "," << r.y;
    }
    EXPECT_EQ(Send(WM_LBUTTONUP, 400, 100), 0) << "a release beside the buttons goes on";
    EXPECT_EQ(Panel()->GetState(), 2);
}

TEST_F(ConfirmPanelTest, AReleaseOverAButtonEndsThePanelAndWakesWhatItPutAside) {
    app->GetTaskList()->Add(&sleeper, 0x90000000u);
    // The task is put to sleep and the receiver disabled by hand before the panel opens; the
    // checks below show that its end undoes both.
    sleeper.SetSleep(1);
    app->GetWindow()->GetReceiverList()->Add(&probe, CEventReceiver::kKindGame);
    app->GetWindow()->GetReceiverList()->SetDisabledRange(0x80000000u, 0x80000000u, 1);
    Begin(0);
    EXPECT_EQ(Send(WM_LBUTTONUP, 400, 250), 1) << "consumed";
    EXPECT_EQ(Panel()->GetAnswer(), CConfirmDialog::kNo);
    // Stops at the first frame that signals the starter, with three as the limit.
    for (int i = 0; i < 3 && !starter.IsResume(); ++i) Frame();
    EXPECT_EQ(starter.IsResume(), 1);
    EXPECT_FALSE(app->GetTaskList()->Contains(Panel()));
    EXPECT_EQ(sleeper.GetSleep(), 0u);
    EXPECT_EQ(probe.IsDisabled(), 0u);
    // The task and the receiver are members of this fixture and are destroyed before the
    // application in its base, so they leave its lists first.
    app->GetTaskList()->Unlink(&sleeper);
    probe.SetRemoved(1);
}

TEST_F(ConfirmPanelTest, TheFadeOutReturnsToTheScreenWithoutAClickSkip) {
    Begin(1);
    // The panel's frame draws the saved screen; then a change that the fade leaves behind.
    Frame();
    // Red differs from the saved screen, so the last check can tell whether the fade really
    // brought the old picture back.
    Back()->FillRect(0, 0, 800, 600, 200, 0, 0);
    EXPECT_EQ(Send(WM_LBUTTONUP, 200, 250), 1);
    EXPECT_EQ(Panel()->GetAnswer(), CConfirmDialog::kYes);
    Frame();
    EXPECT_TRUE(app->GetTaskList()->Contains(app->GetCrossEffect(1)));
    // This release falls beside the buttons while the fade runs; the effect must still be in the
    // list a frame later.
    Send(WM_LBUTTONUP, 400, 100);
    Frame();
    EXPECT_TRUE(app->GetTaskList()->Contains(app->GetCrossEffect(1))) << "no click skip";
    // Thirty frames of 33 ms allow 990 ms for the rest of the fade.
    for (int i = 0; i < 30 && !starter.IsResume(); ++i) Frame();
    EXPECT_EQ(starter.IsResume(), 1);
    // The colour 10, 20, 30 from SetUp, not the red painted over it.
    EXPECT_EQ(Pixel(*Back(), 5, 5), 0x0A141Eu);
}

}  // namespace
