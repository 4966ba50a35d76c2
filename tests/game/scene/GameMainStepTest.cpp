/*
 * Drives CGameMain frame by frame and checks when a script step stops, waits or goes on: text
 * reveal, clicks, timed waits, auto mode, skip, pauses and scene changes. A story is loaded by
 * Start, Update runs one step, and Frame does so 33 ms later, so waits are counted in frames.
 * State().lineIndex shows whether the script moved, IsPageWaiting whether a page holds it. Clicks
 * and keys go in through EventProc, and a following frame acts on a queued request.
 */
#include <cstring>
#include <memory>
#include <string>

#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "platform/Win32.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

class GameMainStep : public HeadlessTest {
protected:
    // The speed is written after the story is started and before the first update, which lays the
    // page out. 0 shows a page at once; tests of the reveal pass 5.
    void Start(const std::string& story, int32_t textSpeed = 0) {
        scripts = std::make_unique<ScriptArchive>(std::initializer_list<std::pair<std::string, std::string>>{
            {"main.txt", story}});
        script->SetScriptArchive(scripts->Get());
        script->GetGameData().AllocSaveBuffers();
        main.StartScript("main.txt");
        Settings().textSpeed = textSpeed;
    }
    SystemData& Settings() { return script->GetGameData().GetSystemData(); }
    ScriptState& State() { return *script->GetGameData().GetState(); }
    // One frame 33 ms after the last.
    void Frame() {
        nuv::headless::Advance(33);
        main.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Click() { main.EventProc(nullptr, WM_LBUTTONUP, 0, 0); }
    void KeyUp(WPARAM key) { main.EventProc(nullptr, WM_KEYUP, key, 0); }

    // Declared before main, as script is, because main is built from both and must be destroyed
    // before them.
    ScriptArchive pict{{{"bg.bmp", Bmp(800, 600, 200, 100, 50)}}};
    std::unique_ptr<ScriptArchive> scripts;
    std::unique_ptr<CScript> script = std::make_unique<CScript>();
    CGameMain main{script.get(), pict.Get()};
};

TEST_F(GameMainStep, AClickDuringTheRevealShowsTheRestAndTheNextClickAdvances) {
    Start("abcdef<KW>\r\nghi<KW>\r\n", 5);
    main.Update();
    ASSERT_EQ(main.IsPageWaiting(), 1);
    EXPECT_GT(main.GetRevealMode(), 0);
    const int32_t line = State().lineIndex;
    Frame();
    Click();
    Frame();
    EXPECT_EQ(main.IsPageWaiting(), 1) << "the first click only completes the page";
    // The click finishes the glyphs in one frame, and this further frame is the one after which
    // the reveal counts as over, with mode -1.
    Frame();
    EXPECT_EQ(main.GetRevealMode(), -1);
    for (int32_t i = 0; i < main.GetReveal().count; ++i) EXPECT_EQ(main.GetReveal().glyphs[i].done, 1u);
    EXPECT_EQ(State().lineIndex, line);
    Click();
    Frame();  // the wait ends and the script runs on to the next page in the same frame
    EXPECT_EQ(main.IsPageWaiting(), 1);
    EXPECT_GT(State().lineIndex, line);
}

TEST_F(GameMainStep, TheRevealStartsAtMostOneGlyphPerFrameAtTheTextSpeed) {
    Start("abcdef<KW>\r\n", 5);  // one glyph every 100 ms
    main.Update();
    int32_t started = 0;
    for (int i = 0; i < 9; ++i) {
        Frame();
        // next is the index of the glyph to start next, so it equals the number already started: 3
        // means glyphs 0 to 2.
        started = main.GetReveal().next;
    }
    // 297 ms at 33 ms a frame: the first glyph at once, then one after each 100 ms had passed.
    EXPECT_EQ(started, 3);
}

TEST_F(GameMainStep, EachStartedGlyphIsCopiedIntoTheWindowTextImageAndOnlyThatOne) {
    CFontDraw font;
    font.Init();
    // The text layer needs a real font here, because the test looks at drawn glyph pixels and not
    // just at the reveal's counters.
    main.GetTextLayer().SetContext({&font, script.get(), nullptr});
    Start("abcdef<KW>\r\n", 5);
    std::strcpy(Settings().fontFace, "ＭＳ ゴシック");
    main.Update();
    CDirectDrawSurface* text = main.GetImagePool().GetSurface(State().windowRecords[3].image);
    ASSERT_NE(text, nullptr);
    // Any opaque byte of the text image's alpha plane inside the glyph's rectangle.
    auto shown = [&](int32_t i) {
        const CGameMain::GlyphEntry& g = main.GetReveal().glyphs[i];
        const CAlphaPlane* plane = text->GetAlphaPlane();
        for (int32_t y = g.y; y < g.y + g.height; ++y)
            for (int32_t x = g.x; x < g.x + g.width; ++x)
                if (plane->GetData()[y * plane->GetWidth() + x] != 0) return true;
        return false;
    };
    ASSERT_EQ(main.GetReveal().count, 6);
    for (int32_t i = 0; i < 6; ++i) EXPECT_FALSE(shown(i)) << i;
    // 165 ms is enough for the first glyph, while the sixth has to wait about 500 ms. The 30
    // frames after that bring the total to 1155 ms, past the end of the reveal.
    Frames(5);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(5));
    Frames(30);
    EXPECT_EQ(main.GetRevealMode(), -1);
    for (int32_t i = 0; i < 6; ++i) EXPECT_TRUE(shown(i)) << i;
}

