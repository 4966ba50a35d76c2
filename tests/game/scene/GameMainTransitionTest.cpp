// The story's transitions and window fades run inside a real application: the game main task
// stops on its link while the effect draws on the back surface and resumes after its finish.
#include <memory>
#include <string>

#include "engine/math/EffectTable.h"
#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/scene/MesWinDraw.h"
#include "game/script/Script.h"
#include "platform/Window.h"
#include "screens/modes/Title.h"
#include "tests/game/effects/MaskPictures.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

// Colours are written 0xRRGGBB, the form in which Pixel values are compared. kOld equals the
// script's BgSetColor 16,32,48 and kNew equals the fill of bg.bmp, 0xC8 0x64 0x32.
constexpr uint32_t kOld = 0x102030, kNew = 0xC86432;
constexpr uint32_t kUpper = 0x204060, kLower = 0x608020, kChr = 0xFF0000;

// Upper and lower halves (or left and right ones) of two colours.
std::string Halves(int w, int h, bool across) {
    nuv::bmpwriter::Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With across the split is at w / 2, so in wide.bmp columns 0 to 799 are kUpper and
            // 800 to 1599 kLower; without it tall.bmp changes colour between rows 599 and 600.
            const uint32_t c = (across ? x < w / 2 : y < h / 2) ? kUpper : kLower;
            p.bgr.insert(p.bgr.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
        }
    const std::vector<uint8_t> file = nuv::bmpwriter::Encode(p, nuv::bmpwriter::Kind::Rgb24);
    return std::string(file.begin(), file.end());
}

// Holds the archives and drives the application for the tests. Several tests call TearDown and
// SetUp in a loop to start afresh for each row; pict, background and scripts are members built
// once per test and last through those loops.
class GameMainTransition : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        ASSERT_TRUE(g_effectTable.Init(800, 600));  // the iris needs them
        pict.OpenInto(app->GetPictArchive());      // the masks and the pattern strip
    }
    // The story starts on a dark background, then UpDate changes to bg.bmp with `kind`.
    void Play(const std::string& kind, int32_t effectsOff = 0) {
        // The first UpDate puts up the plain colour and the second carries the kind under test.
        // The commands behind it give the resumed script something to step over, and KW then holds
        // it on a page. The archive is kept in a member because the story runs on in frames after
        // this call has returned.
        scripts = std::make_unique<ScriptArchive>(std::initializer_list<std::pair<std::string, std::string>>{
            {"main.txt", "<BgSetColor 16,32,48>\r\n<UpDate>\r\n<BgSet " + background + ">\r\n<UpDate " + kind +
                             ">\r\n<BgSetColor 1,1,1>\r\n<WinFrame ON>\r\n<KW>\r\n"}});
        Script()->SetScriptArchive(scripts->Get());
        Script()->GetGameData().AllocSaveBuffers();
        SystemData& settings = Script()->GetGameData().GetSystemData();
        settings.effectsOff = effectsOff;
        settings.windowDisplay = 1;
        settings.windowAlpha = 128;
        Main()->SetSources(Script(), pict.Get());
        Main()->StartScript("main.txt");
        Main()->Start();
    }
    CScript* Script() { return app->GetScript(); }
    CGameMain* Main() { return app->GetGameMain(); }
    ScriptState& State() { return *Script()->GetGameData().GetState(); }
    void Frame() {
        // One frame is 33 ms of the headless clock, so a 300 ms effect needs about ten frames and
        // a 5000 ms one about 152. The clock moves first, so both task passes see the new time.
        nuv::headless::Advance(33);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->Run(1);
    }
    // Frames until the game main waits on a child, at most n.
    bool FramesUntilWaiting(int n) {
        // Returns in the very frame that stops the link, which leaves the effect at its start for
        // the caller. n only bounds the search: a change that does not wait uses up all n frames
        // and gives false.
        for (int i = 0; i < n; ++i) {
            Frame();
            if (Main()->GetWaitLink()->IsStopped()) return true;
        }
        return false;
    }
    void Send(UINT message, WPARAM wParam = 0) {
        // Goes straight to the window's receivers, past the message queue, so they have been given
        // the message before Send returns. The tests then run a Frame to see what came of it.
        app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, wParam, 0);
    }
    uint32_t Centre() { return Pixel(*Back(), 400, 200); }
    // Inside the message window's background.
    uint32_t InWindow() { return Pixel(*Back(), 400, 500); }

    // m.bmp takes (x ^ y) & 0xFF as its grey, so the point (5, 3) gets 6 and all levels from 0 to
    // 255 occur. tall.bmp and wide.bmp are twice the 800 x 600 window in one direction, which
    // gives the scrolls room to travel.
    ScriptArchive pict{{{"bg.bmp", Bmp(800, 600, 0xC8, 0x64, 0x32)},
                        {"tall.bmp", Halves(800, 1200, false)},
                        {"wide.bmp", Halves(1600, 600, true)},
                        {"chr.bmp", Bmp(100, 100, 255, 0, 0, 255)},
                        {"m.bmp", masktest::GreyBmp(800, 600, [](int x, int y) { return static_cast<uint8_t>((x ^ y) & 0xFF); })},
                        {"p.bmp", masktest::StripBmp(100, 100, {255, 128, 8})}}};
    std::string background = "bg.bmp";
    std::unique_ptr<ScriptArchive> scripts;
};

