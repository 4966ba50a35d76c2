// The three galleries on the demo's data and on small tables of their own: the CG pages and the
// viewer, the locked slots, the music buttons, the scene replays and their ways back.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/MenuItems.h"
#include "game/data/PictureSeen.h"
#include "game/scene/GameMain.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "screens/modes/ModeBgm.h"
#include "screens/modes/ModeCg.h"
#include "screens/modes/ModeScene.h"
#include "tests/game/screens/ExtrasFixture.h"
#include "tests/game/support/ScriptArchive.h"

namespace {

// Drives the three galleries with clicks, right clicks and frames, and checks pages, hover, music
// and pixels. Most tests start a gallery directly on the back surface, while the replay test goes
// in through the title and the extras menu. Tables swaps the demo's gallery tables for short ones,
// and See marks a picture as seen so that its slot opens; the tests do both before they start the
// gallery. UntilActive lets a fade or scroll end before the next input.
class GalleriesTest : public ExtrasFixture {
protected:
    CModeCg* Cg() { return app->GetModeCg(); }
    CModeBgm* Bgm() { return app->GetModeBgm(); }
    CModeScene* Scene() { return app->GetModeScene(); }
    void See(const char* picture) {
        // The flag is found through the picture's name and its archive. A null result ends this
        // helper at the check, before it can be written through.
        uint32_t* seen = PictureSeenFlag(app->GetScript()->GetGameData().GetSystemData(), app->GetPictArchive(), picture);
        ASSERT_NE(seen, nullptr) << picture;
        *seen = 1;
    }
    // The gallery tables from texts of our own.
    void Tables(const std::string& cg, const std::string& bgm, const std::string& mem) {
        tables = std::make_unique<ScriptArchive>(std::initializer_list<std::pair<std::string, std::string>>{
            {"extra_cg.csv", cg}, {"extra_bgm.csv", bgm}, {"extra_mem.csv", mem}});
        ASSERT_EQ(app->GetExtraData()->Load(tables->Get()), 1u);
    }
    void OpenCg() {
        Cg()->Start(Back());
        ASSERT_TRUE(UntilActive(Cg(), CGallery::kIdle));
    }
    uint32_t MenuState(UINT id) { return GetMenuState(GetMenu(app->GetWindow()->GetHandle()), id, MF_BYCOMMAND); }

