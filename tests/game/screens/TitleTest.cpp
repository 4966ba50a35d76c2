// The title and its opening in an application on the virtual clock: every picture of the
// opening has a colour of its own, so the back surface tells which step shows.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/ArchiveKey.h"
#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Headless.h"
#include "screens/effects/CrossEffect.h"
#include "screens/effects/WaitTask.h"
#include "screens/modes/ModeAdd.h"
#include "screens/modes/Title.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"
#include "tests/game/support/ScriptArchive.h"
#include "tools/arcpack/ArchiveWriter.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

// Written as 0xRRGGBB, the same form the expected pixels are compared in.
constexpr uint32_t kTitleColour = 0x204060, kHoverColour = 0xE0C080, kPressedColour = 0x806040;

// The sheet's hover cells (x 120) in one colour and the pressed cells (x 240) in another.
std::string ButtonSheet() {
    nuv::bmpwriter::Picture p;
    p.width = 360;
    p.height = 160;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 360; ++x) {
            // The sheet is three cells of 120 pixels. The first is green, a colour no test
            // expects, so drawing from the wrong cell shows up as a failed pixel check.
            const uint32_t c = x < 120 ? 0x00FF00 : x < 240 ? kHoverColour : kPressedColour;
            // The picture stores blue first, which is the low byte of the colour.
            p.bgr.insert(p.bgr.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        }
    const std::vector<uint8_t> file = nuv::bmpwriter::Encode(p, nuv::bmpwriter::Kind::Rgb24);
    return std::string(file.begin(), file.end());
}

class TitleTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        // The process id keeps test programs running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("nuvtitle" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        arcpack::ArchiveWriter writer(true);
        std::string error;
        int n = 1;
        for (const CTitle::OpeningStep& s : CTitle::kOpening) {
            // Steps without a picture have nothing to pack, and a file named by several steps is
            // given one colour and added once.
            if (!s.file[0] || colours.count(s.file)) continue;
            // Far apart and off one line, so that no fade's mixture looks like another picture.
            colours[s.file] = std::string(s.file) == "title_05.bmp"
                                  ? kTitleColour
                                  : static_cast<uint32_t>(((37 * n) % 256) << 16 | ((n * 97) % 256) << 8 | ((n * 53) % 256));
            ++n;
            const uint32_t c = colours[s.file];
            const std::string bmp = Bmp(800, 600, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c));
            ASSERT_TRUE(writer.Add(s.file, std::vector<uint8_t>(bmp.begin(), bmp.end()), &error)) << error;
        }
        const std::string sheet = ButtonSheet();
        ASSERT_TRUE(writer.Add("title_button.bmp", std::vector<uint8_t>(sheet.begin(), sheet.end()), &error));
        const std::string path = (folder / "Pict.arc").string();
        ASSERT_TRUE(writer.WriteTo(path, &error)) << error;
        // The key is set before Open, so that it is in place when the archive is opened.
        app->GetPictArchive()->SetKey(kArchiveIndexKey);
        ASSERT_EQ(app->GetPictArchive()->Open(path.c_str()), 1u);
        app->GetScript()->GetGameData().AllocSaveBuffers();
        nuv::headless::SetTime(1000000);
    }
    void TearDown() override {
        // The base teardown goes first, since the application opened Pict.arc from the folder that
        // is deleted next.
        AppFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    CTitle* Title() { return app->GetTitle(); }
    void Frame(uint32_t ms = 33) {
        nuv::headless::Advance(ms);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->Run(1);
    }
    void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, wParam, lParam);
    }
    void Move(int x, int y) {
        // The move goes to the shared mouse and then to the receivers, with the same position.
        const LPARAM at = MAKELPARAM(x, y);
        g_mouse.EventProc(nullptr, WM_MOUSEMOVE, 0, at);
        Send(WM_MOUSEMOVE, 0, at);
    }
    void Click() {
        // A click carries no position of its own: the title acts on the hover left by the last
        // Move, so tests move first and click afterwards.
        Send(WM_LBUTTONDOWN);
        Send(WM_LBUTTONUP);
    }
    // Frames until the title is idle, at most `limit` ms.
    bool UntilIdle(uint32_t limit) {
        for (uint32_t t = 0; t < limit; t += 33) {
            Frame();
            // The state alone is not enough, because the title can sit in kIdle while it waits on
            // a child, as it does under the extras menu. A limit of 2000 allows 61 frames of 33
            // ms.
            if (Title()->GetState() == CTitle::kIdle && !Title()->GetWaitLink()->IsStopped()) return true;
        }
        return false;
    }
    // Skips the opening in its first fade and waits for the idle title.
    void ToIdle() {
        Title()->Start();
        // Two frames are needed before the click: the first leaves the starting state and the
        // second begins the fade. An earlier click would find no fade to skip.
        Frame();
        Frame();
        Click();
        // An ASSERT in a helper returns from the helper alone, so after a failure here the calling
        // test still goes on.
        ASSERT_TRUE(UntilIdle(2000));
        // The title is drawn one frame after it turns idle, so pixel checks need this extra one.
        Frame();
    }
    const char* BgmName() { return app->GetScript()->GetSystemBgm()->GetFileName(); }
    uint32_t Centre() { return Pixel(*Back(), 400, 300); }

    // Blackens the back surface, so a title seen afterwards must have been drawn anew.
    void FillBack() { Back()->FillRect(0, 0, 800, 600, 0, 0, 0); }

    std::filesystem::path folder;
    std::map<std::string, uint32_t> colours;
    // Held by the fixture and not by a test body, because the script keeps using the archive
    // through the teardown.
    std::unique_ptr<ScriptArchive> scripts;
};

