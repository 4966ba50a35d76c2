// The extras menu on the demo's data: opened from the title, each gallery started and waited on,
// and the ways back to the title.
#include <vector>

#include <gtest/gtest.h>

#include "game/app/MenuItems.h"
#include "platform/Menu.h"
#include "screens/modes/ModeBgm.h"
#include "screens/modes/ModeCg.h"
#include "screens/modes/ModeScene.h"
#include "tests/game/screens/ExtrasFixture.h"

namespace {

class ExtrasMenuTest : public ExtrasFixture {
protected:
    // The gallery buttons' centres and the galleries they open.
    struct Gallery {
        const char* name;
        int32_t button;
        int x, y;
        CScreenTask* screen;
    };
    std::vector<Gallery> Galleries() {
        return {{"cg", CModeAdd::kCg, 400, 230, app->GetModeCg()},
                {"scene", CModeAdd::kScene, 400, 330, app->GetModeScene()},
                {"bgm", CModeAdd::kBgm, 400, 430, app->GetModeBgm()}};
    }
    bool TitleIsBack() { return UntilActive(app->GetTitle(), CTitle::kIdle) && !app->GetModeAdd()->IsListed(); }
};

TEST_F(ExtrasMenuTest, TheTitlesExtrasButtonOpensTheMenuWithItsMusicAndTheTitleWaits) {
    OpenExtras();
    EXPECT_TRUE(app->GetTitle()->GetWaitLink()->IsStopped());
    EXPECT_EQ(app->GetTitle()->GetState(), CTitle::kIdle);
    EXPECT_STREQ(Music(), "bgm012.ogg");
    Move(10, 590);
    Frame();
    EXPECT_TRUE(Shows("addmode_01.bmp"));
    // A right click closes it at once: the fade back to the title with the title's music.
    Send(WM_RBUTTONUP);
    EXPECT_FALSE(app->GetModeAdd()->IsListed() && !app->GetModeAdd()->GetWaitLink()->IsStopped());
    EXPECT_STREQ(Music(), "bgm001.ogg");
    ASSERT_TRUE(TitleIsBack());
    Frame();
    EXPECT_TRUE(Shows("title_05.bmp"));
}

TEST_F(ExtrasMenuTest, EachGalleryRunsWhileTheMenuWaitsAndItsBackButtonReturnsWithTheHoverShown) {
    OpenExtras();
    for (const Gallery& g : Galleries()) {
        ClickAt(g.x, g.y);
        Frame();
        ASSERT_TRUE(UntilActive(g.screen, CGallery::kIdle)) << g.name;
        EXPECT_TRUE(app->GetModeAdd()->GetWaitLink()->IsStopped()) << g.name;
        // Back to the extras menu, the pointer left over the button it came from.
        ClickAt(700, 85);
        Move(g.x, g.y);
        ASSERT_TRUE(UntilActive(app->GetModeAdd(), CModeAdd::kIdle)) << g.name;
        EXPECT_FALSE(g.screen->IsListed()) << g.name;
        EXPECT_EQ(app->GetModeAdd()->GetHover(), g.button) << g.name;
    }
    EXPECT_STREQ(Music(), "bgm012.ogg");
}

TEST_F(ExtrasMenuTest, EveryGallerysWaysBackToTheTitleEndOnTheTitleWithItsMusic) {
    struct Way {
        const char* name;
        bool question;  // the menu's return to title answered yes, else the gallery's own button
    } ways[] = {{"button", false}, {"question", true}};
    for (const Way& w : ways)
        for (size_t i = 0; i < 3; ++i) {
            OpenExtras();
            const Gallery g = Galleries()[i];
            ClickAt(g.x, g.y);
            Frame();
            ASSERT_TRUE(UntilActive(g.screen, CGallery::kIdle)) << g.name << " " << w.name;
            if (w.question) {
                nuv::headless::QueueAnswer(IDOK);
                app->EventProc(nullptr, WM_COMMAND, menu::kReturnToTitle, 0);
            } else {
                ClickAt(700, 28);
            }
            ASSERT_TRUE(TitleIsBack()) << g.name << " " << w.name;
            EXPECT_FALSE(g.screen->IsListed()) << g.name << " " << w.name;
            EXPECT_STREQ(Music(), "bgm001.ogg") << g.name << " " << w.name;
        }
}

TEST_F(ExtrasMenuTest, TheKeyTAsksInThePictureGalleriesButNotInTheMusicGallery) {
    OpenExtras();
    for (const Gallery& g : Galleries()) {
        ClickAt(g.x, g.y);
        Frame();
        ASSERT_TRUE(UntilActive(g.screen, CGallery::kIdle)) << g.name;
        const size_t before = nuv::headless::MessageBoxes().size();
        nuv::headless::QueueAnswer(IDCANCEL);
        app->EventProc(nullptr, WM_KEYUP, 'T', 0);
        EXPECT_EQ(nuv::headless::MessageBoxes().size() - before, g.screen == app->GetModeBgm() ? 0u : 1u) << g.name;
        Frame();
        EXPECT_EQ(g.screen->GetState(), CGallery::kIdle) << g.name << ": a no stays";
        ClickAt(700, 85);
        ASSERT_TRUE(UntilActive(app->GetModeAdd(), CModeAdd::kIdle)) << g.name;
    }
}

}  // namespace