TEST_F(GameMainStep, SwitchingAutoModeCompletesAPageBeingRevealed) {
    CFontDraw font;
    font.Init();
    main.GetTextLayer().SetContext({&font, script.get(), nullptr});
    Start("abcdef<KW>\r\n", 5);
    std::strcpy(Settings().fontFace, "ＭＳ ゴシック");
    main.Update();
    // 66 ms is less than the 100 ms between glyphs, so only the first one can be visible.
    Frames(2);
    CDirectDrawSurface* text = main.GetImagePool().GetSurface(State().windowRecords[3].image);
    ASSERT_NE(text, nullptr);
    // Opaque alpha bytes right of the first glyph, where the later glyphs stand.
    const int32_t right = main.GetReveal().glyphs[0].x + main.GetReveal().glyphs[0].width;
    auto laterShown = [&] {
        const CAlphaPlane* plane = text->GetAlphaPlane();
        int n = 0;
        // Counting every column right of the first glyph catches the later glyphs wherever they
        // stand.
        for (int32_t y = 0; y < plane->GetHeight(); ++y)
            for (int32_t x = right; x < plane->GetWidth(); ++x) n += plane->GetData()[y * plane->GetWidth() + x] != 0;
        return n;
    };
    ASSERT_EQ(laterShown(), 0);
    main.QueueSystemCommand(10);  // the A key or Space
    // This third frame reaches 99 ms, still before the second glyph's turn, so pixels that appear
    // now come from the switch to auto mode and not from the normal reveal.
    Frame();
    EXPECT_EQ(Settings().autoMode, 1);
    EXPECT_GT(laterShown(), 0);
    EXPECT_EQ(main.GetWindowsRedraw(), 1);
}

TEST_F(GameMainStep, AClickDuringATimedWaitEndsThePageButTheScriptWaitsForTheTimer) {
    // The colour line after the wait gives the script something to move to, so that lineIndex
    // shows when it is released.
    Start("abc<TW 500>\r\n<BgSetColor 1,2,3>\r\n<KW>\r\n");
    main.Update();
    ASSERT_EQ(main.IsPageWaiting(), 1);
    Frame();  // the page is shown and the timer starts
    ASSERT_EQ(main.GetWaitTimer().active, 1u);
    Click();
    Frame();
    EXPECT_EQ(main.IsPageWaiting(), 0);
    const int32_t line = State().lineIndex;
    // With the click's frame this is 14 × 33 = 462 ms since the timer started, short of 500. The
    // four frames below bring it to 594.
    Frames(13);  // 429 ms
    EXPECT_EQ(State().lineIndex, line);
    Frames(4);
    EXPECT_GT(State().lineIndex, line);
}