TEST_F(TitleTest, ASkipInTheFirstFadeShowsTheTitleWhenItsFadeEndsThenTheButtons) {
    Title()->Start();
    Frame();  // state 1 -> 2
    Frame();  // the fade to black begins
    EXPECT_TRUE(Title()->GetWaitLink()->IsStopped());
    Click();
    Frame();  // the fade ends at once; the title resumes next frame
    Frame();  // the skip: the 800 ms fade to the title begins, with the music
    EXPECT_EQ(Title()->GetStep(), CTitle::kSkipStep);
    EXPECT_STREQ(BgmName(), "bgm001.ogg");
    EXPECT_EQ(app->GetCrossEffect(2)->WasSkippedByUser(), 0u) << "the mark is taken once";
    // 800 ms at 256 levels runs 765 ms.
    uint32_t elapsed = 0;
    // Steps of 1 ms find the exact length: 800 / 256 is 3 whole ms a level, and 255 level changes
    // take 765 ms. The 2000 bound ends the loop if the effect never stops.
    while (app->IsEffectRunning() && elapsed < 2000) {
        nuv::headless::Advance(1);
        ++elapsed;
        app->GetTaskList()->Run(0);
    }
    EXPECT_EQ(elapsed, 765u);
    EXPECT_EQ(Centre(), kTitleColour);
    // The title sees the end of its effect on the following run, and only then turns idle.
    app->GetTaskList()->Run(0);
    EXPECT_EQ(Title()->GetState(), CTitle::kIdle);
    // The buttons' hover look over the title once the pointer is on one.
    Move(195, 499);
    Frame();
    EXPECT_EQ(Pixel(*Back(), 195, 499), kHoverColour);
    EXPECT_EQ(Title()->GetHover(), CTitle::kNewGame);
}

TEST_F(TitleTest, AFullOpeningShowsItsPicturesInTableOrderWithTheMusicFromStepOne) {
    Title()->Start();
    std::vector<std::string> shown;
    std::string musicAt;
    for (int i = 0; i < 2000 && Title()->GetState() != CTitle::kIdle; ++i) {
        Frame();
        // A mixture in mid-fade matches no picture's colour, so a name is added once its picture
        // shows in full. Comparing with the last name merges the many frames of one picture into
        // one entry.
        for (const auto& [file, colour] : colours)
            if (Centre() == colour && (shown.empty() || shown.back() != file)) shown.push_back(file);
        // Notes the last full picture at the moment a music name first appears. An empty result
        // leaves musicAt empty, so the next frame tries again.
        if (musicAt.empty() && BgmName()[0]) musicAt = shown.empty() ? "" : shown.back();
    }
    ASSERT_EQ(Title()->GetState(), CTitle::kIdle);
    std::vector<std::string> expected;
    // The skip step is left out, as an unskipped opening should not pass through it. The
    // comparison needs each earlier step to name a file, and neighbours to differ, since repeats
    // are merged above.
    for (int s = 0; s < CTitle::kSkipStep; ++s) expected.push_back(CTitle::kOpening[s].file);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(musicAt, "black.bmp") << "the music starts with step 1's fade, after the first black";
    EXPECT_STREQ(BgmName(), "bgm001.ogg");
    Frame();
    EXPECT_EQ(Centre(), kTitleColour) << "the title is drawn the next frame";
}

TEST_F(TitleTest, AClickDuringAHoldEndsOnlyTheHold) {
    Title()->Start();
    // Step 1's fade, then its 1000 ms hold on the timed wait.
    for (int i = 0; i < 200 && !app->GetTaskList()->Contains(app->GetWaitTask()); ++i) Frame();
    ASSERT_TRUE(app->GetTaskList()->Contains(app->GetWaitTask()));
    ASSERT_EQ(Title()->GetStep(), 2) << "the held step is done once its hold begins";
    // The click ends the timed wait and the title carries on a frame later, hence two frames. The
    // step staying at 2 shows that the click did not jump to kSkipStep, as a click in the first
    // fade does.
    Click();
    Frame();
    Frame();
    EXPECT_FALSE(app->GetTaskList()->Contains(app->GetWaitTask()));
    EXPECT_TRUE(app->GetTaskList()->Contains(app->GetCrossEffect(2))) << "step 2's fade runs";
    EXPECT_EQ(Title()->GetStep(), 2);
    EXPECT_EQ(Title()->GetHoldPhase(), 1);
    EXPECT_EQ(Title()->GetState(), CTitle::kOpeningStep);
}

