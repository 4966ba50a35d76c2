// The in-game save and option screens, which the game makes but never starts: their pointer
// tests and slider rules, and what they would change while listed by hand (the menu's refusals,
// the return question, the shared finish).
#include <gtest/gtest.h>

#include "engine/task/Task.h"
#include "engine/window/EventReceiver.h"
#include "game/app/GameApp.h"
#include "game/scene/GameMain.h"
#include "platform/Headless.h"
#include "screens/modes/ConfigScreen.h"
#include "screens/modes/ModeSaveLoad.h"
#include "screens/modes/Title.h"
#include "tests/game/support/AppFixture.h"

namespace {

// A bare receiver that swallows what it is sent. The last test reads only its disabled flag, to
// see whether the finish gives input back to the other receivers.
class Probe : public CEventReceiver {
public:
    LRESULT EventProc(HWND, UINT, WPARAM, LPARAM) override { return 0; }
};

class InGameScreenTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The back surface lives in system memory at the screen's 800 by 600, so frames have
        // something to draw on without a display.
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    }
    void TearDown() override {
        // The list is reached through app, so it is emptied before the base fixture's teardown
        // runs.
        app->GetTaskList()->RemoveAll();
        AppFixture::TearDown();
    }
    CModeSaveLoad* SaveScreen() { return app->GetModeSaveLoad(); }
    CConfigScreen* ConfigScreen() { return app->GetConfigScreen(); }
    CGameMain* Story() { return app->GetGameMain(); }
    // Listed and running as a Start would leave it; nothing in the game does this.
    void List(CScreenTask* screen) {
        app->GetTaskList()->Add(screen, CScreenTask::kPriority);
        app->GetWindow()->GetReceiverList()->Add(screen, CEventReceiver::kKindGame);
        // Being listed is not enough to count as running: a screen whose wait link is stopped is
        // treated as waiting, and the menu test below depends on that difference.
        screen->GetWaitLink()->SetStopped(0);
    }
    void LinkStory() { app->GetTaskList()->Add(Story(), CGameMain::kTaskPriority); }
    void Frame() {
        nuv::headless::Advance(33);
        app->GetTaskList()->Run(0);
    }
    void Command(UINT id) { app->EventProc(nullptr, WM_COMMAND, id, 0); }
};

