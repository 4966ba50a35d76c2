// The parameter screen in an application on the virtual clock: its button pictures in colours of
// their own, so the back surface tells which look shows, and the real text renderer.
#include <climits>

#include <gtest/gtest.h>

#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "game/scene/GameMain.h"
#include "game/scene/TrainingValues.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "platform/Headless.h"
#include "platform/Time.h"
#include "screens/modes/TrainingScreen.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"
#include "tests/game/support/ScriptArchive.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

// Packed as 0xRRGGBB. The first four repeat the bytes given to Bmp below, so kUp is the picture
// filled with 0x30, 0x50, 0xA0; kScene is the fill 10, 20, 30 that SetUp puts on the back surface.
constexpr uint32_t kUp = 0x3050A0, kDown = 0xA05030, kEndUp = 0x40A040, kEndDown = 0xA0A040, kScene = 0x0A141E;

class TrainingScreenTest : public AppFixture {
protected:
    // The scene fill goes on before a screen starts, so that a fade out can be checked by finding
    // kScene again. SEL_PID begins at -1, a value that none of the buttons tested here gives, so a
    // missing choice shows.
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        Back()->FillRect(0, 0, 800, 600, 10, 20, 30);
        ASSERT_EQ(app->GetFontDraw()->Init(), 1);
        pict.OpenInto(app->GetPictArchive());
        app->GetScript()->GetGameData().AllocSaveBuffers();
        SystemData& settings = app->GetScript()->GetGameData().GetSystemData();
        settings.windowColour[0] = 0;
        settings.windowColour[1] = 0;
        settings.windowColour[2] = 128;
        settings.windowAlpha = 128;
        CVariableTable& v = app->GetScript()->GetVariables();
        v.Define(0, "SEL_PID", 0, -1, 99);
        v.SetCount(1);
        v.Set("SEL_PID", -1);
        nuv::headless::SetTime(1000000);
    }
    CTrainingScreen* Screen() { return app->GetTrainingScreen(); }
    // The screen started as the display side starts it, every command available.
    void Start(int32_t mode, const TrainingValues& values) {
        Screen()->Start();
        // The screen's wait link resumes the starter when the screen is done, and that is the
        // signal UntilDone polls.
        Screen()->GetWaitLink()->SetWaiter(&starter);
        Screen()->SetDate(8, 15, 0);
        Screen()->SetValues(mode, values);
        starter.SetStopped(1);
    }
    static TrainingValues AllCommands() {
        TrainingValues values;
        for (int32_t k = 1; k <= 10; ++k) values.commands[k] = 1;
        values.commands[CTrainingScreen::kEndButton] = 1;
        return values;
    }
    // The clock moves before the tasks run, so they see the new time in this frame. At the default
    // 33 ms the 30 frames of UntilIdle make 990 ms.
    void Frame(uint32_t ms = 33) {
        nuv::headless::Advance(ms);
        app->GetTaskList()->Run(0);
    }
    // Frames until the screen waits for a choice, at most a second.
    bool UntilIdle() {
        for (int i = 0; i < 30; ++i) {
            Frame();
            // The state alone is not enough: a stopped wait link means that a fade still runs, so
            // both are asked.
            if (Screen()->GetState() == CTrainingScreen::kIdle && !Screen()->GetWaitLink()->IsStopped()) return true;
        }
        return false;
    }
    bool UntilDone(int limit) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (starter.IsResume()) return true;
        }
        return false;
    }
    // The mouse object is told first, then the receivers, with x in the low word and y in the high
    // word. The value returned is the dispatcher's: 1 when a receiver took the message, 0 when it
    // went through the list.
    LRESULT Send(UINT message, int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        g_mouse.EventProc(nullptr, message, 0, at);
        return app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, 0, at);
    }
    int32_t Choice() { return app->GetScript()->GetVariables().Get("SEL_PID"); }
    // Whether the rectangle differs anywhere from the composed panels.
    bool Inked(int x0, int y0, int x1, int y1) {
        // The right and bottom bounds are excluded, so the spans 150 to 176 and 176 to 189 share
        // no column.
        const CDirectDrawSurface& panels = *Screen()->GetSurface(CTrainingScreen::kPanels);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(*Back(), x, y) != Pixel(panels, x, y)) return true;
        return false;
    }

    // The A pictures are the normal look and the B pictures the pressed one. Each is one flat
    // colour, so a single pixel on a button tells the look.
    ScriptArchive pict{{{"コマンドA.BMP", Bmp(130, 210, 0x30, 0x50, 0xA0)},
                        {"コマンドB.BMP", Bmp(130, 210, 0xA0, 0x50, 0x30)},
                        {"調教終了A.BMP", Bmp(130, 36, 0x40, 0xA0, 0x40)},
                        {"調教終了B.BMP", Bmp(130, 36, 0xA0, 0xA0, 0x40)}}};
    CWaitLink starter;
};