// The limit is strict: 109000 ms after the title was shown nothing happens, and one more restarts
// the opening. In the wrapping rows the clock passes zero during the wait, and the outcome stays
// the same only if the elapsed time is an unsigned 32-bit difference.
TEST_F(TitleTest, TheIdleLimitRestartsTheOpeningOnlyPastItAlsoAcrossTheClocksWrap) {
    struct Row {
        uint32_t start;
        uint32_t idle;
        bool restarts;
    } rows[] = {
        {1000000, 109000, false}, {1000000, 109001, true}, {0xFFFFFFFFu - 50000, 109000, false},
        {0xFFFFFFFFu - 50000, 109001, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.start) + " + " + std::to_string(r.idle));
        // Tearing down before setting up keeps the calls paired with the framework's own SetUp
        // before the test and TearDown after it.
        TearDown();
        SetUp();
        nuv::headless::SetTime(r.start);
        ToIdle();
        const uint32_t shown = Title()->GetShownTime();
        // Counted from the time the title was shown and not from r.start, because reaching the
        // idle title has already used up some of the clock.
        nuv::headless::SetTime(shown + r.idle);
        // Frame would add 33 ms first and push the 109000 rows over the limit, so the list is run
        // directly.
        app->GetTaskList()->Run(0);
        EXPECT_EQ(Title()->GetState(), r.restarts ? CTitle::kBegin : CTitle::kIdle);
    }
}

// Each button is 120 wide and excludes its far edges: new game takes x 135 to 254 and y 479 to
// 518, while 255 and 519 miss. The point 500, 490 appears with the flag both off and on, and only
// the second finds the extras button.
TEST_F(TitleTest, PointerTestsAreHalfOpenAndTheExtrasButtonNeedsTheClearFlag) {
    ToIdle();
    struct Row {
        int x, y;
        int32_t cleared;
        int32_t code;
    } rows[] = {
        {135, 479, 0, CTitle::kNewGame}, {254, 518, 0, CTitle::kNewGame}, {255, 500, 0, CTitle::kNone},
        {200, 519, 0, CTitle::kNone},    {134, 500, 0, CTitle::kNone},    {280, 477, 0, CTitle::kLoad},
        {399, 516, 0, CTitle::kLoad},    {571, 476, 0, CTitle::kExit},    {690, 515, 0, CTitle::kExit},
        {691, 500, 0, CTitle::kNone},    {500, 490, 0, CTitle::kNone},    {500, 490, 1, CTitle::kExtras},
        {438, 475, 1, CTitle::kExtras},  {558, 500, 1, CTitle::kNone},
    };
    CVariableTable& v = app->GetScript()->GetVariables();
    v.Define(0, "g_clear_flg", 0, 0, 1);
    v.SetCount(1);
    for (const Row& r : rows) {
        // The flag is set before the move, because the hover is worked out when the pointer moves.
        v.Set("g_clear_flg", r.cleared);
        Move(r.x, r.y);
        EXPECT_EQ(Title()->GetHover(), r.code) << r.x << "," << r.y << " cleared " << r.cleared;
    }
    // The look is drawn only strictly inside: on the left edge the background stays.
    v.Set("g_clear_flg", 0);
    // At x 135 the hover is already new game, as the rows above show, but the highlight starts at
    // 136. The pixel is read well inside the button, so it tells whether the look was drawn at
    // all.
    Move(135, 500);
    Frame();
    EXPECT_EQ(Pixel(*Back(), 200, 500), kTitleColour);
    Move(136, 500);
    Frame();
    EXPECT_EQ(Pixel(*Back(), 200, 500), kHoverColour);
    // No release follows, so the button is still held when the frame draws its pressed cell.
    Send(WM_LBUTTONDOWN);
    Frame();
    EXPECT_EQ(Pixel(*Back(), 200, 500), kPressedColour);
}

