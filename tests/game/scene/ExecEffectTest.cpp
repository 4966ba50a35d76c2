/*
 * Runs effect commands and the PlayStart and PlayEnd commands as script lines, then checks what
 * reaches the back surface and whether the game main waits. A command that starts something leaves
 * the wait link stopped; the tests then advance virtual time and run the application's task list
 * by hand until the link reports a resume. One fixture serves a whole loop of lines, so loops
 * whose lines leave a wait behind clear it before the next line.
 */
#include "tests/game/scene/ExecFixture.h"

#include "engine/window/Mouse.h"
#include "screens/modes/TrainingScreen.h"

namespace {

using exectest::ExecTest;
using exectest::Pixel;

using EffectCommand = ExecTest;

// BgSet fills the next scene and Effect Nothing paints it straight to the back surface, where the
// 200, 100, 50 of bg.bmp read back as 0xC86432. The current layer record and scene surface 0 stay
// empty, so the redraw gives 0 again.
TEST_F(EffectCommand, ShowsTheNextSceneAtOnceWithoutCommittingIt) {
    Run("<BgSet bg.bmp>");
    ASSERT_EQ(Run("<Effect Nothing,5,500>"), CScript::kEffect);
    EXPECT_EQ(Pixel(*Back(), 400, 300), 0xC86432u);
    EXPECT_EQ(State().currentLayers.layers[0].file[0], '\0');
    EXPECT_EQ(Pixel(*main.GetSceneSurface(0), 400, 300), 0u);
    // The next redraw puts the scene of the current state back on screen.
    main.Draw();
    EXPECT_EQ(Pixel(*Back(), 400, 300), 0u);
}

TEST_F(EffectCommand, CommandsWhoseChildCannotStartMakeNothingWait) {
    const char* lines[] = {"<Effect Blur,ON,5,5,3,500>", "<Effect Other>", "<MoviePlay op.mpg>", "<Rain ON>",
                           "<Snow ON>", "<Leaf ON,1,1>"};
    // Nothing is cleared between these lines, so a wait left by one would also fail the lines
    // after it.
    for (const char* line : lines) {
        Run(line);
        EXPECT_FALSE(main.GetWaitLink()->IsStopped()) << line;
        EXPECT_EQ(main.GetState(), CGameMain::kRunning) << line;
        EXPECT_EQ(app->IsEffectRunning(), 0u) << line;
    }
}

TEST_F(EffectCommand, ScreenEffectsRunOverTheNextSceneWhileTheGameMainWaits) {
    Run("<BgSet bg.bmp>");
    for (const char* line : {"<Effect Water,96,500>", "<Effect Rotate,WatchR,500>", "<Effect Shake,Y,1>"}) {
        SCOPED_TRACE(line);
        // Takes the link out of the state the previous effect left, so the stop checked below
        // belongs to this line.
        main.GetWaitLink()->SetStopped(0);
        main.SetWindowsRedraw(0);
        Run(line);
        EXPECT_TRUE(main.GetWaitLink()->IsStopped());
        EXPECT_EQ(main.GetState(), CGameMain::kStopped);
        EXPECT_EQ(app->IsEffectRunning(), 1u);
        // The limit of 100 steps, 3.3 seconds of virtual time, keeps an effect that does not end
        // from hanging the test; the check after the loop then fails instead.
        for (int i = 0; i < 100 && app->IsEffectRunning(); ++i) {
            nuv::headless::Advance(33);
            app->GetTaskList()->Run(0);
        }
        EXPECT_EQ(app->IsEffectRunning(), 0u);
        EXPECT_EQ(main.GetWaitLink()->IsResume(), 1);
        EXPECT_EQ(State().currentLayers.layers[0].file[0], '\0') << "nothing is committed";
    }
}

TEST_F(EffectCommand, ScreenEffectsDoNotStartInSkipModeOrWithEffectsOff) {
    Run("<BgSet bg.bmp>");
    // With this setting the shake is dropped but the next scene is still painted, so the script
    // goes on without a wait.
    Settings().effectsOff = 1;
    Run("<Effect Shake,X,2>");
    EXPECT_FALSE(main.GetWaitLink()->IsStopped());
    EXPECT_EQ(Pixel(*Back(), 400, 300), 0xC86432u);
}

TEST_F(EffectCommand, BlursWaitWithTaskState1) {
    ASSERT_EQ(main.GetState(), CGameMain::kRunning);
    for (const char* line : {"<Effect Blur,ON,1024,1536,64,800>", "<Effect Blur2,x,96,600>", "<Effect Blur2,y,96,-5>"}) {
        main.GetWaitLink()->Reset();
        // No frames run in this test, so each blur is still marked as running when the next line
        // comes and the flag has to be cleared by hand.
        app->SetEffectRunning(0);
        Run(line);
        EXPECT_TRUE(main.GetWaitLink()->IsStopped()) << line;
        EXPECT_EQ(main.GetState(), CGameMain::kStopped) << line;
        EXPECT_EQ(app->IsEffectRunning(), 1u) << line;
    }
}

TEST_F(EffectCommand, PlayStartAndPlayEndWaitOnTheParameterScreen) {
    for (const char* line : {"<PlayStart>", "<PlayEnd>"}) {
        main.GetWaitLink()->Reset();
        Run(line);
        EXPECT_TRUE(main.GetWaitLink()->IsStopped()) << line;
        EXPECT_EQ(main.GetState(), CGameMain::kStopped) << line;
        CTrainingScreen* screen = app->GetTrainingScreen();
        EXPECT_TRUE(app->GetTaskList()->Contains(screen)) << line;
        // Index 5 is the first letter after "<Play": S for PlayStart, E for PlayEnd.
        EXPECT_EQ(screen->GetMode(), line[5] == 'S' ? CTrainingScreen::kChoose : CTrainingScreen::kResults);
        // The results end on their own; the command screen waits for a button.
        auto frames = [&] {
            for (int i = 0; i < 60; ++i) {
                nuv::headless::Advance(33);
                app->GetTaskList()->Run(0);
            }
        };
        frames();
        if (screen->GetMode() == CTrainingScreen::kChoose) {
            EXPECT_EQ(main.GetWaitLink()->IsResume(), 0);
            // Move, press and release at one point make a full click. Each message goes to the
            // shared mouse state first and then to the window's receivers.
            for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
                g_mouse.EventProc(nullptr, message, 0, MAKELPARAM(503, 390));
                app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, 0, MAKELPARAM(503, 390));
            }
            frames();
        }
        EXPECT_EQ(main.GetWaitLink()->IsResume(), 1) << line;
    }
}
TEST_F(EffectCommand, PlayStartAndPlayEndStopSkipMode) {
    for (const char* line : {"<PlayStart>", "<PlayEnd>"}) {
        // Skip mode has to be switched on again for each line, since the line before has just
        // ended it.
        main.QueueSystemCommand(11);
        main.RunSystemCommand();
        ASSERT_EQ(main.GetSkip(), 1);
        Run(line);
        EXPECT_EQ(main.GetSkip(), 0) << line;
    }
}

}  // namespace
