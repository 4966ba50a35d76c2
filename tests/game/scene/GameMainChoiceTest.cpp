/*
 * Plays short stories through CGameMain and checks how text choices, mask choices, the button bar
 * and the name chip react. The fixture loads a story with Start, input goes in through EventProc
 * or the cursor position, and a following Update or Frame acts on it. Results are read back from
 * the script state, the task's getters and drawn pixels. Pointer placement, key and frame must
 * keep their order, because a frame looks only at what was set before it. The hit test of the
 * button bar is checked without the fixture.
 */
#include <cstring>
#include <memory>
#include <string>

#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

const nuv::StringResource kStrings[] = {{1, "Velmora"}, {2, "NUV_ADV_SYSTEM_APP_QEV_CLASS"}};
// The 2 must match the number of rows in kStrings. SetUp passes the address of this table as the
// instance handle, so it has static storage and outlasts the application.
const nuv::ResourceModule kModule = {kStrings, 2, nullptr, 0};

// Two cells side by side: red (alpha 255) at x 0, green (alpha 200) at x 56.
std::string NameChips() {
    nuv::bmpwriter::Picture p;
    p.width = 112;
    p.height = 32;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 112; ++x) {
            const bool red = x < 56;
            // Bytes go in as blue, green, red: x 55 gives {0, 0, 255} and x 56 gives {0, 255, 0}.
            // The cells differ in colour and in alpha, so a test can tell which one was copied.
            p.bgr.insert(p.bgr.end(), {0, static_cast<uint8_t>(red ? 0 : 255), static_cast<uint8_t>(red ? 255 : 0)});
            p.alpha.push_back(red ? 255 : 200);
        }
    const std::vector<uint8_t> file = nuv::bmpwriter::Encode(p, nuv::bmpwriter::Kind::Rgb24Alpha);
    return std::string(file.begin(), file.end());
}

// Button cells: row 200 green, row 216 blue, both opaque.
std::string WinParts() {
    nuv::bmpwriter::Picture p;
    p.width = 400;
    p.height = 232;
    for (int y = 0; y < 232; ++y)
        for (int x = 0; x < 400; ++x) {
            // Rows 200 to 215 are green, 216 to 231 blue, and the rows before 200 black. The
            // colour of one drawn pixel therefore tells which of the two button looks was used.
            const uint8_t blue = y >= 216 ? 255 : 0, green = y >= 200 && y < 216 ? 255 : 0;
            p.bgr.insert(p.bgr.end(), {blue, green, 0});
            p.alpha.push_back(255);
        }
    const std::vector<uint8_t> file = nuv::bmpwriter::Encode(p, nuv::bmpwriter::Kind::Rgb24Alpha);
    return std::string(file.begin(), file.end());
}

