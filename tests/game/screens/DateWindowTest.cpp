// The date card in an application on the virtual clock, drawn by the real text renderer.
#include <gtest/gtest.h>

#include "game/app/GameApp.h"
#include "game/scene/GameMain.h"
#include "game/scene/StoryDate.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "platform/Headless.h"
#include "screens/modes/DateWindow.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"

namespace {

using scenetest::Pixel;

class DateWindowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        Back()->FillRect(0, 0, 800, 600, 10, 20, 30);
        // The tests look for drawn glyphs, so the renderer must be ready before a card is
        // rendered.
        ASSERT_EQ(app->GetFontDraw()->Init(), 1);
        app->GetScript()->GetGameData().AllocSaveBuffers();
    }
    CDateWindow* Card() { return app->GetDateWindow(); }
    // Starts the card as its caller would: the starter waits on it, the date and style are set,
    // and the present screen is kept for the fade back. The starter is stopped last, and stays so
    // until the card signals it.
    void Start(int32_t month, int32_t day, int32_t weekday, int32_t style) {
        Card()->Start();
        Card()->GetWaitLink()->SetWaiter(&starter);
        Card()->SetDate(month, day, weekday, style);
        Card()->CaptureScreen(Back());
        starter.SetStopped(1);
    }
    void Frame(uint32_t ms = 33) {
        nuv::headless::Advance(ms);
        app->GetTaskList()->Run(0);
    }
    // Frames until the card signals its starter, at most `limit`; the frames it took.
    int UntilDone(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (starter.IsResume()) return i;
        }
        return -1;
    }
    int UntilState(int32_t state, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            // The state alone is not enough: the card's own link must have left the stopped state
            // too, so a frame in which the card still waits does not count.
            if (Card()->GetState() == state && !Card()->GetWaitLink()->IsStopped()) return i;
        }
        return -1;
    }
    LRESULT Send(UINT message, WPARAM wParam = 0) {
        return app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, wParam, 0);
    }
    // Whether any pixel of the rectangle differs from the card's ground.
    static bool Inked(const CDirectDrawSurface& s, int x0, int y0, int x1, int y1, uint32_t ground) {
        // The right and bottom limits are excluded.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (Pixel(s, x, y) != ground) return true;
        return false;
    }

    CWaitLink starter;
};

TEST_F(DateWindowTest, AOneDigitMonthBeginsWithABlankAndDayZeroHasNoWeekday) {
    CDirectDrawSurface card;
    ASSERT_EQ(card.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    struct Row {
        int32_t month, day, weekday, style;
        bool firstCell, weekdayDrawn;
    } rows[] = {
        {8, 15, 0, 1, false, true},   // " 8月15日": the 8 half a cell right of 240
        {12, 3, 4, 0, true, true},    // "12月 3日"
        {8, 0, -1, 1, false, false},  // August day 0: no name to draw
    };
    // A cell is 48 wide and a digit takes half of it. For month 12 the digits fill 240 to 263 and
    // 264 to 287; for month 8 the first half stays blank and the 8 starts at 264.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.month * 100 + r.day);
        Card()->SetDate(r.month, r.day, r.weekday, r.style);
        // Render draws the card straight onto the given surface, with no task running.
        Card()->Render(&card);
        // Style 1 gives a white ground, style 0 a black one.
        const uint32_t ground = r.style == 1 ? 0xFFFFFF : 0x000000;
        EXPECT_EQ(Pixel(card, 0, 0), ground);
        EXPECT_EQ(Inked(card, 240, 180, 264, 228, ground), r.firstCell);
        EXPECT_TRUE(Inked(card, 264, 180, 288, 228, ground));
        EXPECT_EQ(Inked(card, 264, 230, 800, 278, ground), r.weekdayDrawn);
    }
    EXPECT_EQ(app->GetFontDraw()->GetCellWidth(), 48) << "the renderer keeps the card's settings";
    EXPECT_EQ(app->GetFontDraw()->GetMode(), 2);
}