// The number stored is not the button index less a fixed offset. Button 1 at y 168 gives 0 and
// button 2 gives 1, but button 3 at y 217 gives 3, button 10 gives 10 and the end button, index
// 12, gives 11.
TEST_F(TrainingScreenTest, AChosenButtonGivesItsCommandsNumber) {
    struct Row {
        int x, y;
        int32_t number;
    } rows[] = {
        {519, 168, 0}, {519, 184, 1}, {519, 217, 3}, {519, 328, 10}, {503, 390, 11},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        // SEL_PID and the starter keep the result of the row before; without these resets
        // UntilDone could return at once with an old choice.
        app->GetScript()->GetVariables().Set("SEL_PID", -1);
        starter.Reset();
        Start(CTrainingScreen::kChoose, AllCommands());
        ASSERT_TRUE(UntilIdle());
        Send(WM_MOUSEMOVE, r.x, r.y);
        EXPECT_EQ(Send(WM_LBUTTONDOWN, r.x, r.y), 0);
        EXPECT_EQ(Send(WM_LBUTTONUP, r.x, r.y), 1);
        ASSERT_TRUE(UntilDone(30));
        EXPECT_EQ(Choice(), r.number);
        EXPECT_EQ(Pixel(*Back(), r.x, r.y), kScene) << "faded back to the scene";
        EXPECT_FALSE(app->GetTaskList()->Contains(Screen()));
    }
}

// HitTest needs only the values, so the screen is not started and no frame runs. The bounds are
// exclusive: the end button lies between x 438 and 568 and y 372 and 408, which are 130 by 36
// apart like its picture, and 439,373 and 567,407 are its outermost corners that hit.
TEST_F(TrainingScreenTest, ThePointerTestExcludesEveryEdgeAndDisabledButtons) {
    TrainingValues values = AllCommands();
    values.commands[2] = 0;
    Screen()->SetValues(CTrainingScreen::kChoose, values);
    struct Row {
        int x, y;
        int32_t button;
    } rows[] = {
        {475, 162, 1},  {563, 174, 1},  {474, 168, 0}, {564, 168, 0}, {519, 161, 0},  {519, 175, 0},
        {519, 184, 0},   // button 2 is not available
        {519, 224, 0},   // the edge between 3 and 4 belongs to neither
        {519, 225, 4},  {519, 335, 10}, {519, 336, 0},  {439, 373, 12}, {567, 407, 12}, {438, 390, 0},
        {568, 390, 0},  {503, 372, 0},  {503, 408, 0},  {519, 200, 0},  // between rows 2 and 3
    };
    for (const Row& r : rows) EXPECT_EQ(Screen()->HitTest(r.x, r.y), r.button) << r.x << "," << r.y;
}

TEST_F(TrainingScreenTest, AReleaseOnNoButtonIsSwallowedAndAReleaseOnAnotherButtonChoosesThatOne) {
    Start(CTrainingScreen::kChoose, AllCommands());
    ASSERT_TRUE(UntilIdle());
    Send(WM_MOUSEMOVE, 519, 168);
    Send(WM_LBUTTONDOWN, 519, 168);
    Frame();
    EXPECT_EQ(Pixel(*Back(), 519, 168), kDown) << "the pressed look under the held button";
    EXPECT_EQ(Pixel(*Back(), 519, 184), kUp);
    // Dragging off the held button and releasing over empty ground chooses nothing: the state
    // stays kIdle and the normal look returns. The release still gives 1, so receivers behind the
    // screen do not see it.
    Send(WM_MOUSEMOVE, 300, 300);
    EXPECT_EQ(Send(WM_LBUTTONUP, 300, 300), 1);
    Frame();
    EXPECT_EQ(Screen()->GetState(), CTrainingScreen::kIdle);
    EXPECT_EQ(Pixel(*Back(), 519, 168), kUp);
    EXPECT_EQ(Pixel(*Back(), 503, 390), kEndUp);
    Send(WM_MOUSEMOVE, 503, 390);
    Send(WM_LBUTTONDOWN, 503, 390);
    Frame();
    EXPECT_EQ(Pixel(*Back(), 503, 390), kEndDown);
    // The press was on the end button and the release is over button 3, so the result is 3: the
    // place of the release counts, not the place of the press.
    Send(WM_MOUSEMOVE, 519, 217);
    Send(WM_LBUTTONUP, 519, 217);
    Send(WM_MOUSEMOVE, 519, 168);  // a choice is kept once made
    ASSERT_TRUE(UntilDone(30));
    EXPECT_EQ(Choice(), 3);
}