// The game main task under an application whose window has a menu, so that pointer placement
// and the client position agree as they do in the game.
class GameMainChoice : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        AppInit(nuv::ToInstance(&kModule), nullptr, nullptr, 1, 103, 1, 2);
        app = std::make_unique<CGameApp>();
        g_pApp = app.get();
        // The application is in g_pApp before its window is created. ASSERT ends the set-up here
        // if creation fails, so no later line uses a missing handle.
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        window = app->GetWindow()->GetHandle();
        // The 1 is just a non-null menu handle. With the menu and the fixed corner 100, 50 below,
        // the offsets written out in KeyPoint hold.
        SetMenu(window, reinterpret_cast<HMENU>(1));
        MoveWindow(window, 100, 50, 806, 643, FALSE);
    }
    void TearDown() override {
        // The global is cleared first so that it does not point at a destroyed application. main
        // and script are fixture members and are destroyed only after this, when the application
        // is already gone.
        g_pApp = nullptr;
        app.reset();
    }
    void Start(const std::string& story) {
        // The archive is kept in a member so that it lasts while the story runs. The CSV row gives
        // the speaker ルカ the cell at x 56, y 0 of NAMECHIP.BMP, the green one.
        scripts = std::make_unique<ScriptArchive>(std::initializer_list<std::pair<std::string, std::string>>{
            {"main.txt", story}, {"name_plate.csv", "ルカ,56,0\r\n"}});
        script->SetScriptArchive(scripts->Get());
        script->GetGameData().AllocSaveBuffers();
        script->LoadNamePlateCsv("name_plate.csv");
        main.StartScript("main.txt");
        // Speed 0 shows a page at once, and without cursor following the pointer stays where a
        // test puts it. A test that wants other values must set them after Start.
        Settings().textSpeed = 0;
        Settings().cursorFollow = 0;
    }
    SystemData& Settings() { return script->GetGameData().GetSystemData(); }
    ScriptState& State() { return *script->GetGameData().GetState(); }
    void Frame() {
        // Time moves before the update, so the update sees 33 ms more than the last one did.
        nuv::headless::Advance(33);
        main.Update();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // The message carries position 0, 0. A test that clicks on something places the real pointer
    // with PointAt first.
    void Click() { main.EventProc(nullptr, WM_LBUTTONUP, 0, 0); }
    void KeyUp(WPARAM key) { main.EventProc(nullptr, WM_KEYUP, key, 0); }
    // The pointer at a client point of the window.
    void PointAt(int x, int y) {
        POINT p{x, y};
        ClientToScreen(window, &p);
        SetCursorPos(p.x, p.y);
    }
    POINT Pointer() {
        POINT p{};
        GetCursorPos(&p);
        return p;
    }
    // Where the keys put the pointer for text choice n: 20 right of and 20 below the area's
    // corner in the text image, from the window's corner and two menu rows.
    POINT KeyPoint(int n) {
        RECT r{};
        main.GetSelect().GetArea(n, &r);
        // 46 and 432 are the message window's place in the client area. An area at left 0, top 0
        // gives the screen point 166, 540.
        return POINT{100 + r.left + 46 + 20, 50 + 38 + r.top + 432 + 20};
    }

    std::unique_ptr<CGameApp> app;
    HWND window = nullptr;
    // Members are built in this order and destroyed in reverse: main takes pointers from script
    // and pict, so it must be declared after both.
    ScriptArchive pict{{{"NAMECHIP.BMP", NameChips()},
                        {"WIN_PARTS.BMP", WinParts()},
                        {"hit.BMP", Bmp(800, 40, 255, 255, 255, 255)},
                        {"sel3_mask.bmp", Bmp(100, 100, 10, 20, 30)}}};
    std::unique_ptr<ScriptArchive> scripts;
    std::unique_ptr<CScript> script = std::make_unique<CScript>();
    CGameMain main{script.get(), pict.Get()};
};

// Three choices, the middle one without a label.
const char kThreeChoices[] =
    "<SltAdd 0,A,one>\r\n"
    "<SltAdd 1,two>\r\n"
    "<SltAdd 2,C,three>\r\n"
    "<SltRun>\r\n"
    "[A]\r\n"
    "picked a<KW>\r\n"
    "[C]\r\n"
    "picked c<KW>\r\n";

TEST_F(GameMainChoice, SltRunLaysTheChoicesOutAndWaits) {
    Start(kThreeChoices);
    main.Update();
    EXPECT_EQ(State().choiceMode, 1);
    EXPECT_EQ(State().textChoiceCount, 3);
    EXPECT_EQ(main.IsPageWaiting(), 1);
    EXPECT_EQ(main.GetChoiceIndex(), -1);
    const CSelect& select = main.GetSelect();
    // A choice with a label can be picked; one without is laid out but only shown, and its index
    // is still used up.
    EXPECT_EQ(select.GetAreaState(0), CSelect::kPickable);
    EXPECT_EQ(select.GetAreaState(1), CSelect::kShown);
    EXPECT_EQ(select.GetAreaState(2), CSelect::kPickable);
    RECT r0{}, r2{};
    ASSERT_EQ(select.GetArea(0, &r0), 0);
    ASSERT_EQ(select.GetArea(2, &r2), 0);
    EXPECT_EQ(r0.right, 452) << "a short choice still reaches x 452";
    // Subtracting 1 lets lines touch: a top equal to the bottom of the first choice passes.
    EXPECT_GT(r2.top, r0.bottom - 1) << "one line each";
    const MessageText& page = State().messages[0];
    EXPECT_STREQ(page.chars[0].text, "o");
    Frames(3);
    EXPECT_EQ(State().choiceMode, 1) << "the script waits for a pick";
}