TEST_F(GameMainTransition, EachBuiltKindWaitsAndEndsOnTheNewScene) {
    for (const char* kind : {"Cross,300", "Cross2,300", "Waip,x,300", "Waip,y,300", "Blind,x,300", "Circle,Inside,300",
                             "Circle,Out,300", "Zoom,256,1024,300", "ZoomR,0,1024,300", "Raster,300", "Whirl,300",
                             "Water,300", "AlphaC,m.bmp,0,2048,ON,300", "ImageCross,300,m.bmp",
                             "ImageBlind,300,m.bmp,ON", "ImageCross2,300,m.bmp,right", "ImageCross2,300,m.bmp,top",
                             "Pattern,300,p.bmp,3,100,100", "NoiseC,300"}) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        Play(kind);
        ASSERT_TRUE(FramesUntilWaiting(9));
        EXPECT_EQ(Main()->GetState(), CGameMain::kStopped);
        EXPECT_EQ(app->IsEffectRunning(), 1u);
        const int32_t line = State().lineIndex;
        int frames = 0;
        // A 300 ms effect needs about ten frames. The cap of 100 turns an effect that does not
        // finish into a failed check in place of an endless loop.
        while (Main()->GetWaitLink()->IsStopped() && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_LT(frames, 100);
        EXPECT_EQ(app->IsEffectRunning(), 0u);
        Frame();  // the resumed task steps on
        EXPECT_EQ(Main()->GetState(), CGameMain::kRunning);
        EXPECT_GT(State().lineIndex, line);
        // Cross2 brightens the new scene from white and Pattern leaves its last frame over it;
        // every other kind ends on it exactly.
        if (std::string(kind) != "Cross2,300" && std::string(kind).rfind("Pattern", 0) != 0) {
            EXPECT_EQ(Centre(), kNew);
        }
    }
}

TEST_F(GameMainTransition, AClickInTheFirstFrameGivesTheFinalPicture) {
    // 5000 ms is about 152 frames, so an end within the two frames after the click can come only
    // from the click.
    Play("Cross,5000");
    ASSERT_TRUE(FramesUntilWaiting(9));
    Send(WM_LBUTTONUP);
    Frame();
    Frame();
    EXPECT_EQ(Centre(), kNew);
    EXPECT_EQ(Main()->GetWaitLink()->IsStopped(), 0);
}

TEST_F(GameMainTransition, AClickInTheFirstFrameOfAMaskMovingOrDistortingKindGivesTheNewScene) {
    for (const char* kind : {"AlphaC,m.bmp,0,2048,ON,5000", "ImageCross,5000,m.bmp", "ImageBlind,5000,m.bmp",
                             "ImageCross2,5000,m.bmp,bottom", "NoiseC,5000", "Zoom,256,1024,5000", "ZoomR,0,1024,5000",
                             "Raster,5000", "Whirl,5000", "Water,5000"}) {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        Play(kind);
        ASSERT_TRUE(FramesUntilWaiting(9));
        Send(WM_LBUTTONUP);
        Frame();
        Frame();
        EXPECT_EQ(Centre(), kNew);
        EXPECT_EQ(Main()->GetWaitLink()->IsStopped(), 0);
    }
}

