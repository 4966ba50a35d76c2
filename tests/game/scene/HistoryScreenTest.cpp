// The backlog screen over a running story: opening from the wheel, paging, the scroll bar held
// and dragged, the slot layout, the voice replay's timing and the closing that hands the game
// main back its lists and the screen as it was.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/scene/History.h"
#include "game/script/Script.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "screens/effects/LeafEffect.h"
#include "screens/effects/RainEffect.h"
#include "screens/effects/SnowEffect.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

const nuv::StringResource kStrings[] = {{1, "Velmora"}, {2, "NUV_ADV_SYSTEM_APP_QEV_CLASS"}};
const nuv::ResourceModule kModule = {kStrings, 2, nullptr, 0};

// Texts for one pushed entry. An empty voice or speaker leaves out the icon or the name chip, and
// with it the room it takes in the slot.
struct Page {
    const char* voice;
    const char* speaker;
};

class HistoryScreen : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // AppInit comes before CGameApp is constructed, and g_pApp is set before the window is
        // created, so code reached from there through g_pApp finds the application.
        AppInit(nuv::ToInstance(&kModule), nullptr, nullptr, 1, 103, 1, 2);
        app = std::make_unique<CGameApp>();
        g_pApp = app.get();
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        window = app->GetWindow()->GetHandle();
        // The window stands away from the screen's corner, so client and screen coordinates differ
        // and PointAt has to convert between them.
        MoveWindow(window, 100, 50, 806, 625, FALSE);
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        Script()->SetScriptArchive(scripts.Get());
        Script()->GetGameData().AllocSaveBuffers();
        Main()->SetSources(Script(), pict.Get());
        Main()->StartScript("main.txt");
        Main()->Start();
        Frames(3);
        History().Clear();  // the story's own first page
    }
    void TearDown() override {
        g_pApp = nullptr;
        app.reset();
    }
    CScript* Script() { return app->GetScript(); }
    CGameMain* Main() { return app->GetGameMain(); }
    CHistory& History() { return Main()->GetHistory(); }
    CDirectDrawSurface* Back() { return app->GetDraw()->GetSecondarySurface(); }
    bool Listed(CTask* t) { return app->GetTaskList()->Contains(t) != 0; }
    bool Receiving(CEventReceiver* r) {
        // Being in the list is not enough: a receiver can be marked as removed while it still
        // stands there, so both are looked at.
        const auto& list = app->GetWindow()->GetReceiverList()->GetReceivers();
        return std::find(list.begin(), list.end(), r) != list.end() && !r->IsRemoved();
    }
    void Frame() {
        nuv::headless::Advance(33);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->Run(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Send(UINT message, WPARAM wParam = 0) {
        app->GetWindow()->GetReceiverList()->Dispatch(window, message, wParam, 0);
    }
    // One notch is 120, carried in the high word as a signed 16-bit value. The cast to uint16_t
    // keeps a negative turn within those 16 bits: -1 gives 0xFF88, and the low word stays 0.
    void Wheel(int notches) { Send(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(120 * notches)) << 16); }
    void PointAt(int x, int y) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        SetCursorPos(p.x, p.y);
    }
    void Push(int n, Page page = {"", ""}) {
        for (int i = 0; i < n; ++i) {
            // The entry at the write index is filled in place and Advance then moves past it, so
            // Advance has to come last. The bottom of 40 is the text height that the slot heights
            // in the layout test are built on.
            HistoryEntry& e = History().GetWriteEntry();
            std::memset(&e, 0, sizeof e);
            ClearMessageText(e.text);
            e.text.bottom = 40;
            std::strcpy(e.text.voices[1], page.voice);
            std::strcpy(e.text.speakerName, page.speaker);
            History().Advance();
        }
    }
    // Opened by the wheel turned away from the player, as the game main hears it.
    void OpenByWheel() {
        // The first frame lets the game main act on the turn and list the history as a task; the
        // second gives the history a frame of its own before the test looks at it.
        Wheel(1);
        Frame();
        ASSERT_TRUE(Listed(&History()));
        Frame();
    }

    ScriptArchive scripts{{{"main.txt", "page<KW>\r\n"}}};
    ScriptArchive pict{{{"WIN_PARTS.BMP", Bmp(400, 320, 10, 200, 30, 255)},
                        {"NAMECHIP.BMP", Bmp(112, 32, 255, 0, 0, 255)}}};
    std::unique_ptr<CGameApp> app;
    HWND window = nullptr;
};

TEST_F(HistoryScreen, AnEmptyRingDoesNotOpen) {
    EXPECT_EQ(History().Open(Main(), Main()), 0);
    Wheel(1);
    Frames(2);
    EXPECT_FALSE(Listed(&History()));
    EXPECT_TRUE(Listed(Main()));
}