TEST_F(GameMainChoice, KeysSkipTheChoiceWithoutLabelWrapAndPlaceThePointer) {
    Start(kThreeChoices);
    // The pointer starts away from the choices so that hovering does not select one before the
    // first key.
    PointAt(5, 5);
    main.Update();
    struct Step {
        WPARAM key;
        // From no choice Down takes 0, then 2 because 1 has no label, then wraps to 0. Up wraps
        // back to 2 and then goes to 0.
        int32_t index;
    } steps[] = {{VK_DOWN, 0}, {VK_DOWN, 2}, {VK_DOWN, 0}, {VK_UP, 2}, {VK_UP, 0}};
    for (const Step& s : steps) {
        KeyUp(s.key);
        Frame();
        EXPECT_EQ(main.GetChoiceIndex(), s.index);
        const POINT want = KeyPoint(s.index), at = Pointer();
        EXPECT_EQ(at.x, want.x);
        EXPECT_EQ(at.y, want.y);
        // Record 6 is the bar that marks the current choice.
        EXPECT_EQ(State().windowRecords[6].visible, 1);
    }
}

TEST_F(GameMainChoice, EnterWithoutACurrentChoiceDoesNothing) {
    Start(kThreeChoices);
    PointAt(5, 5);
    main.Update();
    Frame();
    const int32_t line = State().lineIndex;
    // Enter acts on the current choice, and here the index is still -1, so neither the mode nor
    // the script line may change.
    KeyUp(VK_RETURN);
    Frames(2);
    EXPECT_EQ(State().choiceMode, 1);
    EXPECT_EQ(State().lineIndex, line);
    EXPECT_EQ(main.GetChoiceIndex(), -1);
}

TEST_F(GameMainChoice, APickJumpsToTheLabelAndTheStoryGoesOn) {
    Start(kThreeChoices);
    PointAt(5, 5);
    main.Update();
    KeyUp(VK_UP);  // from none: the first choice with a label
    Frame();
    KeyUp(VK_UP);
    Frame();
    ASSERT_EQ(main.GetChoiceIndex(), 2);
    // The window's x is spoiled on purpose, so the 46 expected below proves that the pick puts the
    // message window back in place.
    State().windowRecords[3].x = 7;
    KeyUp(VK_RETURN);
    Frame();
    EXPECT_EQ(State().choiceMode, 0);
    EXPECT_EQ(State().windowRecords[6].visible, 0);
    EXPECT_EQ(State().windowRecords[3].x, 46);
    EXPECT_EQ(State().windowRecords[3].y, 432);
    // The page after [C] is the one shown now.
    EXPECT_EQ(main.IsPageWaiting(), 1);
    // The page replaces the choice texts in the same message slot. In "picked c" the last
    // character has index 7, and the count is 8.
    EXPECT_STREQ(State().messages[0].chars[7].text, "c");
    EXPECT_EQ(State().messages[0].charCount, 8);
}

TEST_F(GameMainChoice, HoverMovesTheBarAndLeavingHidesIt) {
    Start(kThreeChoices);
    main.Update();
    RECT r2{};
    main.GetSelect().GetArea(2, &r2);
    // Three pixels inside the corner of the third choice, in client coordinates.
    PointAt(46 + r2.left + 3, 432 + r2.top + 3);
    // Clearing the flag first makes sure that the 1 read after the frame comes from the hover.
    main.SetWindowsRedraw(0);
    Frame();
    EXPECT_EQ(main.GetChoiceIndex(), 2);
    EXPECT_EQ(main.GetWindowsRedraw(), 1);
    const WindowRecord& bar = State().windowRecords[6];
    EXPECT_EQ(bar.visible, 1);
    EXPECT_EQ(bar.x, 46 + r2.left);
    EXPECT_EQ(bar.y, 432 + r2.top);
    PointAt(5, 5);
    Frame();
    EXPECT_EQ(main.GetChoiceIndex(), -1);
    EXPECT_EQ(bar.visible, 0);
    Click();
    Frame();
    EXPECT_EQ(State().choiceMode, 1) << "a click over no choice picks nothing";
}