    std::unique_ptr<ScriptArchive> tables;
};

TEST_F(GalleriesTest, TheCgPagesFollowTheCountAndWrapAround) {
    // Pages are count / 20 + 1 in whole numbers: 19 gives 1, 20 gives 2 and 40 gives 3, so a count
    // of 20 already has a second page with no slot on it.
    struct Row {
        int32_t count, pages;
    } rows[] = {{0, 1}, {19, 1}, {20, 2}, {21, 2}, {40, 3}};
    for (const Row& r : rows) {
        Tables("count=" + std::to_string(r.count) + "\r\n", "count=0\r\n", "count=0\r\n");
        OpenCg();
        EXPECT_EQ(Cg()->GetPageCount(), r.pages) << r.count;
        std::vector<int32_t> visited;
        // As many steps forward as there are pages lead round to page 1: 40 slots visit 2, 3, 1.
        for (int32_t i = 0; i < r.pages; ++i) {
            Cg()->OnClick(CGallery::kNextPage);
            visited.push_back(Cg()->GetPage());
        }
        EXPECT_EQ(visited.back(), 1) << r.count << ": the last page's next is the first";
        Cg()->OnClick(CGallery::kPreviousPage);
        EXPECT_EQ(Cg()->GetPage(), r.pages) << r.count << ": the first page's previous is the last";
        ASSERT_TRUE(UntilActive(Cg(), CGallery::kIdle));
        // The last page of a count that fills its pages has no slot at all.
        Move(120, 210);
        // The last page has a first slot if there are more slots than the pages before it hold: 21
        // > 20 does, 20 > 20 and 0 > 0 do not.
        EXPECT_EQ(Cg()->GetHover(), r.count > (r.pages - 1) * 20 ? CGallery::kFirstSlot : CGallery::kNone) << r.count;
        Send(WM_RBUTTONUP);
        Frames(2);
    }
}

TEST_F(GalleriesTest, TheViewerShowsEachPictureAtAClickAndGoesBackToTheGrid) {
    // The demo's slot 4 holds two cross-faded pictures, slot 2 the slope that fades in at its foot
    // and then scrolls up; slot 0 is seen but closed at once by the right button.
    See("bg_hill.bmp");
    // bg_hill_lit.bmp is not marked here, yet the first row expects it as the second picture of
    // the opened slot.
    See("bg_slope.bmp");
    See("bg_dusk.bmp");
    struct Step {
        bool right;
        const char* shows;  // null: back on the grid
        // The line of the picture that lies at the top of the screen: 600 shows the foot of the
        // slope, 0 its top after the scroll.
        int y0;
    };
    struct Row {
        const char* name;
        // The slots of the top row lie 140 pixels apart, so slot 0 is at x = 120, slot 2 at 400
        // and slot 4 at 680.
        int x, y;
        std::vector<Step> steps;
    } rows[] = {
        {"two cross-fades", 680, 210, {{false, "bg_hill.bmp", 0}, {false, "bg_hill_lit.bmp", 0}, {false, nullptr, 0}}},
        {"fade then scroll", 400, 210, {{false, "bg_slope.bmp", 600}, {false, "bg_slope.bmp", 0}, {false, nullptr, 0}}},
        {"right button", 120, 210, {{false, "bg_dusk.bmp", 0}, {true, nullptr, 0}}},
    };
    OpenCg();
    for (const Row& r : rows) {
        Move(r.x, r.y);
        for (const Step& s : r.steps) {
            if (s.right)
                Send(WM_RBUTTONUP);
            else
                Click();
            const int32_t state = s.shows ? static_cast<int32_t>(CModeCg::kViewer) : static_cast<int32_t>(CGallery::kIdle);
            ASSERT_TRUE(UntilActive(Cg(), state)) << r.name;
            Frame();
            if (s.shows) {
                EXPECT_TRUE(Shows(s.shows, 0, s.y0)) << r.name << " " << s.shows;
            } else {
                EXPECT_FALSE(Shows(r.steps[0].shows, 0, r.steps[0].y0)) << r.name << ": the grid again";
            }
        }
    }
}

TEST_F(GalleriesTest, APictureThatScrollsNowhereIsShownWithoutAScroll) {
    // The scroll starts and ends at (0, 0), so its 500 ms would move nothing; bg_street has no key
    // and takes the default cross-fade.
    Tables("count=1\r\ncg0=bg_dusk,bg_street\r\nbg_dusk=1,0,0,0,0,500\r\n", "count=0\r\n", "count=0\r\n");
    See("bg_dusk.bmp");
    OpenCg();
    ClickAt(120, 210);
    ASSERT_TRUE(UntilActive(Cg(), CModeCg::kViewer)) << "the viewer waits for nothing";
    EXPECT_TRUE(Shows("bg_dusk.bmp"));
    // While the first picture shows, the index is already 1, the picture that the next click
    // brings.
    EXPECT_EQ(Cg()->GetPictureIndex(), 1);
    Click();
    ASSERT_TRUE(UntilActive(Cg(), CModeCg::kViewer));
    EXPECT_TRUE(Shows("bg_street.bmp"));
}

TEST_F(GalleriesTest, ALockedSlotIsVeiledUnderThePointerAndAClickOnlyRedrawsTheGrid) {
    OpenCg();
    Move(120, 210);
    Frame();
    CDirectDrawSurface expected;
    ASSERT_EQ(expected.Load("cgmode_p1.bmp", app->GetPictArchive()), 0);
    // The veil covers x 60 to 179 and y 168 to 257, so the points below are one pixel in from the
    // first corner, the middle and the very last pixel.
    expected.FillRectAlpha(60, 168, 120, 90, 128, 255, 255, 255);
    for (const auto& p : {std::pair{61, 169}, std::pair{120, 210}, std::pair{179, 257}})
        EXPECT_EQ(Pixel(Back(), p.first, p.second), Pixel(&expected, p.first, p.second)) << "the page's own slot, veiled";
    Click();
    EXPECT_TRUE(app->IsEffectRunning()) << "the grid fades onto itself";
    ASSERT_TRUE(UntilActive(Cg(), CGallery::kIdle));
    EXPECT_EQ(Pixel(Back(), 120, 210), Pixel(&expected, 120, 210));
}

TEST_F(GalleriesTest, TheMusicButtonsPlayStopAndPlayAgainAndTheLastStaysMarked) {
    Bgm()->Start(Back());
    ASSERT_TRUE(UntilActive(Bgm(), CGallery::kIdle));
    // The marked button is that of the last track started, not of one still sounding: the second
    // click stops the music and playing goes to 0, but 3 stays. The last click changes nothing,
    // since no track answers to it.
    struct Click {
        int y;
        const char* music;
        uint32_t playing;
        int32_t marked;
    } clicks[] = {
        {210, "bgm001.ogg", 1, 3},      {210, "", 0, 3},  {210, "bgm001.ogg", 1, 3},
        {250, "bgm_evening.ogg", 1, 4}, {370, "bgm_evening.ogg", 1, 4},  // track 5 is past the table
    };
    for (const Click& c : clicks) {
        ClickAt(200, c.y);
        EXPECT_STREQ(Music(), c.music) << c.y;
        EXPECT_EQ(app->IsBgmPlaying(), c.playing) << c.y;
        EXPECT_EQ(Bgm()->GetPlaying(), c.marked) << c.y;
    }
    // Leaving plays the extras' music, and leaves load and the option pages enabled, as it has
    // always done.
    Send(WM_RBUTTONUP);
    Frame();
    EXPECT_FALSE(Bgm()->IsListed());
    EXPECT_STREQ(Music(), "bgm012.ogg");
    EXPECT_EQ(MenuState(menu::kLoad) & MF_GRAYED, 0u);
    EXPECT_EQ(MenuState(menu::kFontPage) & MF_GRAYED, 0u);
    EXPECT_NE(MenuState(menu::kSave) & MF_GRAYED, 0u);
}

TEST_F(GalleriesTest, AScenesUnlockFieldIsReadAsAnOperand) {
    // G_CLEARED names a variable, so slot 0 follows it from 0 to 1; the literal 1 is open in both
    // rows, and a missing field or a 0 stays locked.
    Tables("count=0\r\n", "count=0\r\n", "count=4\r\nmem0=a,G_CLEARED\r\nmem1=b,1\r\nmem2=c\r\nmem3=d,0\r\n");
    struct Row {
        int32_t cleared;
        int32_t unlocked[4];
    } rows[] = {{0, {0, 1, 0, 0}}, {1, {1, 1, 0, 0}}};
    for (const Row& r : rows) {
        // Set before Start, so that the new value is in place when the gallery opens for this row.
        app->GetScript()->GetVariables().Set("G_CLEARED", r.cleared);
        Scene()->Start(Back());
        ASSERT_TRUE(UntilActive(Scene(), CGallery::kIdle));
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Scene()->IsUnlocked(k), r.unlocked[k]) << r.cleared << " slot " << k;
        // A locked slot does nothing.
        ClickAt(500, 240);
        Frame();
        EXPECT_EQ(Scene()->GetState(), CGallery::kIdle);
        Send(WM_RBUTTONUP);
        Frames(2);
    }
}