TEST_F(GameMainTransition, InstantChangesAndKindsWithoutAnEffectDoNotWait) {
    // effectsOff is 1 only for kinds that would otherwise animate: Cross,300 waits in the first
    // test with the setting at 0, so the setting alone makes it instant here. The other rows leave
    // it at 0 and depend on their own arguments.
    struct Row {
        const char* kind;
        int32_t effectsOff;
    };
    // The refusals among them: equal ends, no distance, no frames, no tile.
    for (const Row& r : {Row{"Cross,300", 1}, Row{"Normal", 0}, Row{"Zoom,2,2,300", 0}, Row{"ZoomR,5,5,300", 0},
                         Row{"Nothing,300", 0}, Row{"AlphaC,m.bmp,5,5,ON,300", 0}, Row{"Pattern,300,p.bmp,0,100,100", 0},
                         Row{"Pattern,300,p.bmp,3,0,100", 0}, Row{"Scroll,10,20,10,20,300", 0},
                         Row{"Scroll2,0,0,0,0,300,0,1,1,x.bmp", 0}, Row{"Scroll,0,0,10,20,300", 1}}) {
        SCOPED_TRACE(r.kind);
        TearDown();
        SetUp();
        Play(r.kind, r.effectsOff);
        EXPECT_FALSE(FramesUntilWaiting(9));
        EXPECT_EQ(app->IsEffectRunning(), 0u);
        EXPECT_EQ(Main()->IsPageWaiting(), 1) << "the script ran on to its page";
    }
}

TEST_F(GameMainTransition, AnInstantScrollLandsOnItsEndOffset) {
    Play("Scroll,0,0,10,20,300", 1);
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_EQ(State().currentLayers.backgroundX, 10);
    EXPECT_EQ(State().currentLayers.backgroundY, 20);
}

TEST_F(GameMainTransition, AScrollTravelsUpTheTallBackgroundAndEndsOnItsEndPoint) {
    background = "tall.bmp";
    Play("Scroll,0,600,0,0,300");
    ASSERT_TRUE(FramesUntilWaiting(9));
    EXPECT_EQ(Main()->GetState(), CGameMain::kStopped);
    EXPECT_EQ(State().currentLayers.backgroundY, 0) << "the end offset is committed at the start";
    EXPECT_EQ(Main()->GetScrollCanvas()->GetHeight(), 1200);
    // Row 200 of the window shows picture row 600 + 200 = 800, in the lower half.
    EXPECT_EQ(Centre(), kLower) << "the window starts at (0, 600)";
    // Becomes true once a frame shows both halves together. At y = 300, for example, window row 0
    // is picture row 300 in the upper colour and window row 599 is picture row 899 in the lower
    // one. A scroll that jumped straight to its end would leave it false.
    bool between = false;
    while (Main()->GetWaitLink()->IsStopped()) {
        Frame();
        // Row r of the window is row y + r of the picture: the seam shows while 0 < y < 600.
        if (Main()->GetWaitLink()->IsStopped() && Pixel(*Back(), 400, 0) == kUpper &&
            Pixel(*Back(), 400, 599) == kLower)
            between = true;
    }
    EXPECT_TRUE(between) << "the window passed the seam";
    EXPECT_EQ(Pixel(*Back(), 400, 100), kUpper);
    EXPECT_EQ(Pixel(*Back(), 400, 599), kUpper);
    EXPECT_EQ(Pixel(*Main()->GetWorkSurface(), 400, 599), kUpper) << "the game main redraws from the end";
    EXPECT_EQ(State().currentLayers.backgroundX, 0);
    EXPECT_EQ(State().currentLayers.backgroundY, 0);
}