TEST_F(GameMainChoice, ThePointerGlidesToTheFirstChoiceIn200Ms) {
    Start(kThreeChoices);
    Settings().cursorFollow = 1;
    // The glide starts from the pointer's place when SltRun is reached, so the pointer is set
    // before the first update.
    SetCursorPos(0, 0);
    main.Update();
    RECT r0{};
    main.GetSelect().GetArea(0, &r0);
    // The glide aims 40 right of the area's corner, where the keys use 20; the vertical offset is
    // 20 for both.
    const POINT to{100 + r0.left + 46 + 40, 50 + 38 + r0.top + 432 + 20};
    Frames(3);  // 99 ms of 200
    POINT at = Pointer();
    // The remaining 101 ms of 200 scale the way back to the start at 0. A target of 200 would give
    // 200 - 101 = 99. The division comes last and cuts toward zero.
    EXPECT_EQ(at.x, to.x + 101 * -to.x / 200);
    EXPECT_EQ(at.y, to.y + 101 * -to.y / 200);
    // Seven frames make 231 ms, past the 200, so the pointer must rest exactly on the target.
    Frames(4);
    at = Pointer();
    EXPECT_EQ(at.x, to.x);
    EXPECT_EQ(at.y, to.y);
    EXPECT_EQ(main.GetChoiceIndex(), 0) << "the pointer ends over the choice";
}

TEST_F(GameMainChoice, CtrlInAChoiceDoesNotStartSkip) {
    Start(kThreeChoices);
    main.Update();
    // On an ordinary page this key toggles skip; while choices wait it must be ignored.
    KeyUp(VK_CONTROL);
    Frame();
    EXPECT_EQ(main.GetSkip(), 0);
}

TEST_F(GameMainChoice, AMaskPickJumpsToTheLabelOfTheColourUnderThePointer) {
    // The mask picture is 100 by 100 and filled with 10, 20, 30, the colour SltMaskAdd ties to
    // label M. Any point inside it therefore picks choice 3, though only one choice is counted.
    Start(
        "<SltMaskAdd 3,M,10,20,30>\r\n"
        "<SltMaskSet sel3_mask.bmp>\r\n"
        "<SltMaskRun>\r\n"
        "[M]\r\n"
        "mask<KW>\r\n");
    main.Update();
    ASSERT_EQ(State().choiceMode, 2);
    EXPECT_EQ(State().maskChoiceCount, 1);
    KeyUp(VK_ESCAPE);
    Frame();
    EXPECT_NE(main.GetQueuedCommand(), 12) << "no hiding while mask choices wait";
    PointAt(150, 50);  // outside the mask picture
    Click();
    Frame();
    EXPECT_EQ(State().choiceMode, 2);
    PointAt(50, 50);
    Click();
    Frame();
    EXPECT_EQ(State().choiceMode, 0);
    EXPECT_EQ(main.IsPageWaiting(), 1);
    EXPECT_STREQ(State().messages[0].chars[3].text, "k");
}

// For command 8 the pixels x 33 to 111 and y 577 to 591 hit, while 32, 112, 576 and 592 miss. The
// ids do not rise from left to right: 11 stands before 10.
TEST(ButtonBar, HitBoundsAreExclusive) {
    struct Case {
        int x, y, id;
    } cases[] = {{33, 577, 8},  {32, 580, -1}, {111, 591, 8}, {112, 580, -1}, {33, 576, -1}, {33, 592, -1},
                 {157, 580, 9}, {236, 580, -1}, {283, 580, 11}, {405, 580, 10}, {534, 580, 5}, {613, 580, -1}};
    for (const Case& c : cases) EXPECT_EQ(HitTestButtonBar(c.x, c.y), c.id) << c.x << "," << c.y;
}