// The blinking text is the change, 55 - 50 = 5. With frames of 2 ms the first time past 300 ms is
// 302, so the phases switch at about 302, 604, 906 and 1208 and the last ends near 1510. The
// ranges compared leave a gap around each switch.
TEST_F(TrainingScreenTest, TheChangesBlinkTwiceAndTheResultsEndAfterOneAndAHalfSeconds) {
    TrainingValues values = AllCommands();
    values.before[2] = 50;
    values.now[2] = 55;
    Start(CTrainingScreen::kResults, values);
    Frame(10);  // composed
    Frame(10);  // the fade in begins: the blink clock starts
    const uint32_t begin = timeGetTime();
    uint32_t end = 0;
    // The 3000 ms limit stops a screen that does not finish; end then stays 0 and the check after
    // the loop fails.
    while (!starter.IsResume() && timeGetTime() - begin < 3000) {
        Frame(2);
        const uint32_t t = timeGetTime() - begin;
        if (starter.IsResume()) {
            end = t;
            break;
        }
        if (Screen()->GetWaitLink()->IsStopped()) continue;  // the fade runs
        const bool shown = Inked(150, 186, 189, 210);
        // Each phase begins at the first frame more than 300 ms after the last: 2 ms late here.
        const bool phaseShown = (t > 305 && t <= 600) || (t > 910 && t <= 1200);
        const bool phaseBlank = t <= 300 || (t > 610 && t <= 900) || (t > 1215 && t <= 1500);
        if (phaseShown) {
            EXPECT_TRUE(shown) << t;
        }
        if (phaseBlank) {
            EXPECT_FALSE(shown) << t;
        }
        if (shown) {
            // "%3d" of 5: two blanks, then the digit 26 pixels on.
            EXPECT_FALSE(Inked(150, 186, 176, 210)) << t;
            EXPECT_TRUE(Inked(176, 186, 189, 210)) << t;
        }
    }
    EXPECT_GT(end, 1500u);
    EXPECT_LE(end, 1520u);
    EXPECT_EQ(Pixel(*Back(), 519, 168), kUp) << "the panels stay on screen";
}

TEST_F(TrainingScreenTest, AClickEndsTheResultsAtTheNextFrameWithTheValuesShown) {
    TrainingValues values = AllCommands();
    values.now[2] = 55;
    Start(CTrainingScreen::kResults, values);
    for (int i = 0; i < 30 && (Screen()->GetState() != CTrainingScreen::kBlink || Screen()->GetWaitLink()->IsStopped()); ++i)
        Frame();
    Frame();
    ASSERT_EQ(Screen()->GetState(), CTrainingScreen::kBlink);
    // While results are shown the click is passed on with 0, unlike the 1 a release gives while a
    // choice is awaited. One frame turns it into kEnd, and the starter resumes a frame later.
    EXPECT_EQ(Send(WM_LBUTTONUP, 300, 300), 0) << "the click reaches the others too";
    Frame();
    EXPECT_EQ(Screen()->GetState(), CTrainingScreen::kEnd);
    EXPECT_TRUE(Inked(150, 186, 189, 210)) << "the values, not blinking";
    Frame();
    EXPECT_TRUE(starter.IsResume());
}

TEST_F(TrainingScreenTest, WithTheEffectsOffTheFadesTakeNoTimeAndTheResultsEndAtOnce) {
    app->GetScript()->GetGameData().GetSystemData().effectsOff = 1;
    for (int32_t mode : {CTrainingScreen::kChoose, CTrainingScreen::kResults}) {
        SCOPED_TRACE(mode);
        starter.Reset();
        Start(mode, AllCommands());
        if (mode == CTrainingScreen::kChoose) {
            ASSERT_TRUE(UntilIdle());
            Send(WM_MOUSEMOVE, 503, 390);
            Send(WM_LBUTTONUP, 503, 390);
        }
        // Counting from 1, a limit of 6 allows at most five frames of 1 ms, far less than the 1.5
        // seconds the blinking takes with effects on.
        int frames = 1;
        while (frames < 30 && !starter.IsResume()) {
            Frame(1);
            ++frames;
        }
        EXPECT_LE(frames, 6);
        EXPECT_TRUE(starter.IsResume());
    }
}