TEST_F(GameMainTransition, AScroll2CarriesItsPictureOverTheWideBackground) {
    background = "wide.bmp";
    Play("Scroll2,0,0,800,0,300,0,240,80,chr.bmp");
    ASSERT_TRUE(FramesUntilWaiting(9));
    Frame();
    // (250, 90) lies 10 pixels inside the 100 x 100 picture, whose corner is at (240, 80), so it
    // stays red while the picture moves along with the window.
    EXPECT_EQ(Pixel(*Back(), 250, 90), kChr) << "held at (dx, dy) of the window";
    while (Main()->GetWaitLink()->IsStopped()) Frame();
    EXPECT_EQ(Pixel(*Back(), 250, 90), kChr);
    EXPECT_EQ(Pixel(*Back(), 100, 200), kLower) << "the right half of the picture";
    const LayerRecord& record = State().currentLayers.layers[1];
    EXPECT_STREQ(record.file, "chr.bmp");
    // The record is in background coordinates, not window ones: the end offset 800 plus 240 gives
    // 1040, and 0 plus 80 gives y.
    EXPECT_EQ(record.x, 1040);
    EXPECT_EQ(record.y, 80);
    EXPECT_NE(record.image, State().nextLayers.layers[1].image) << "a picture of its own";
    EXPECT_EQ(Pixel(*Main()->GetSceneSurface(0), 250, 90), kChr) << "the committed scene shows it at the end";
}

TEST_F(GameMainTransition, AClickEndsAScrollOnItsEndPoint) {
    background = "tall.bmp";
    Play("Scroll,0,600,0,0,5000");
    ASSERT_TRUE(FramesUntilWaiting(9));
    // At the start window row 599 is picture row 1199, in the lower colour. Finding kUpper there
    // after one frame of a 5000 ms scroll means the window went to its end at once.
    Send(WM_LBUTTONUP);
    Frame();
    EXPECT_EQ(Main()->GetWaitLink()->IsStopped(), 0);
    EXPECT_EQ(Pixel(*Back(), 400, 599), kUpper);
    EXPECT_EQ(Pixel(*Main()->GetWorkSurface(), 400, 599), kUpper);
}

TEST_F(GameMainTransition, DeleteHidesTheWindowsWithAFadeAndAClickShowsThemAgain) {
    Play("Normal");
    for (int i = 0; i < 9; ++i) Frame();
    ASSERT_EQ(Main()->IsPageWaiting(), 1);
    const uint32_t withWindow = InWindow();
    ASSERT_NE(withWindow, kNew);
    CMesWinDraw* drawer = app->GetMesWinDraw();
    ASSERT_EQ(drawer->GetShown(), 1u);
    Send(WM_KEYUP, VK_DELETE);
    ASSERT_TRUE(FramesUntilWaiting(3));
    EXPECT_EQ(Main()->GetState(), CGameMain::kWindowFade);
    EXPECT_EQ(drawer->GetShown(), 0u);
    // Six frames are 198 ms; the 100 ms fade needs four of them, 132 ms.
    for (int i = 0; i < 6; ++i) Frame();
    ASSERT_EQ(Main()->GetWaitLink()->IsStopped(), 0) << "the 100 ms fade is over";
    EXPECT_EQ(InWindow(), kNew) << "the scene alone";
    // Kept to show that the click below is used up by bringing the windows back: the script line
    // must be the same after it.
    const int32_t line = State().lineIndex;
    Send(WM_LBUTTONUP);
    ASSERT_TRUE(FramesUntilWaiting(3));
    EXPECT_EQ(drawer->GetShown(), 1u);
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(InWindow(), withWindow);
    EXPECT_EQ(Main()->GetState(), CGameMain::kRunning);
    EXPECT_EQ(Main()->IsPageWaiting(), 1) << "showing the windows does not advance the page";
    EXPECT_EQ(State().lineIndex, line);
}