TEST_F(GameMainChoice, TheBarIsDrawnOnlyWithTheScriptsIconAndTheSettingsSwitch) {
    Start("abc<KW>\r\n");
    main.Start();  // the parts pictures
    CDirectDrawSurface target;
    ASSERT_EQ(target.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    struct Case {
        uint32_t icon;
        int32_t bar;
        // Both switches must be on, and the setting must be exactly 1: a 2 draws nothing.
        bool drawn;
    } cases[] = {{1, 1, true}, {0, 1, false}, {1, 0, false}, {1, 2, false}};
    PointAt(5, 5);
    for (const Case& c : cases) {
        // The target is wiped for each case, otherwise the green of the first case would still be
        // there in the hidden ones.
        target.FillRect(0, 0, 800, 600, 0, 0, 0);
        State().systemIcon = c.icon;
        Settings().buttonBar = c.bar;
        main.DrawButtonBar(&target);
        EXPECT_EQ(Pixel(target, 40, 580), c.drawn ? 0x00FF00u : 0u) << c.icon << " " << c.bar;
    }
    // Lit while hovered; auto also while auto mode is on.
    State().systemIcon = 1;
    Settings().buttonBar = 1;
    Settings().autoMode = 1;
    PointAt(40, 580);
    main.DrawButtonBar(&target);
    // Blue is the lit look. Command 8 is lit by the pointer, 10 by auto mode, and 9 between them
    // stays plain.
    EXPECT_EQ(Pixel(target, 40, 580), 0x0000FFu);
    EXPECT_EQ(Pixel(target, 160, 580), 0x00FF00u);
    EXPECT_EQ(Pixel(target, 410, 580), 0x0000FFu);
    main.Stop();
}

TEST_F(GameMainChoice, AClickOnAShownBarButtonQueuesItsCommandInsteadOfAdvancing) {
    Start("abc<KW>\r\ndef<KW>\r\n");
    main.Update();
    Frame();
    const int32_t line = State().lineIndex;
    PointAt(40, 580);
    Settings().buttonBar = 1;
    // The pointer is already on the button, so only the script's icon decides whether the same
    // click advances the story or queues a command.
    State().systemIcon = 0;
    Click();
    Frame();
    EXPECT_EQ(main.IsCommandPending(), 0) << "hidden bar: an ordinary click";
    EXPECT_GT(State().lineIndex, line);
    Frame();
    State().systemIcon = 1;
    const int32_t next = State().lineIndex;
    Click();
    Frame();
    EXPECT_EQ(main.GetQueuedCommand(), 8);
    EXPECT_EQ(main.IsPageWaiting(), 1);
    EXPECT_EQ(State().lineIndex, next);
}

TEST_F(GameMainChoice, AMouseMoveOntoAnotherBarButtonRedraws) {
    Start("abc<KW>\r\n");
    struct Move {
        int x, y, redraw;
    } moves[] = {{40, 580, 1}, {60, 580, 0}, {160, 580, 1}, {160, 300, 1}, {170, 300, 0}};
    for (const Move& m : moves) {
        main.SetWindowsRedraw(0);
        main.EventProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(m.x, m.y));
        EXPECT_EQ(main.GetWindowsRedraw(), m.redraw) << m.x << "," << m.y;
    }
}

TEST_F(GameMainChoice, TheNameChipTakesTheSpeakersCellOrStaysEmpty) {
    Start("【ルカ】\r\nabc<KW>\r\n");
    main.Start();
    main.Update();
    CDirectDrawSurface* chip = main.GetImagePool().GetSurface(State().windowRecords[7].image);
    ASSERT_NE(chip, nullptr);
    const CAlphaPlane* plane = chip->GetAlphaPlane();
    // Alpha rows follow each other without padding, so a pixel lies at y times width plus x.
    auto alpha = [&](int x, int y) { return plane->GetData()[y * plane->GetWidth() + x]; };
    // The speaker line's frame ends before the page: the next frame's step draws the chip.
    Frame();
    EXPECT_EQ(Pixel(*chip, 0, 0), 0x00FF00u);
    EXPECT_EQ(Pixel(*chip, 55, 31), 0x00FF00u);
    EXPECT_EQ(alpha(10, 10), 200);
    // A name that is not in the CSV clears colour and alpha, so the last speaker's chip does not
    // stay.
    main.DrawNameChip("誰");
    EXPECT_EQ(Pixel(*chip, 10, 10), 0u);
    EXPECT_EQ(alpha(10, 10), 0);
    CDirectDrawSurface log;
    ASSERT_EQ(log.Create(200, 100, CDirectDrawSurface::kSystemMemory), 0);
    main.DrawNameChipAt(&log, 100, 50, "ルカ");
    // Full green is expected although the cell's alpha is 200: blending over black would give a
    // green of 200, not 255. The pixel at x 99 shows that nothing is drawn left of the given
    // place.
    EXPECT_EQ(Pixel(log, 100, 50), 0x00FF00u);
    EXPECT_EQ(Pixel(log, 99, 50), 0u);
    main.Stop();
}

}  // namespace