// Both surfaces go through the same drawing code, once with the raw pair and once with a value
// already in range, so equal pixels mean equal text. The range is -99 to 999, what three
// characters can hold. In the third row the change is INT_MAX - INT_MIN = 4294967295, which does
// not fit int32_t and still has to come out as 999.
TEST_F(TrainingScreenTest, ValuesAndChangesOutsideThreeCharactersAreHeldToTheirRange) {
    CDirectDrawSurface drawn, expected;
    ASSERT_EQ(drawn.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    ASSERT_EQ(expected.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    struct Row {
        int32_t now, before;
        bool blinking;
        int32_t shown;  // the value whose text is drawn
    } rows[] = {
        {5000, 0, false, 999},
        {-500, 0, false, -99},
        {INT_MAX, INT_MIN, true, 999},
        {INT_MIN, INT_MAX, true, -99},
        {7, 8, true, -1},
    };
    Start(CTrainingScreen::kResults, AllCommands());
    Frame();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.now);
        auto draw = [&](CDirectDrawSurface* target, int32_t now, int32_t before, bool blinking) {
            TrainingValues values = AllCommands();
            for (int32_t k = 0; k < TrainingValues::kValues; ++k) {
                values.now[k] = now;
                values.before[k] = before;
            }
            Screen()->SetValues(CTrainingScreen::kResults, values);
            target->FillRect(0, 0, 800, 600, 0, 0, 0);
            Screen()->DrawParameters(target, blinking);
        };
        while (r.blinking && Screen()->GetBlinkCounter() % 2 == 0) Frame(100);
        draw(&drawn, r.now, r.before, r.blinking);
        draw(&expected, r.shown, 0, false);
        EXPECT_TRUE(scenetest::SamePixels(drawn, expected));
    }
}

TEST_F(TrainingScreenTest, AugustDayZeroDrawsNoWeekdayName) {
    CDirectDrawSurface target;
    ASSERT_EQ(target.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    Start(CTrainingScreen::kChoose, AllCommands());
    // Ink is any pixel unlike the top left one, which therefore has to lie on plain panel colour.
    // The first date proves that the rectangle does hold the weekday name; the blank result for
    // day 0 would mean little without it.
    auto weekdayInked = [&] {
        for (int y = 109; y < 131; ++y)
            for (int x = 94; x < 190; ++x)
                if (Pixel(target, x, y) != Pixel(target, 94, 109)) return true;
        return false;
    };
    Screen()->SetDate(8, 1, 0);
    Screen()->DrawPanels(&target);
    EXPECT_TRUE(weekdayInked());
    Screen()->SetDate(8, 0, -1);
    Screen()->DrawPanels(&target);
    EXPECT_FALSE(weekdayInked());
}

TEST_F(TrainingScreenTest, PlayStartWithAnUnknownHeroineOffersOnlyTheEndButton) {
    CVariableTable& v = app->GetScript()->GetVariables();
    const char* names[] = {"SEL_CID", "A_00_CMD", "C_00_CMD", "日付"};
    for (const char* name : names) {
        const int32_t n = v.GetCount();
        v.Define(n, name, 1, -1, 9999);
        v.SetCount(n + 1);
    }
    v.Set("SEL_CID", 5);
    v.Set("日付", 815);
    CGameMain* story = app->GetGameMain();
    story->SetSources(app->GetScript(), app->GetPictArchive());
    const char line[] = "<PlayStart>";
    // The length leaves out the closing NUL: 11 characters. ExecCommand acts on the command just
    // parsed, so the order matters; it puts the screen on the task list and leaves the story
    // stopped.
    app->GetScript()->ParseCommand(*app->GetScript()->GetGameData().GetState(), line, sizeof line - 1);
    story->ExecCommand(*app->GetScript()->GetGameData().GetState());
    EXPECT_TRUE(story->GetWaitLink()->IsStopped());
    EXPECT_EQ(story->GetState(), CGameMain::kStopped);
    ASSERT_TRUE(app->GetTaskList()->Contains(Screen()));
    ASSERT_TRUE(UntilIdle());
    EXPECT_EQ(Pixel(*Back(), 519, 168), Pixel(*Screen()->GetSurface(CTrainingScreen::kPanels), 519, 168));
    EXPECT_EQ(Screen()->HitTest(519, 168), 0);
    EXPECT_EQ(Screen()->HitTest(503, 390), CTrainingScreen::kEndButton);
    EXPECT_EQ(Pixel(*Back(), 503, 390), kEndUp);
}

}  // namespace
