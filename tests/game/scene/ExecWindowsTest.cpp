/*
 * Runs the text window commands, the button bar switch and the return to the title through both
 * command halves and checks the window records they leave. Records 0 to 2 are the windows and 3 to
 * 5 their text planes, so window n always pairs with record n + 3. Commands that place, order or
 * show a window have to change both records together.
 */
#include "screens/dialogs/ConfirmDialog.h"
#include "tests/game/scene/ExecFixture.h"

namespace {

using exectest::ExecTest;
using exectest::Pixel;

using WindowCommands = ExecTest;

TEST_F(WindowCommands, WinPosPlacesTheCurrentWindowAndDefPutsItBack) {
    struct Row {
        const char* line;
        int32_t x, y;
        uint32_t flag;
    } rows[] = {
        {"<WinPos 100,50>", 100, 50, 1},
        {"<WinPos Def,Def>", 0, 400, 0},
        {"<WinPos -20,10>", -20, 10, 1},
        {"<WinPos def>", 0, 400, 0},
        {"<WinPos 100,Def>", 0, 400, 0},
    };
    // WinPos names no window itself, so the current one is chosen first; its text plane is record
    // 4.
    Run("<WinCurrent 1>");
    ASSERT_EQ(State().currentWindow, 1);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ASSERT_EQ(Run(r.line), CScript::kWindow);
        const WindowRecord* w = State().windowRecords;
        EXPECT_EQ(w[1].x, r.x);
        EXPECT_EQ(w[1].y, r.y);
        // The text plane follows its window at a fixed offset of 46,32. For -20,10 it lands at
        // 26,42. A Def in either place, as in 100,Def, puts both coordinates back to 0,400.
        EXPECT_EQ(w[4].x, r.x + 46);
        EXPECT_EQ(w[4].y, r.y + 32);
        EXPECT_EQ(State().windowPosition, r.flag);
        EXPECT_EQ(w[0].y, 400) << "other windows stay";
        EXPECT_EQ(w[3].x, 46);
    }
}

TEST_F(WindowCommands, WinSetPryPutsEachTextDirectlyInFrontOfItsWindow) {
    ASSERT_EQ(Run("<WinSetPry 3,1,2>"), CScript::kWindow);
    const WindowRecord* w = State().windowRecords;
    // A window given n gets priority 10n + 1 and its text 10n, so 3 becomes 31 and 30. The higher
    // number is drawn first, which leaves the text directly in front of its own window.
    const int32_t expected[6] = {31, 11, 21, 30, 10, 20};
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(w[k].priority, expected[k]) << k;
    // Run sorts only the layers, so the window order has to be sorted here.
    SortWindowOrder(State());
    // Drawn first to last: window 0 and its text, window 2 and its text, window 1 and its text.
    const int32_t order[6] = {0, 3, 2, 5, 1, 4};
    for (int32_t k = 0; k < 6; ++k) EXPECT_EQ(State().windowOrder[k], order[k]) << k;
}

TEST_F(WindowCommands, WinImageGivesTheWindowItsPictureAndAGreyTextPlaneOfTheSameSize) {
    Run("<WinCurrent 2>");
    // Shown beforehand, so the zeros checked below prove that WinImage hides the window and its
    // text until the next WinFrame.
    Run("<WinFrame ON>");
    ASSERT_EQ(Run("<WinImage win.bmp>"), CScript::kWindowImage);
    // References into the live state: the last two checks see what the second WinFrame writes.
    const WindowRecord& back = State().windowRecords[2];
    const WindowRecord& text = State().windowRecords[5];
    EXPECT_EQ(std::string(back.file), "win.bmp");
    EXPECT_EQ(back.rate, 100);
    EXPECT_EQ(back.kind, 2);
    EXPECT_EQ(back.visible, 0);
    EXPECT_EQ(text.visible, 0);
    EXPECT_EQ(text.used, 1);
    EXPECT_EQ(text.kind, 2);
    CDirectDrawSurface* picture = Picture(back);
    CDirectDrawSurface* grey = Picture(text);
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(picture->GetWidth(), 640);
    EXPECT_EQ(grey->GetWidth(), 640);
    EXPECT_EQ(grey->GetHeight(), 180);
    // The last pixel shows that the grey fill covers the full 640 by 180. Its alpha is 128, not
    // the 200 of win.bmp.
    EXPECT_EQ(Pixel(*grey, 639, 179), 0x808080u);
    EXPECT_EQ(ExecTest::Alpha(grey, 639, 179), 128);
    Run("<WinFrame ON>");
    EXPECT_EQ(back.visible, 1);
    EXPECT_EQ(text.visible, 1);
}

TEST_F(WindowCommands, AWinImageThatIsMissingLeavesBothRecordsEmptyButUsed) {
    Run("<WinImage none.bmp>");
    // A failed load still leaves a surface in the pool for both records, with a width of 0 instead
    // of a null pointer.
    EXPECT_EQ(Picture(State().windowRecords[0])->GetWidth(), 0);
    EXPECT_EQ(Picture(State().windowRecords[3])->GetWidth(), 0);
    EXPECT_EQ(State().windowRecords[3].visible, 0);
}

using SystemCommands = ExecTest;

TEST_F(SystemCommands, SystemIconSwitchesTheButtonBar) {
    const struct {
        const char* line;
        // ON is matched in either case, and a missing argument counts as off.
        uint32_t on;
    } rows[] = {{"<SystemIcon ON>", 1}, {"<SystemIcon OFF>", 0}, {"<SystemIcon on>", 1}, {"<SystemIcon>", 0}};
    for (const auto& r : rows) {
        ASSERT_EQ(Run(r.line), CScript::kWindow);
        EXPECT_EQ(State().systemIcon, r.on) << r.line;
    }
}

TEST_F(SystemCommands, TitleReturnAnswersYesAndTheNextFrameLeavesTheStory) {
    ASSERT_EQ(Run("<TitleReturn>"), CScript::kWindow);
    EXPECT_EQ(app->GetConfirmDialog()->GetAnswer(), CConfirmDialog::kYes);
    EXPECT_EQ(Settings().reserved10764, 1);
    // The command only prepares the answer. Checking that nothing is stopped yet ties the stop
    // below to the Update call.
    ASSERT_FALSE(main.GetWaitLink()->IsStopped());
    main.Update();
    EXPECT_TRUE(main.GetWaitLink()->IsStopped()) << "the story was left";
}

}  // namespace