TEST_F(HistoryScreen, OnePageOpensAtTheTopAndPageDownOrTheWheelCloses) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        History().Clear();
        Push(1);
        OpenByWheel();
        EXPECT_FALSE(Listed(Main()));
        EXPECT_FALSE(Receiving(Main()));
        EXPECT_EQ(History().GetPosition(), 0);
        EXPECT_EQ(History().GetVisibleCount(), 1);
        EXPECT_EQ(History().HitTest(790, 41), CHistory::kThumb);  // the thumb starts at y 40
        EXPECT_EQ(History().HitTest(790, 39), CHistory::kUpOne);
        // With a single page the view is already on the newest one, so a step further down closes
        // the screen instead of moving.
        if (way == 0)
            Send(WM_KEYUP, VK_NEXT);
        else
            Wheel(-1);
        Frame();
        EXPECT_FALSE(Listed(&History()));
        EXPECT_TRUE(Listed(Main()));
        EXPECT_TRUE(Receiving(Main()));
    }
}

TEST_F(HistoryScreen, AHundredPagesScaleTheThumb) {
    Push(150);
    EXPECT_EQ(History().GetRingCount(), 100);
    EXPECT_EQ(History().GetWriteIndex(), 50);
    OpenByWheel();
    // 516 pixels of travel are shared by 100 pages, 5.16 for each. The screen opens on the newest
    // page, so the position is 99 and one page is visible.
    EXPECT_DOUBLE_EQ(History().GetThumbScale(), 5.16);
    EXPECT_EQ(History().GetPosition(), 99);
    EXPECT_EQ(History().GetVisibleCount(), 1);
    // Thumb top 99 x 5.16 + 40 = 550.84.
    EXPECT_EQ(History().HitTest(790, 551), CHistory::kThumb);
    EXPECT_EQ(History().HitTest(790, 550), CHistory::kTrackAbove);
    Send(WM_KEYUP, VK_PRIOR);
    Send(WM_KEYUP, VK_PRIOR);
    Frame();
    EXPECT_EQ(History().GetPosition(), 97);
    // The oldest page shown at the top is ring entry 50, the 51st pushed.
    for (int i = 0; i < 99; ++i) Wheel(1);
    Frame();
    // 99 turns up from position 97 would give -2; the position stops at 0.
    EXPECT_EQ(History().GetPosition(), 0);
    EXPECT_EQ(History().GetSlot(0).ringIndex, 50u);
    EXPECT_EQ(History().HitTest(790, 41), CHistory::kThumb);
    EXPECT_EQ(History().HitTest(790, 300), CHistory::kTrackBelow);
}

TEST_F(HistoryScreen, AHeldArrowRepeatsUntilThePointerLeavesIt) {
    Push(100);
    OpenByWheel();
    PointAt(790, 10);  // five pages up
    Send(WM_LBUTTONDOWN);
    Frame();
    EXPECT_EQ(History().GetPosition(), 94);
    EXPECT_EQ(History().GetActivePart(), CHistory::kUpFive);
    Frame();
    EXPECT_EQ(History().GetPosition(), 89);
    PointAt(790, 30);  // another part while the button is held: the moves stop
    Frame();
    EXPECT_EQ(History().GetPosition(), 89);
    EXPECT_EQ(History().GetActivePart(), CHistory::kNoPart);
    PointAt(790, 10);
    Frame();
    // Coming back to the arrow does not start the moves again, since the active part was dropped;
    // it takes a release and a new press.
    EXPECT_EQ(History().GetPosition(), 89);
    // Down to 0 and no further.
    Send(WM_LBUTTONUP);
    Frame();
    Send(WM_LBUTTONDOWN);
    // At five pages a frame the 89 pages are used up in 18 frames; the last two show that the
    // position stays at 0.
    Frames(20);
    EXPECT_EQ(History().GetPosition(), 0);
}