TEST(WeekdayName, SevenNamesAndNoneOutsideThem) {
    EXPECT_STREQ(WeekdayName(0), "日曜日");
    EXPECT_STREQ(WeekdayName(3), "水曜日");
    EXPECT_STREQ(WeekdayName(6), "土曜日");
    // Outside 0 to 6 there is no name but a null pointer, which a caller must test before using it
    // as text.
    EXPECT_EQ(WeekdayName(-1), nullptr);
    EXPECT_EQ(WeekdayName(7), nullptr);
}

TEST_F(DateWindowTest, FadesInHoldsASecondFadesBackAndWakesTheStarter) {
    Start(8, 15, 0, 1);
    // At 33 ms a frame, 765 ms take a little over 23 frames, so arriving within 20 would mean that
    // the fade was cut short.
    ASSERT_GT(UntilState(3, 60), 20) << "one frame, the 1000 ms fade (765 ms), the hold's start";
    EXPECT_EQ(Pixel(*Back(), 5, 5), 0xFFFFFFu) << "the white card";
    // The hold lasts 1000 ms (30 frames), then the fade back to the captured scene.
    EXPECT_GT(UntilDone(90), 30 + 20);
    // The colour 10, 20, 30 that SetUp painted and Start captured.
    EXPECT_EQ(Pixel(*Back(), 5, 5), 0x0A141Eu);
    EXPECT_FALSE(app->GetTaskList()->Contains(Card()));
    EXPECT_EQ(Card()->GetWaitLink()->IsStopped(), 1);
}

TEST_F(DateWindowTest, WithTheEffectsOffBothFadesTakeNoTimeAndTheHoldEndsAtOnce) {
    app->GetScript()->GetGameData().GetSystemData().effectsOff = 1;
    Start(9, 1, 3, 0);
    const int frames = UntilDone(20);
    // A positive count rules out the -1 of a timeout. Ten frames are 330 ms, far less than the
    // 1000 ms hold alone would need.
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 10);
}

TEST_F(DateWindowTest, EnterEndsTheHoldAndOtherKeysAreSwallowed) {
    Start(8, 15, 0, 1);
    ASSERT_GT(UntilState(3, 60), 0);
    // The release of another key is consumed with 1, while its press goes on with 0; neither ends
    // the hold.
    EXPECT_EQ(Send(WM_KEYUP, 'A'), 1);
    EXPECT_EQ(Send(WM_KEYDOWN, 'A'), 0);
    // Frames of 1 ms keep the hold from running out by itself, so the later change of state can
    // only come from Enter.
    Frame(1);
    EXPECT_EQ(Card()->GetState(), 3);
    EXPECT_EQ(Send(WM_KEYUP, VK_RETURN), 1);
    Frame(1);
    Frame(1);
    EXPECT_EQ(Card()->GetState(), 5) << "the fade back has begun";
}

TEST_F(DateWindowTest, TheDateCommandStartsTheCardWithTheStorysDateAndWaitsOnIt) {
    CVariableTable& v = app->GetScript()->GetVariables();
    v.Define(1, "日付", 0, 0, 1231);
    v.SetCount(2);
    // The value 905 is 5 September and lies within the limits 0 to 1231 defined above.
    v.Set("日付", 905);
    CGameMain* story = app->GetGameMain();
    story->SetSources(app->GetScript(), app->GetPictArchive());
    const char line[] = "<Date W>";
    // The length leaves out the terminating zero. Parsing puts the command into the script state,
    // and ExecCommand then carries it out from there.
    app->GetScript()->ParseCommand(*app->GetScript()->GetGameData().GetState(), line, sizeof line - 1);
    story->ExecCommand(*app->GetScript()->GetGameData().GetState());
    // The story is stopped and the card is in the task list: the command returns at once, and the
    // waiting is done through the link.
    EXPECT_TRUE(story->GetWaitLink()->IsStopped());
    EXPECT_TRUE(app->GetTaskList()->Contains(Card()));
    CDirectDrawSurface card;
    ASSERT_EQ(card.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    Card()->Render(&card);
    EXPECT_EQ(Pixel(card, 0, 0), 0xFFFFFFu) << "W: the white card";
    EXPECT_TRUE(Inked(card, 264, 230, 800, 278, 0xFFFFFF)) << "5 September, a Sunday";
}

}  // namespace