TEST_F(GameMainStep, AutoDelayThreeAdvancesAnUnvoicedPage2000MsAfterItIsShown) {
    Start("abc<KW>\r\ndef<KW>\r\n");
    Settings().autoMode = 1;
    Settings().autoDelay = 3;
    main.Update();
    Frame();  // whole page shown: the auto timer starts
    ASSERT_EQ(main.GetAutoTimer().duration, 2000u);
    const int32_t line = State().lineIndex;
    int frames = 0;
    // The line index changes when the next page is reached; the limit of 200 ends the loop if it
    // never does.
    while (State().lineIndex == line && frames < 200) {
        Frame();
        ++frames;
    }
    // More than 2000 ms: the 61st frame (2013 ms) sets the request, the next acts on it.
    EXPECT_EQ(frames, 62);
}

TEST_F(GameMainStep, TheLastSystemCommandOfAFrameIsKeptAndCtrlTogglesSkip) {
    Start("abc<KW>\r\n");
    main.Update();
    KeyUp(VK_SPACE);
    // There is one slot for a command, so Ctrl's 11 replaces the 10 that Space put there.
    KeyUp(VK_CONTROL);
    EXPECT_EQ(main.GetQueuedCommand(), 11);
    Frame();
    EXPECT_EQ(main.GetSkip(), 1);
    EXPECT_EQ(main.IsCommandPending(), 0);
    EXPECT_EQ(Settings().autoMode, 0) << "the auto request was overwritten";
    // Handled at once in EventProc: skip is already off without another frame.
    KeyUp(VK_RETURN);  // stops skip instead of advancing
    EXPECT_EQ(main.GetSkip(), 0);
}

TEST_F(GameMainStep, ALabelThatJumpsToItselfYieldsToTheNextFrame) {
    // Label and jump form an endless loop inside one step. Without a limit on the lines run per
    // update this call would not return.
    Start("[a]\r\n<Jump a>\r\n");
    main.Update();  // returns after its line budget
    EXPECT_EQ(main.IsPageWaiting(), 0);
}

TEST_F(GameMainStep, BgSetAndUpDateCommitTheNextSceneToTheCurrentOne) {
    Start("<BgSet bg.bmp>\r\n<UpDate Normal>\r\nabc<KW>\r\n");
    // BgSet only prepares the next scene, so the current layers are still unchanged. UpDate, run
    // by the second update, makes the picture current.
    main.Update();  // BgSet ends the frame's step
    EXPECT_EQ(std::string(State().currentLayers.layers[0].file), "");
    main.Update();
    // The picture's 200, 100, 50 are C8, 64 and 32 in hex. Draw is needed before the same colour
    // can be found on the work surface.
    EXPECT_EQ(Pixel(*main.GetSceneSurface(0), 400, 300), 0xC86432u);
    EXPECT_EQ(std::string(State().currentLayers.layers[0].file), "bg.bmp");
    main.Draw();
    EXPECT_EQ(Pixel(*main.GetWorkSurface(), 10, 10), 0xC86432u);
}

TEST_F(GameMainStep, ASpeakerLinePausesTheScriptForOneFrame) {
    Start("【ルカ】\r\n<BgSetColor 1,2,3>\r\nabc<KW>\r\n");
    main.Update();
    const int32_t line = State().lineIndex;
    // Called without moving the clock, unlike Frame, so any pause longer than 0 ms still holds.
    main.Update();  // same time: the pause's 1 ms has not run out
    EXPECT_EQ(State().lineIndex, line);
    Frame();
    EXPECT_GT(State().lineIndex, line);
}

