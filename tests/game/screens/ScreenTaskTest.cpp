// The shape of the full screens through a small screen of the test's own: one button, an idle
// state 2 and a leaving state 7.
#include <gtest/gtest.h>

#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "game/scene/GameMain.h"
#include "platform/Headless.h"
#include "screens/ScreenTask.h"
#include "screens/dialogs/ConfirmDialog.h"
#include "tests/game/support/AppFixture.h"

namespace {

// The base class does the input and list work; this class supplies a hit area, counters for the
// two release hooks, and an Update that shows the expected order of calls.
class ProbeScreen : public CScreenTask {
public:
    static constexpr int32_t kIdle = 2, kLeaving = 7;
    // The base receives the address of m_own before that member is constructed. The -1 is the same
    // code HitTest returns for a miss.
    ProbeScreen() : CScreenTask(m_own, 1, -1, kIdle) { SetHandler(0, &ProbeScreen::Update); }
    void Start() {
        Open();
        ResetWords(kIdle);
    }
    uint32_t Update() {
        if (!Prologue()) return 0;
        // Taking an answer ends the frame, so a yes moves to kLeaving now and Finish runs on the
        // next one.
        if (TakeReturnAnswer(kLeaving)) return 0;
        if (m_state == kLeaving) Finish();
        return 0;
    }
    int32_t releases = 0, rightReleases = 0;

protected:
    // Contains leaves out the right edge: x 10 hits and x 20 misses.
    int32_t HitTest(int32_t x, int32_t y) const override { return Contains(RECT{10, 10, 20, 20}, x, y) ? 3 : -1; }
    void OnRelease() override { ++releases; }
    void OnRightRelease() override { ++rightReleases; }

private:
    CDirectDrawSurface m_own[1];
};

class ScreenTaskTest : public AppFixture {
protected:
    LRESULT Send(UINT message, int x = 0, int y = 0) {
        // The shared mouse learns of a move before the receivers do, so a receiver that reads the
        // pointer there finds the new position.
        if (message == WM_MOUSEMOVE) g_mouse.EventProc(nullptr, message, 0, MAKELPARAM(x, y));
        return app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, 0, MAKELPARAM(x, y));
    }
    void Frame() { app->GetTaskList()->Run(0); }
    ProbeScreen screen;
};

TEST_F(ScreenTaskTest, InputActsOnlyInTheIdleStateAndNeverWhileTheScreenWaits) {
    screen.Start();
    EXPECT_EQ(Send(WM_MOUSEMOVE, 10, 19), 0);
    EXPECT_EQ(screen.GetHover(), 3);
    EXPECT_EQ(Send(WM_MOUSEMOVE, 20, 15), 0);
    EXPECT_EQ(screen.GetHover(), -1);
    Send(WM_LBUTTONDOWN);
    EXPECT_EQ(screen.IsPressed(), 1);
    Send(WM_LBUTTONUP);
    Send(WM_RBUTTONUP);
    EXPECT_EQ(screen.IsPressed(), 0);
    // The pointer had already left the button, so the release hook is called whatever the hover
    // is; a screen must check the hover itself.
    EXPECT_EQ(screen.releases, 1);
    EXPECT_EQ(screen.rightReleases, 1);
    // Waiting on a child: nothing reaches the screen.
    screen.GetWaitLink()->SetStopped(1);
    // This point is inside the button, so a hover still at -1 proves that the move was dropped.
    Send(WM_MOUSEMOVE, 15, 15);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(screen.GetHover(), -1);
    EXPECT_EQ(screen.releases, 1);
}

TEST_F(ScreenTaskTest, TheReturnQuestionIsAskedOnlyWhileTheScreenRunsAndItsYesLeaves) {
    EXPECT_EQ(screen.ConfirmReturnToTitle(), 0u) << "not listed";
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());
    struct Row {
        int answer;
        // The no comes first because the yes leaves the screen in kLeaving, which the frame after
        // the loop needs. Start is called again for the second row and puts the state back to
        // idle.
        int32_t state;
    } rows[] = {{IDCANCEL, ProbeScreen::kIdle}, {IDOK, ProbeScreen::kLeaving}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.answer);
        screen.Start();
        nuv::headless::QueueAnswer(r.answer);
        EXPECT_EQ(screen.ConfirmReturnToTitle(), 1u);
        Frame();
        EXPECT_EQ(screen.GetState(), r.state);
    }
    // The leaving state finishes the screen: out of the list, its link stopped.
    Frame();
    EXPECT_FALSE(screen.IsListed());
    EXPECT_TRUE(screen.GetWaitLink()->IsStopped());
}

}  // namespace