TEST_F(TitleTest, AReleaseActsOnTheButtonOfTheLastMoveAndEmptyPlacesDoNothing) {
    ToIdle();
    // This point lies on no button, so the whole click must leave the title idle.
    Move(500, 300);
    Click();
    Frame();
    EXPECT_EQ(Title()->GetState(), CTitle::kIdle);
    // Pressed on exit, released over new game: new game.
    Move(600, 490);
    Send(WM_LBUTTONDOWN);
    // The move between press and release changes the hover, and the release goes by that. Acting
    // on the pressed button would have brought up the quit question, which the last check rules
    // out.
    Move(195, 499);
    Send(WM_LBUTTONUP);
    EXPECT_EQ(Title()->GetState(), CTitle::kAct);
    Frame();
    EXPECT_EQ(Title()->GetState(), CTitle::kNewGameStart);
    EXPECT_EQ(nuv::headless::MessageBoxes().size(), 0u) << "no quit question";
}

// The title starts its child and goes back to kIdle with no hover, but with its wait link stopped.
// It is the link, not the state, that tells a waiting title from an active one.
TEST_F(TitleTest, TheExtrasButtonStartsTheExtrasMenuAndTheTitleWaitsOnIt) {
    ToIdle();
    app->GetScript()->GetVariables().Define(0, "g_clear_flg", 0, 0, 1);
    app->GetScript()->GetVariables().SetCount(1);
    app->GetScript()->GetVariables().Set("g_clear_flg", 1);
    Move(500, 490);
    Click();
    Frame();
    EXPECT_EQ(Title()->GetState(), CTitle::kIdle);
    EXPECT_EQ(Title()->GetHover(), CTitle::kNone);
    EXPECT_TRUE(Title()->GetWaitLink()->IsStopped());
    EXPECT_TRUE(app->GetModeAdd()->IsListed());
    EXPECT_STREQ(BgmName(), "bgm012.ogg");
}

TEST_F(TitleTest, NewGameFadesOutThenStartsTheStory) {
    // The story needs a main script to start from; this one sets a background colour and then has
    // a single further command.
    scripts = std::make_unique<ScriptArchive>(
        std::initializer_list<std::pair<std::string, std::string>>{{"main.txt", "<BgSetColor 1,2,3>\r\n<KW>\r\n"}});
    app->GetScript()->SetScriptArchive(scripts->Get());
    ToIdle();
    Move(195, 499);
    Click();
    Frame();
    EXPECT_EQ(app->GetScript()->GetGameData().GetSystemData().newGameStarted, 1);
    EXPECT_FALSE(app->GetGameMain()->IsActiveTask());
    // Not click-skippable: a click does not cut the 1500 ms fade (1275 ms by the level timing).
    Click();
    // By the level timing 1500 / 256 is 5 whole ms, times 255 is 1275 ms. These 30 frames cover
    // 990 ms, so the story must not run yet; the next 20 bring the total to 1650, past the end.
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FALSE(app->GetGameMain()->IsActiveTask());
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(app->GetGameMain()->IsActiveTask());
    // The title stays in the list with its link stopped, which is the condition Restart later has
    // to lift.
    EXPECT_EQ(Title()->GetState(), CTitle::kDormant);
    EXPECT_TRUE(Title()->GetWaitLink()->IsStopped());
    EXPECT_TRUE(app->GetTaskList()->Contains(Title())) << "the title never finishes";
    EXPECT_EQ(app->IsSceneReplay(), 0u);
}

TEST_F(TitleTest, RestartShowsTheTitleAtOnceWithItsMusic) {
    ToIdle();
    // Unloading the music and blackening the picture make sure that what is checked below was
    // brought back by Restart and not left over from the first showing.
    app->GetScript()->GetSystemBgm()->Unload();
    Title()->GetWaitLink()->SetStopped(1);  // as while the story runs
    FillBack();
    Title()->Restart();
    EXPECT_STREQ(BgmName(), "bgm001.ogg");
    Frame();
    Frame();
    EXPECT_EQ(Title()->GetState(), CTitle::kIdle);
    EXPECT_EQ(Centre(), kTitleColour);
}

// MenuLoad returns 1 when the title takes the request and then behaves as if its load button had
// been clicked, with the hover set and the work left to the next frame. It returns 0 and changes
// nothing while the title waits, so the caller can hand the load to the story.
TEST_F(TitleTest, TheLoadButtonWithoutTheDialogReturnsToTheIdleTitle) {
    ToIdle();
    EXPECT_EQ(Title()->MenuLoad(), 1u);
    EXPECT_EQ(Title()->GetState(), CTitle::kAct);
    EXPECT_EQ(Title()->GetHover(), CTitle::kLoad);
    Frame();
    EXPECT_EQ(Title()->GetState(), CTitle::kIdle);
    EXPECT_EQ(Title()->GetHover(), CTitle::kNone);
    // While it waits (on a child or the story) the title leaves the load to the story.
    Title()->GetWaitLink()->SetStopped(1);
    EXPECT_EQ(Title()->MenuLoad(), 0u);
    EXPECT_EQ(Title()->GetState(), CTitle::kIdle);
}

}  // namespace