TEST_F(GalleriesTest, AReplayComesBackToTheSceneGalleryThroughTheQuestionWithMusicAndAtItsEndWithout) {
    // The 60000 ms wait keeps the first replay running until the question is answered, while the
    // second script ends at once and brings the gallery back by itself.
    ScriptArchive scripts({{"wait.txt", "<TW 60000>\r\n#\r\n"}, {"end.txt", "#\r\n"}});
    app->GetScript()->SetScriptArchive(scripts.Get());
    struct Row {
        const char* name;
        const char* mem;
        bool question;
        uint32_t music;
    } rows[] = {{"question", "count=1\r\nmem0=wait,1\r\n", true, 1}, {"end", "count=1\r\nmem0=end,1\r\n", false, 0}};
    for (const Row& r : rows) {
        Tables("count=0\r\n", "count=0\r\n", r.mem);
        OpenExtras();
        ClickAt(400, 330);
        Frame();
        ASSERT_TRUE(UntilActive(Scene(), CGallery::kIdle)) << r.name;
        ClickAt(100, 240);
        // The gallery gets up to 40 frames, 1320 ms, to leave the task list.
        for (int i = 0; i < 40 && Scene()->IsListed(); ++i) Frame();
        ASSERT_FALSE(Scene()->IsListed()) << r.name << ": the gallery gave way to the replay";
        EXPECT_EQ(app->IsSceneReplay(), 1u);
        if (r.question) {
            EXPECT_EQ(app->IsBgmPlaying(), 0u) << "the replay starts in silence";
            // The answer is queued before the command, because the question is asked while the
            // command is handled.
            nuv::headless::QueueAnswer(IDOK);
            app->EventProc(nullptr, WM_COMMAND, menu::kReturnToTitle, 0);
            EXPECT_EQ(nuv::headless::MessageBoxes().back().text, "回想モードに戻ります、宜しいですか？");
        }
        ASSERT_TRUE(UntilActive(Scene(), CGallery::kIdle)) << r.name;
        EXPECT_EQ(app->IsBgmPlaying(), r.music) << r.name;
        if (r.music) {
            EXPECT_STREQ(Music(), "bgm012.ogg");
        }
        EXPECT_TRUE(app->GetModeAdd()->GetWaitLink()->IsStopped()) << r.name << ": the extras menu still waits";
        // Back to the extras menu and from there to the title.
        ClickAt(700, 85);
        ASSERT_TRUE(UntilActive(app->GetModeAdd(), CModeAdd::kIdle)) << r.name;
        EXPECT_EQ(app->GetGameMain()->GetSceneMode(), 0);
        ClickAt(700, 28);
        ASSERT_TRUE(UntilActive(app->GetTitle(), CTitle::kIdle)) << r.name;
    }
}

}  // namespace