TEST_F(GameMainStep, SkipStopsAtAnUnreadPageUnlessSkipUnreadOrAutoIsOn) {
    struct Row {
        int32_t skipUnread, autoMode, skipAfter;
    };
    // Only the row with both settings off may end skip. The others let it run past the unread
    // page.
    for (const Row& r : {Row{0, 0, 0}, Row{1, 0, 1}, Row{0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << r.skipUnread << " " << r.autoMode);
        Start("<BgSetColor 1,2,3>\r\nabc<KW>\r\n");  // no read-flag table: every page is unread
        Settings().skipUnread = r.skipUnread;
        Settings().autoMode = r.autoMode;
        KeyUp(VK_CONTROL);
        main.Update();
        ASSERT_EQ(main.GetSkip(), 1);
        Frames(2);
        EXPECT_EQ(main.GetSkip(), r.skipAfter);
        // Auto and skip are cleared for the next row; skip left on would be turned off by its Ctrl
        // key.
        main.StopAutoOrSkipQuiet();
        main.StopSkip();
    }
}

TEST_F(GameMainStep, ATimedWaitOfNoRealLengthDoesNotHoldTheStory) {
    // Negative, not a number, and zero: none of them may start the timer, and after a click
    // nothing else may hold the script.
    for (const char* text : {"abc<TW -5>", "abc<TW soon>", "abc<TW 0>"}) {
        SCOPED_TRACE(text);
        Start(std::string(text) + "\r\n<BgSetColor 1,2,3>\r\ndef<KW>\r\n");
        main.Update();
        ASSERT_EQ(main.IsPageWaiting(), 1);
        Frame();  // the page is shown
        EXPECT_EQ(main.GetWaitTimer().active, 0u);
        const int32_t line = State().lineIndex;
        Click();
        Frames(3);
        EXPECT_GT(State().lineIndex, line);
    }
}

TEST_F(GameMainStep, APageInAWindowWithoutTextImageDoesNotWait) {
    // The page is ended in three ways: by a speaker line after the key wait, by the key wait alone
    // and by a timed wait.
    for (const char* text : {"abc<KW>\r\n【ルカ】", "abc<KW>", "abc<TW 100>"}) {
        SCOPED_TRACE(text);
        // Enough lines follow the page for lineIndex to keep growing after the first two frames.
        Start(std::string(text) + "\r\n<BgSetColor 1,2,3>\r\n<BgSetColor 4,5,6>\r\n<BgSetColor 7,8,9>\r\n"
                                  "<BgSetColor 1,2,3>\r\n<BgSetColor 4,5,6>\r\n");
        // The image is removed before the first update, so the page never has a surface to be
        // shown on.
        State().windowRecords[3].image = -1;
        Settings().autoMode = 1;
        Frames(2);
        EXPECT_EQ(main.IsPageWaiting(), 0);
        const int32_t line = State().lineIndex;
        Frames(3);
        EXPECT_GT(State().lineIndex, line);
        Settings().autoMode = 0;
    }
}

TEST_F(GameMainStep, ARevealEndsWithItsLastGlyphEvenWhenAClickCutTheLastPageShort) {
    Start("abc<KW>\r\ndef<KW>\r\nghi<KW>\r\n");  // text speed 0: the page shows at once
    main.Update();
    ASSERT_EQ(main.GetRevealMode(), 0);
    Settings().textSpeed = 1;
    // Glyphs 0 to 2 belong to "abc" and are never marked as done. The end of the next reveal must
    // therefore not wait for every glyph in the list.
    Click();  // before the page was drawn whole: its glyphs never start
    Settings().autoMode = 1;
    Settings().autoDelay = 0;
    Frame();  // the wait ends and the next part of the page is revealed from glyph 3
    // The new text joins the same page, so its reveal begins at index 3, behind the three old
    // glyphs.
    ASSERT_EQ(main.GetReveal().next, 3);
    const int32_t line = State().lineIndex;
    for (int i = 0; i < 10; ++i) { Frame(); printf("mode %d next %d count %d d0 %u pw %d auto %u/%u\n", main.GetRevealMode(), main.GetReveal().next, main.GetReveal().count, main.GetReveal().glyphs[0].done, main.IsPageWaiting(), main.GetAutoTimer().active, main.GetAutoTimer().duration); }
    EXPECT_EQ(main.GetRevealMode(), -1);
    Frames(70);  // auto delay 0: 500 ms after the page is shown
    EXPECT_GT(State().lineIndex, line);
}

TEST_F(GameMainStep, AnAutoDelayOfAnyStoredWordGivesADefinedLength) {
    struct Row {
        int32_t delay;
        uint32_t ms;
    };
    // A damaged system.dat can hold any word; the length wraps in unsigned arithmetic.
    for (const Row& r : {Row{3, 2000u}, Row{0, 500u}, Row{-1, 0u}, Row{2147483647, 0u}}) {
        SCOPED_TRACE(r.delay);
        Start("abc<KW>\r\n");
        Settings().autoMode = 1;
        Settings().autoDelay = r.delay;
        main.Update();
        // The auto timer is set on the frame in which the page is shown whole, so the length is
        // read only after it.
        Frame();
        EXPECT_EQ(main.GetAutoTimer().duration, r.ms);
    }
}

}  // namespace