TEST_F(GameMainTransition, TheStorysEndLeavesTheStoryForTheTitle) {
    // Play is not used here because its script stops on a page wait; this text runs out after the
    // # with no page to hold it.
    scripts = std::make_unique<ScriptArchive>(
        std::initializer_list<std::pair<std::string, std::string>>{{"main.txt", "<BgSetColor 1,2,3>\r\n#\r\n"}});
    Script()->SetScriptArchive(scripts->Get());
    Script()->GetGameData().AllocSaveBuffers();
    Main()->SetSources(Script(), pict.Get());
    Main()->StartScript("main.txt");
    Main()->Start();
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Main()->IsActiveTask(), 0u);
    CTitle* title = app->GetTitle();
    EXPECT_TRUE(app->GetTaskList()->Contains(title));
    EXPECT_EQ(title->GetState(), CTitle::kOpeningStep) << "Restart, not the opening";
    MSG msg{};
    bool quit = false;
    // Takes messages until the queue is empty, so a WM_QUIT would be found wherever it stood:
    // going to the title must not close the program.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) quit = true;
    EXPECT_FALSE(quit);
}

TEST_F(GameMainTransition, AYesToTheReturnQuestionLeavesTheStoryAndNoKeepsIt) {
    struct Row {
        int answer;
        bool leaves;
    };
    for (const Row& r : {Row{IDCANCEL, false}, Row{IDOK, true}}) {
        SCOPED_TRACE(r.answer);
        TearDown();
        SetUp();
        Play("Normal");
        for (int i = 0; i < 9; ++i) Frame();
        // Queued before the question is asked, because the headless message box needs its answer
        // ready when it is shown.
        nuv::headless::QueueAnswer(r.answer);
        Main()->ConfirmReturnToTitle();
        ASSERT_FALSE(nuv::headless::MessageBoxes().empty());
        EXPECT_EQ(nuv::headless::MessageBoxes().back().text, "タイトルに戻ります、宜しいですか？");
        Frame();
        EXPECT_EQ(Main()->IsActiveTask(), r.leaves ? 0u : 1u);
    }
}

TEST_F(GameMainTransition, ASceneReplaySetsItsVariablesAndRefusesSaveAndLoad) {
    Play("Normal");
    CVariableTable& v = Script()->GetVariables();
    v.Define(0, "g_scene_mode", 0, 0, 10);
    v.Define(1, "g_scene_no", 0, 0, 100);
    v.SetCount(2);
    Main()->SetSceneMode(2, 7);
    // The mode is not copied as it is: mode 2 reads back as 1 and mode 0 as 0, while the scene
    // number 7 goes in unchanged.
    EXPECT_EQ(v.Get("g_scene_mode"), 1);
    EXPECT_EQ(v.Get("g_scene_no"), 7);
    // Save is tried while the mode is 2 and must leave no command pending; load is tried after the
    // mode is back at 0 and queues command 9.
    Main()->RequestSave();
    EXPECT_EQ(Main()->IsCommandPending(), 0);
    Main()->SetSceneMode(0, 3);
    EXPECT_EQ(v.Get("g_scene_mode"), 0);
    Main()->RequestLoad();
    EXPECT_EQ(Main()->GetQueuedCommand(), 9);
}

TEST_F(GameMainTransition, ADurationThatIsNoNumberEndsAtOnce) {
    struct Row {
        const char* kind;
        int frames;  // one frame per stage
    };
    for (const Row& r : {Row{"Cross,soon", 2}, Row{"Cross2,-300", 2}, Row{"Waip,x,", 2}, Row{"Blind,y,-1", 2},
                         Row{"Circle,Inside,long", 2}, Row{"Zoom,0,1024,soon", 2}, Row{"ZoomR,0,1024,-9", 2},
                         Row{"Whirl,x", 2}, Row{"Water,", 2}, Row{"Raster,-5", 3}}) {
        const char* kind = r.kind;
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        Play(kind);
        // These kinds still start their effect and stop the task, unlike the instant changes
        // above; only the wait is short.
        ASSERT_TRUE(FramesUntilWaiting(9));
        int frames = 0;
        while (Main()->GetWaitLink()->IsStopped() && frames < 100) {
            Frame();
            ++frames;
        }
        EXPECT_LE(frames, r.frames);
    }
}

}  // namespace