TEST_F(HistoryScreen, TheThumbFollowsADragOverTheTrack) {
    Push(100);
    OpenByWheel();
    PointAt(790, 552);
    Send(WM_LBUTTONDOWN);
    Frame();
    EXPECT_EQ(History().GetActivePart(), CHistory::kThumb);
    PointAt(790, 300);
    Frame();
    // 252 / 5.16 is 48.8, cut down to page 48.
    EXPECT_EQ(History().GetPosition(), static_cast<int>((300 - 48) / 5.16));
    PointAt(400, 300);  // off the bar the drag goes on
    Frame();
    EXPECT_EQ(History().GetActivePart(), CHistory::kThumb);
    Send(WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(History().GetActivePart(), CHistory::kNoPart);
}

TEST_F(HistoryScreen, TextStartsBelowTheVoiceIconAndTheNameChip) {
    Push(1, {"", ""});
    Push(1, {"v1.ogg", ""});
    Push(1, {"", "ルカ"});
    Push(1, {"v2.ogg", "ルカ"});
    OpenByWheel();
    // The screen opens at position 3 with the last entry on top; three steps up bring all four
    // into view.
    for (int i = 0; i < 3; ++i) Send(WM_KEYUP, VK_PRIOR);
    Frame();
    ASSERT_EQ(History().GetVisibleCount(), 4);
    struct Row {
        int offset, nameOffset;
        const char* voice;
    };
    // The offsets add up: 3 for plain text, 27 more for the voice icon and 34 more for the name
    // chip, so both together give 64. The heights become 53, 80, 87 and 114, and with a gap of 20
    // the slots start at y 0, 73, 173 and 280.
    const Row rows[] = {{3, 0, ""}, {30, 0, "v1.ogg"}, {37, 34, ""}, {64, 34, "v2.ogg"}};
    int y = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const CHistory::SlotRecord& slot = History().GetSlot(k);
        EXPECT_EQ(slot.height, 40 + rows[k].offset + 10);
        EXPECT_EQ(slot.y, y);
        EXPECT_EQ(slot.nameOffset, rows[k].nameOffset);
        EXPECT_STREQ(slot.voice, rows[k].voice);
        y += slot.height + 20;
    }
}

TEST_F(HistoryScreen, AVoiceIconPlaysTwoFramesAfterThePress) {
    Push(1, {"v1.ogg", ""});
    OpenByWheel();
    PointAt(15, 15);
    Send(WM_LBUTTONDOWN);
    Frame();  // handles the press
    // The request goes 1, 2 and back to 0 over three frames, and the voice counts as playing only
    // from the frame that brings it to 0.
    EXPECT_EQ(History().GetVoiceRequest(), 1u);
    EXPECT_EQ(History().IsVoicePlaying(), 0u);
    Frame();
    EXPECT_EQ(History().GetVoiceRequest(), 2u);
    EXPECT_EQ(History().IsVoicePlaying(), 0u);
    Frame();
    EXPECT_EQ(History().GetVoiceRequest(), 0u);
    EXPECT_EQ(History().IsVoicePlaying(), 1u);
    // Nothing can be played here (no voice archive): the icon falls back at the next frame.
    Frame();
    EXPECT_EQ(History().IsVoicePlaying(), 0u);
}

TEST_F(HistoryScreen, ARightClickPutsBackTheScreenAndTheGameMain) {
    Push(3);
    Back()->FillRect(0, 0, 800, 600, 1, 2, 3);
    Back()->FillRect(100, 100, 50, 50, 200, 0, 0);
    CDirectDrawSurface before;
    ASSERT_EQ(before.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    before.Blt(0, 0, 800, 600, Back(), 0, 0, 0);
    // Opened directly and not by the wheel, so no frame runs between the copy into before and the
    // opening, and the game main cannot redraw the surface in between.
    ASSERT_EQ(History().Open(Main(), Main()), 1);
    Frame();
    EXPECT_FALSE(scenetest::SamePixels(*Back(), before));  // the backlog shows
    Send(WM_RBUTTONUP);
    // Only pass 0 runs before the comparison, so the picture is checked as that pass left it; the
    // lists are checked after pass 1.
    app->GetTaskList()->Run(0);
    EXPECT_TRUE(scenetest::SamePixels(*Back(), before));
    app->GetTaskList()->Run(1);
    EXPECT_FALSE(Listed(&History()));
    EXPECT_TRUE(Listed(Main()));
    EXPECT_TRUE(Receiving(Main()));
    EXPECT_EQ(app->GetMesWinDraw()->GetShown(), 1u);
}

TEST_F(HistoryScreen, TheWeatherIsNotDrawnWhileItShows) {
    Push(1);
    CWeatherEffect* const effects[] = {app->GetRainEffect(), app->GetSnowEffect(), app->GetLeafEffect()};
    OpenByWheel();
    for (CWeatherEffect* e : effects) EXPECT_EQ(e->IsDrawing(), 0u);
    Send(WM_RBUTTONUP);
    Frame();
    for (CWeatherEffect* e : effects) EXPECT_EQ(e->IsDrawing(), 1u);
}

TEST_F(HistoryScreen, QueuedCommandFiveOpensIt) {
    Push(2);
    // One frame is enough for the queued command to put up the screen and hide the message
    // windows, which the right click test finds shown again after closing.
    Main()->QueueSystemCommand(5);
    Frame();
    EXPECT_TRUE(Listed(&History()));
    EXPECT_EQ(app->GetMesWinDraw()->GetShown(), 0u);
}

}  // namespace