// Codes 1 to 12 are the page buttons, 13 to 17 the five panels, and 0 is a miss. The rows pin both
// ends of the rectangles, whose last pixel still counts: button 1 spans x 660 to 720, so 721
// misses, and panel 17 spans x 92 to 417 and y 376 to 459, so 418 and 460 miss.
TEST_F(InGameScreenTest, TheSaveScreensPageButtonsComeBeforeItsPanels) {
    struct Row {
        int x, y;
        int32_t code;
    } rows[] = {
        {660, 34, 1},   {720, 78, 1},   {721, 50, 0},   {724, 34, 2},   {660, 90, 3},  {784, 191, 6},
        {596, 203, 7},  {724, 259, 12}, {784, 303, 12}, {785, 303, 0},  {660, 304, 0}, {659, 34, 0},
        {294, 23, 13},  {619, 106, 13}, {620, 50, 0},   {293, 50, 0},   {400, 109, 0}, {240, 112, 14},
        {192, 283, 15}, {142, 288, 16}, {92, 376, 17},  {417, 459, 17}, {418, 400, 0}, {100, 460, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(SaveScreen()->HitTest(r.x, r.y), r.code) << r.x << "," << r.y;
}

// The slot is (page - 1) * 5 + (code - 12), counted from 1. Page 12 with code 17 gives 55 + 5 =
// 60, the last slot. A code that is no panel, such as 12 or 18, gives 0, so 0 can never name a
// slot.
TEST_F(InGameScreenTest, APanelsSlotCountsFiveToAPage) {
    struct Row {
        int32_t page, code, slot;
    } rows[] = {{1, 13, 1}, {1, 17, 5}, {2, 13, 6}, {12, 13, 56}, {12, 17, 60}, {3, 12, 0}, {3, 18, 0}, {3, 0, 0}};
    for (const Row& r : rows) EXPECT_EQ(CModeSaveLoad::SlotOf(r.page, r.code), r.slot) << r.page << "," << r.code;
}

// Slider tracks take the pointer from x 80 to 433 inclusive, wider than the range that changes the
// value, so a press near either end still finds the slider. The gaps between neighbouring buttons,
// such as x 245 between the two fonts, must give kNone.
TEST_F(InGameScreenTest, TheOptionScreensPointerTestFindsEachKindOfControl) {
    struct Row {
        int x, y;
        int32_t code;
    } rows[] = {
        {120, 60, CConfigScreen::kGothic},     {369, 91, CConfigScreen::kMincho},      {245, 70, CConfigScreen::kNone},
        {450, 60, CConfigScreen::kAntiAlias},  {699, 91, CConfigScreen::kShadow},      {500, 380, CConfigScreen::kMuteSe},
        {80, 140, CConfigScreen::kTextSpeed},  {433, 171, CConfigScreen::kTextSpeed},  {434, 150, CConfigScreen::kNone},
        {79, 150, CConfigScreen::kNone},       {200, 250, CConfigScreen::kWindowAlpha}, {200, 451, CConfigScreen::kVoiceVolume},
        {200, 452, CConfigScreen::kNone},      {440, 520, CConfigScreen::kToTitle},    {779, 559, CConfigScreen::kQuit},
        {610, 540, CConfigScreen::kNone},
    };
    for (const Row& r : rows) EXPECT_EQ(ConfigScreen()->HitTest(r.x, r.y), r.code) << r.x << "," << r.y;
}

// A value is (x - 112) * max / 290, rounded down and clamped, where max is 256 for the window
// alpha and 100 for the other sliders tested. At x 115 the text speed is 300 / 290 = 1, while 114
// still gives 0; at x 257 the alpha is 145 * 256 / 290 = 128.
TEST_F(InGameScreenTest, ASliderTakesItsValueFromThePointerAndPlacesItsKnob) {
    struct Row {
        int32_t slider, x, value;
    } values[] = {
        {CConfigScreen::kTextSpeed, 112, 0},    {CConfigScreen::kTextSpeed, 111, 0},
        {CConfigScreen::kTextSpeed, 0, 0},      {CConfigScreen::kTextSpeed, 114, 0},
        {CConfigScreen::kTextSpeed, 115, 1},    {CConfigScreen::kTextSpeed, 257, 50},
        {CConfigScreen::kTextSpeed, 402, 100},  {CConfigScreen::kTextSpeed, 403, 100},
        {CConfigScreen::kVoiceVolume, 700, 100}, {CConfigScreen::kWindowAlpha, 113, 0},
        {CConfigScreen::kWindowAlpha, 114, 1},  {CConfigScreen::kWindowAlpha, 257, 128},
        {CConfigScreen::kWindowAlpha, 402, 256}, {CConfigScreen::kWindowAlpha, 65535, 256},
    };
    for (const Row& r : values)
        EXPECT_EQ(CConfigScreen::SliderValue(r.slider, r.x), r.value) << r.slider << " at " << r.x;
    // The reverse direction is 80 + value * 290 / max, so an alpha of 1 lands on 81. The knob's x
    // lies 32 pixels left of the pointer position for the same value: 50 percent is read at 257
    // and drawn at 225. Changing one formula alone would make the knob jump away from the pointer.
    struct Knob {
        int32_t slider, value, x;
    } knobs[] = {
        {CConfigScreen::kBgmVolume, 0, 80},     {CConfigScreen::kBgmVolume, 50, 225},
        {CConfigScreen::kBgmVolume, 100, 370},  {CConfigScreen::kWindowAlpha, 1, 81},
        {CConfigScreen::kWindowAlpha, 128, 225}, {CConfigScreen::kWindowAlpha, 256, 370},
    };
    for (const Knob& k : knobs) EXPECT_EQ(CConfigScreen::KnobX(k.slider, k.value), k.x) << k.slider << " = " << k.value;
}

TEST_F(InGameScreenTest, WhileEitherScreenRunsTheMenuIsOpenButTheStoryRefusesItsRequests) {
    // The casts give the braced list one element type; two different pointer types could not be
    // deduced.
    for (CScreenTask* screen : {static_cast<CScreenTask*>(SaveScreen()), static_cast<CScreenTask*>(ConfigScreen())}) {
        // Drops the previous round's screen and story, so the closed menu checked next is a true
        // starting point.
        app->GetTaskList()->RemoveAll();
        EXPECT_EQ(app->CanUseSystemMenu(), 0u);
        List(screen);
        EXPECT_EQ(app->CanUseSystemMenu(), 1u) << "a running in-game screen takes the menu";
        screen->GetWaitLink()->SetStopped(1);
        EXPECT_EQ(app->CanUseSystemMenu(), 0u) << "not while it waits";
        screen->GetWaitLink()->SetStopped(0);
        LinkStory();
        for (void (CGameMain::*request)() : {&CGameMain::RequestSave, &CGameMain::RequestLoad, &CGameMain::RequestOptions}) {
            // Clears any queued command first, so a pending one afterwards could only come from
            // the request under test.
            Story()->QueueSystemCommand(0);
            (Story()->*request)();
            EXPECT_EQ(Story()->IsCommandPending(), 0);
        }
    }
    // The control case: with no screen listed the same request is queued, which shows that the
    // refusals above came from the running screen and not from the story itself.
    app->GetTaskList()->RemoveAll();
    LinkStory();
    Story()->RequestSave();
    EXPECT_EQ(Story()->GetQueuedCommand(), 8) << "without them the story queues it";
}

// The menu command 40088 and the T key must lead to the same question. With the option screen over
// the story both could ask, but one box is expected: the screen's question uses up the event
// before the story sees it.
TEST_F(InGameScreenTest, TheReturnQuestionIsTheRunningScreensAndTheOptionScreensEndsTheRound) {
    struct Row {
        const char* name;
        bool config, save, story;
        size_t questions;
    } rows[] = {
        {"nothing runs", false, false, false, 0},
        {"the option screen over the story", true, false, true, 1},
        {"the save screen alone", false, true, false, 1},
        {"the story alone", false, false, true, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (UINT id : {UINT(40088), UINT('T')}) {
            app->GetTaskList()->RemoveAll();
            // The record of boxes keeps growing from row to row, so each round compares against
            // the count taken before it.
            const size_t before = nuv::headless::MessageBoxes().size();
            if (r.config) List(ConfigScreen());
            if (r.save) List(SaveScreen());
            if (r.story) LinkStory();
            nuv::headless::QueueAnswer(IDCANCEL);
            if (id == 40088)
                Command(id);
            else
                app->EventProc(nullptr, WM_KEYUP, id, 0);
            EXPECT_EQ(nuv::headless::MessageBoxes().size() - before, r.questions) << id;
            // The answer is taken up when the screen next runs, so its state is read after a
            // frame.
            Frame();
            if (r.config) {
                EXPECT_EQ(ConfigScreen()->GetState(), CInGameScreen::kIdle) << "a no leaves it idle";
            }
        }
    }
}

TEST_F(InGameScreenTest, AYesFinishesTheScreenAndWakesWhatItPutAside) {
    // Both objects live on the stack but are linked into the application's lists, so they must be
    // taken out again before the test returns.
    CTask sleeper;
    Probe probe;
    app->GetTaskList()->Add(&sleeper, 0x90000000u);
    // A sleeping task and a disabled range of receivers stand for what an opened screen puts
    // aside; the finish has to undo both.
    sleeper.SetSleep(1);
    app->GetWindow()->GetReceiverList()->Add(&probe, CEventReceiver::kKindGame);
    app->GetWindow()->GetReceiverList()->SetDisabledRange(0x80000000u, 0x80000000u, 1);
    List(SaveScreen());
    LinkStory();
    nuv::headless::QueueAnswer(IDOK);
    EXPECT_EQ(SaveScreen()->ConfirmReturnToTitle(), 1u);
    Frame();  // the answer: the story stops
    EXPECT_EQ(SaveScreen()->GetState(), CInGameScreen::kLeaving);
    Frame();  // the leaving state: the shared finish, then the title
    EXPECT_FALSE(app->GetTaskList()->Contains(SaveScreen()));
    EXPECT_TRUE(SaveScreen()->GetWaitLink()->IsStopped());
    EXPECT_EQ(Story()->IsActiveTask(), 0u);
    EXPECT_EQ(sleeper.GetSleep(), 0u);
    EXPECT_EQ(probe.IsDisabled(), 0u);
    EXPECT_TRUE(app->GetTaskList()->Contains(app->GetTitle()));
    app->GetTaskList()->Unlink(&sleeper);
    // Purge drops receivers that are marked as removed, so the mark has to come first.
    probe.SetRemoved(1);
    app->GetWindow()->GetReceiverList()->Purge();
}

}  // namespace
