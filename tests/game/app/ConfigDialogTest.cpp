/*
 * Drives the modal option dialog from a callback that runs while DoModal waits, pressing its
 * controls and reading the results. The dialog edits a copy of the settings: button 1029 writes
 * the copy into the live SystemData, while 1030 and the close box drop it. Button 1031 puts the
 * copy back to the defaults. Tests therefore set the live values first, open a tab, check the copy
 * inside the callback and the live values after it. The last test reaches the dialog through menu
 * commands and the story's queue.
 */
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "engine/app/NUVApp.h"
#include "game/app/GameApp.h"
#include "game/data/SystemData.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "platform/CommCtrl.h"
#include "platform/DialogInput.h"
#include "platform/Display.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "screens/dialogs/ConfigDialog.h"
#include "tests/game/support/AppFixture.h"

namespace {

// The option dialog over the application's window, with the program's dialogs and bitmaps.
class ConfigDialogTest : public AppFixture {
protected:
    // The order matters: the audio choice is in the environment before the application starts, the
    // resources and class name are set before the window is created, and the display needs the
    // window's handle. The settings come last, with two named characters and a volume of 30 that
    // later tests recognise.
    void SetUp() override {
        setenv("NUV_AUDIO", "null", 1);
        AppFixture::SetUp();
        g_hInstance = nuv::ToInstance(&nuv::g_programResources);
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        std::strcpy(g_titleBuffer, "Velmora");
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        app->GetWindow()->SetClientSize(800, 600);
        ASSERT_EQ(app->GetDraw()->Init(app->GetWindow()->GetHandle(), 800, 600, 0, 0x800, 0), 1u);
        app->GetFontDraw()->Init();
        Live() = SystemData{};
        std::strcpy(Live().characterNames[0], "Aki");
        std::strcpy(Live().characterNames[1], "Ren");
        Live().characterColours[1] = RGB(10, 20, 30);
        Live().textSpeed = 4;
        Live().bgmVolume = 30;
    }
    void TearDown() override {
        app->GetWindow()->Destroy();
        g_hInstance = nullptr;
        AppFixture::TearDown();
    }
    // A reference into the application's own settings, so assigning through it changes what the
    // next opened dialog copies.
    SystemData& Live() { return app->GetScript()->GetGameData().GetSystemData(); }
    // Valid while the application lives. GetCopy on it is the edited copy, not the live settings.
    CConfigDialog& Dialog() { return *app->GetConfigDialog(); }
    // Opens the dialog on `tab`; `work` acts while it is open and then presses `button`.
    void Open(int tab, std::function<void(HWND)> work, int button = 1030) {
        // The callback must be registered before DoModal, which returns only once the dialog has
        // closed. A failed ASSERT inside `work` leaves just `work`, so the button is still pressed
        // and the dialog cannot hang the run.
        nuv::headless::OnDialog([&, work, button](HWND d) {
            work(d);
            // `work` may have closed the dialog itself, and then there is no button left to press.
            if (IsWindow(d)) nuv::dialog::Click(GetDlgItem(d, button));
        });
        // The result is 1 after applying, cancelling and the close box alike, so it does not tell
        // whether the settings were taken.
        EXPECT_EQ(Dialog().DoModal(tab), 1u);
    }
};

TEST_F(ConfigDialogTest, OpensCentredOnItsTabWithFourTabs) {
    Open(3, [&](HWND d) {
        HWND tab = GetDlgItem(d, 1032);
        EXPECT_EQ(SendMessageA(tab, TCM_GETITEMCOUNT, 0, 0), 4);
        // Tabs count from 1 in DoModal and GetCurrentTab but from 0 in the control: tab 3 is
        // selection 2 here, and selecting 3 below gives current tab 4.
        EXPECT_EQ(SendMessageA(tab, TCM_GETCURSEL, 0, 0), 2);
        // Page numbers do not follow the tab order: tabs 1 to 4 show pages 110, 111, 113 and 112.
        EXPECT_TRUE(nuv::dialog::Page(d, 113));
        EXPECT_TRUE(nuv::dialog::Shown(nuv::dialog::Page(d, 113)));
        RECT o, w;
        GetWindowRect(app->GetWindow()->GetHandle(), &o);
        GetWindowRect(d, &w);
        // Halving odd sizes drops a half, so the centres may differ by one pixel.
        EXPECT_NEAR((o.left + o.right) / 2, (w.left + w.right) / 2, 1);
        EXPECT_NEAR((o.top + o.bottom) / 2, (w.top + w.bottom) / 2, 1);
        // Another tab replaces the page, with its own tooltips.
        nuv::dialog::SelectTab(tab, 3);
        // The old page is gone, not merely hidden, so handles taken from it are no longer usable
        // after a tab change.
        EXPECT_FALSE(nuv::dialog::Page(d, 113));
        EXPECT_EQ(nuv::dialog::ToolTip(nuv::dialog::Control(d, 1045, 112)), "ＢＧＭのボリューム設定です。");
        EXPECT_EQ(Dialog().GetCurrentTab(), 4);
    });
}

// Each control writes its field of the copy; 更新 brings the copy into the live settings.
TEST_F(ConfigDialogTest, EachControlStoresItsField) {
    // One row is one control: `act` works it, and `field` reads the result from whichever
    // SystemData it is given, so the same function checks the copy and the live settings.
    struct Row {
        const char* name;
        int tab;
        // Needed beside the id because pages reuse ids: 1037 is the outline box on page 110 and
        // the text speed bar on page 111.
        WORD page;
        int id;
        std::function<void(HWND)> act;
        std::function<int32_t(const SystemData&)> field;
        int32_t want;
    };
    using D = const SystemData&;
    auto click = [](HWND c) { nuv::dialog::Click(c); };
    auto track = [](int pos) { return [pos](HWND c) { nuv::dialog::MoveTrackbar(c, pos); }; };
    auto type = [](const char* t) { return [t](HWND c) { nuv::dialog::Type(c, t); }; };
    // Speed, delay and volume bars run backwards: position 7 of 10 stores 3, and 40 of 100 stores
    // 60. The red bar stores its position as it is. Number fields are held to 0 to 255, so 300
    // stores 255 and -5 stores 0.
    const Row rows[] = {
        {"anti-aliasing", 1, 110, 1034, click, [](D s) { return s.antialias; }, 1},
        {"shadow", 1, 110, 1035, click, [](D s) { return s.shadow; }, 1},
        {"bold", 1, 110, 1036, click, [](D s) { return s.bold; }, 1},
        {"outline", 1, 110, 1037, click, [](D s) { return s.outline; }, 1},
        {"speaker colours", 2, 111, 1040, click, [](D s) { return int32_t{s.speakerColours}; }, 1},
        {"text speed fast", 2, 111, 1037, track(10), [](D s) { return s.textSpeed; }, 0},
        {"text speed slow", 2, 111, 1037, track(0), [](D s) { return s.textSpeed; }, 10},
        {"auto page", 2, 111, 1041, click, [](D s) { return s.autoMode; }, 1},
        {"auto delay", 2, 111, 1038, track(7), [](D s) { return s.autoDelay; }, 3},
        {"auto voice delay", 2, 111, 1044, track(2), [](D s) { return s.autoVoiceDelay; }, 8},
        {"read colour on", 2, 111, 1042, click, [](D s) { return s.readColourOn; }, 1},
        {"window shown", 3, 113, 1042, click, [](D s) { return s.windowDisplay; }, 1},
        {"red bar", 3, 113, 1043, track(200), [](D s) { return s.windowColour[0]; }, 200},
        {"green field", 3, 113, 1050, type("77"), [](D s) { return s.windowColour[1]; }, 77},
        {"blue field over", 3, 113, 1052, type("300"), [](D s) { return s.windowColour[2]; }, 255},
        {"alpha field under", 3, 113, 1054, type("-5"), [](D s) { return s.windowAlpha; }, 0},
        {"bgm volume", 4, 112, 1045, track(100), [](D s) { return s.bgmVolume; }, 0},
        {"se volume", 4, 112, 1047, track(40), [](D s) { return s.seVolume; }, 60},
        {"voice volume", 4, 112, 1049, track(0), [](D s) { return s.voiceVolume; }, 100},
        {"bgm mute", 4, 112, 1046, click, [](D s) { return s.bgmMute; }, 1},
        {"se mute", 4, 112, 1048, click, [](D s) { return s.seMute; }, 1},
        {"voice mute", 4, 112, 1050, click, [](D s) { return s.voiceMute; }, 1},
        {"lower bgm", 4, 112, 1052, click, [](D s) { return s.lowerBgmForVoice; }, 1},
    };
    for (const Row& r : rows) {
        // The row before was applied to the live settings, so they are reset for this one.
        Live() = SystemData{};
        Live().windowColour[2] = 9;
        // These fields have rows that expect 0. Starting at 5 lets the check that the live value
        // still differs mean something, and 5 is not the other expected text speed, 10, either.
        Live().textSpeed = Live().bgmVolume = Live().windowAlpha = 5;
        Open(
            r.tab,
            [&](HWND d) {
                // The handle is looked up inside the callback because the page exists only while
                // the dialog is open.
                HWND c = nuv::dialog::Control(d, r.id, r.page);
                ASSERT_TRUE(c) << r.name;
                r.act(c);
                EXPECT_EQ(r.field(Dialog().GetCopy()), r.want) << r.name;
                EXPECT_NE(r.field(Live()), r.want) << r.name << ": the live settings wait for 更新";
            },
            1029);
        // Open has pressed 1029 by now, so the value must have moved from the copy to the live
        // settings.
        EXPECT_EQ(r.field(Live()), r.want) << r.name;
    }
}

TEST_F(ConfigDialogTest, NumberFieldsAreCorrectedInTheFieldAndMoveTheirBar) {
    Open(3, [&](HWND d) {
        HWND page = nuv::dialog::Page(d, 113);
        // Field 1044 and bar 1043 show the same number. The correction has to reach the visible
        // text as well as the bar, or the user would see 300 while 255 is stored.
        nuv::dialog::Type(GetDlgItem(page, 1044), "300");
        char text[8];
        GetDlgItemTextA(page, 1044, text, sizeof text);
        EXPECT_STREQ(text, "255");
        EXPECT_EQ(SendDlgItemMessageA(page, 1043, TBM_GETPOS, 0, 0), 255);
        nuv::dialog::Type(GetDlgItem(page, 1044), "-5");
        GetDlgItemTextA(page, 1044, text, sizeof text);
        EXPECT_STREQ(text, "0");
        EXPECT_EQ(Dialog().GetCopy().windowColour[0], 0);
        // A bar writes its number into the field.
        nuv::dialog::MoveTrackbar(GetDlgItem(page, 1053), 128);
        GetDlgItemTextA(page, 1054, text, sizeof text);
        EXPECT_STREQ(text, "128");
    });
}

TEST_F(ConfigDialogTest, MuteAllThenOneUnmute) {
    Open(4, [&](HWND d) {
        HWND page = nuv::dialog::Page(d, 112);
        nuv::dialog::Click(GetDlgItem(page, 1051));
        for (int id : {1046, 1048, 1050}) EXPECT_EQ(IsDlgButtonChecked(page, id), BST_CHECKED) << id;
        // A reference to the dialog's copy, so the clicks that follow show through it without
        // fetching it again.
        const SystemData& c = Dialog().GetCopy();
        // The four flags add up to 4 only if the one click set them all.
        EXPECT_EQ(c.allMute + c.bgmMute + c.seMute + c.voiceMute, 4);
        // Unmuting the voice has to clear the common flag too, since not all are muted any more,
        // but must leave the other two, hence the sum of 2.
        nuv::dialog::Click(GetDlgItem(page, 1050));
        EXPECT_EQ(IsDlgButtonChecked(page, 1051), BST_UNCHECKED);
        EXPECT_EQ(c.allMute, 0);
        EXPECT_EQ(c.voiceMute, 0);
        EXPECT_EQ(c.bgmMute + c.seMute, 2);
    });
}

TEST_F(ConfigDialogTest, DefaultsThenCancelLeaveTheLiveSettingsAndDefaultsThenApplyTakeThem) {
    // A mark the defaults must not erase, checked after they have been applied.
    Live().pictureSeen[5] = 1;
    const SystemData before = Live();
    Open(2, [&](HWND d) {
        nuv::dialog::Click(GetDlgItem(d, 1031));
        // Relies on the default volume being something other than the 30 from SetUp.
        EXPECT_NE(Dialog().GetCopy().bgmVolume, 30);  // the copy is back at the defaults
        EXPECT_TRUE(nuv::dialog::Page(d, 111));       // the page made again
    });
    // This round ended with 1030, so the whole structure is compared to show that resetting the
    // copy changed nothing outside it.
    EXPECT_EQ(std::memcmp(&before, &Live(), sizeof before), 0);
    Open(
        2, [&](HWND d) { nuv::dialog::Click(GetDlgItem(d, 1031)); }, 1029);
    EXPECT_NE(Live().bgmVolume, 30);
    EXPECT_EQ(Live().pictureSeen[5], 1u);  // what the defaults keep
    // The close box drops the copy like 取り消し.
    Live().textSpeed = 6;
    Open(
        2, [&](HWND d) {
            // Position 0 would store a text speed of 10, as in the table above, so a live value
            // still at 6 shows that closing dropped the change. The button passed below is not
            // pressed, since the dialog is already gone.
            nuv::dialog::MoveTrackbar(nuv::dialog::Control(d, 1037, 111), 0);
            nuv::dialog::CloseBox(d);
        },
        1030);
    EXPECT_EQ(Live().textSpeed, 6);
}

TEST_F(ConfigDialogTest, ApplySetsTheMenuChecks) {
    HMENU bar = LoadMenuA(g_hInstance, MAKEINTRESOURCEA(115));
    // The bar is attached before the dialog opens, so that applying finds the items to check.
    app->GetWindow()->SetMenu(bar);
    Open(
        4, [&](HWND d) { nuv::dialog::Click(nuv::dialog::Control(d, 1051, 112)); }, 1029);
    // The click on 1051 reaches only the copy, and it is applying it that checks both commands.
    EXPECT_EQ(GetMenuState(bar, 40107, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    EXPECT_EQ(GetMenuState(bar, 40043, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
}

TEST_F(ConfigDialogTest, TheColourListShowsEachNamedCharacterInItsColour) {
    std::strcpy(Live().characterNames[3], "after a gap");
    Open(2, [&](HWND d) {
        HWND list = nuv::dialog::Control(d, 1035, 111);
        // Names 0, 1 and 3 are set and 2 is empty, so the list ends after two rows and the later
        // name is not shown.
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 2);  // up to the first empty name
        COLORREF text, back;
        nuv::dialog::RowColours(list, 1, &text, &back);
        EXPECT_EQ(back, RGB(10, 20, 30));
        // The text is the complement of the row's colour to stay readable: (10,20,30) gives
        // (245,235,225). The mask removes the top byte, which the inversion sets.
        EXPECT_EQ(text, ~RGB(10, 20, 30) & 0xFFFFFF);
        // The answer is queued first because the colour chooser opens and closes within the double
        // click.
        nuv::headless::QueueColour(RGB(200, 0, 0));
        nuv::dialog::DoubleClickRow(list, 0);
        EXPECT_EQ(Dialog().GetCopy().characterColours[0], RGB(200, 0, 0));
        // A cancelled chooser must leave the colour picked just before it.
        nuv::headless::QueueColourCancel();
        nuv::dialog::DoubleClickRow(list, 0);
        EXPECT_EQ(Dialog().GetCopy().characterColours[0], RGB(200, 0, 0));
        // The read colour: its button follows the switch.
        HWND page = nuv::dialog::Page(d, 111);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1036)));
        nuv::dialog::Click(GetDlgItem(page, 1042));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 1036)));
        nuv::headless::QueueColour(RGB(1, 2, 3));
        nuv::dialog::Click(GetDlgItem(page, 1036));
        const uint8_t* rgb = Dialog().GetCopy().readColour;
        // The read colour is kept as three bytes, red first: 1 * 65536 + 2 * 256 + 3 is 0x010203.
        // The character colours above are COLORREF values, with red in the low byte.
        EXPECT_EQ(rgb[0] * 65536 + rgb[1] * 256 + rgb[2], 0x010203);
    });
}

// The font list keeps TrueType Shift-JIS faces without "@", in their order, with the set face chosen.
TEST_F(ConfigDialogTest, TheFontListTakesJapaneseTrueTypeFacesOnly) {
    Open(1, [&](HWND d) {
        HWND page = nuv::dialog::Page(d, 110);
        HWND list = GetDlgItem(page, 1033);
        // Set in the copy before the faces arrive, because a face is matched with it as it is
        // added.
        std::strcpy(Dialog().GetCopy().fontFace, "Kept");
        // Two of the five faces pass. The others each break one rule: the leading "@", the
        // character set, or the font type.
        struct Face {
            const char* name;
            BYTE charset;
            DWORD type;
        } faces[] = {{"First", SHIFTJIS_CHARSET, TRUETYPE_FONTTYPE}, {"@Vertical", SHIFTJIS_CHARSET, TRUETYPE_FONTTYPE},
                     {"Latin", DEFAULT_CHARSET, TRUETYPE_FONTTYPE},   {"Bitmap", SHIFTJIS_CHARSET, 0},
                     {"Kept", SHIFTJIS_CHARSET, TRUETYPE_FONTTYPE}};
        // After the installed faces the page listed.
        for (const Face& f : faces) {
            LOGFONTA lf{};
            lf.lfCharSet = f.charset;
            std::strcpy(lf.lfFaceName, f.name);
            // Called as the system's enumeration would call it, with the page as the parameter.
            // The result 1 keeps an enumeration going, so rejected faces must return it too.
            EXPECT_EQ(CConfigDialog::EnumFontProc(&lf, nullptr, f.type, reinterpret_cast<LPARAM>(page)), 1);
        }
        // At least two, not exactly two, since the faces installed on the machine are in the list
        // as well.
        ASSERT_GE(SendMessageA(list, LB_GETCOUNT, 0, 0), 2);
        const LRESULT at = SendMessageA(list, LB_GETCURSEL, 0, 0);
        char text[40] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, "Kept");
        for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            EXPECT_NE(text[0], '@');
            EXPECT_STRNE(text, "Latin");
            EXPECT_STRNE(text, "Bitmap");
        }
        // Choosing an entry sets the face.
        nuv::dialog::PickItem(list, 0);
        char first[40] = {};
        SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(first));
        // Which face stands first depends on the machine, so the copy is compared with the list's
        // own text, not with a fixed name.
        EXPECT_STREQ(Dialog().GetCopy().fontFace, first);
    });
}

// The sample shows white characters on the window colour; with the shadow, black ones 2 pixels
// right and below.
TEST_F(ConfigDialogTest, TheFontSampleDrawsWithShadow) {
    // Pure blue keeps the background apart from the white characters and the black shadow when
    // pixels are counted.
    Live().windowColour[0] = 0;
    Live().windowColour[1] = 0;
    Live().windowColour[2] = 255;
    Live().shadow = 1;
    Open(1, [&](HWND d) {
        HWND page = nuv::dialog::Page(d, 110);
        HWND frame = GetDlgItem(page, 1053);
        // Sent directly, so the sample has been painted when the call returns and the image can be
        // read at once.
        SendMessageA(page, WM_PAINT, 0, 0);
        nuv::WindowImage image{};
        ASSERT_TRUE(nuv::LockWindowImage(frame, &image));
        int white = 0, black = 0, blue = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // Rows are `stride` pixels apart, which need not equal the width. Only exact
                // colours are counted, so blended edge pixels fall into none of the three sums.
                const uint32_t p = image.pixels[y * image.stride + x];
                white += p == 0xFFFFFF;
                black += p == 0x000000;
                blue += p == 0x0000FF;
            }
        // The limits are loose because the exact counts depend on the font.
        EXPECT_GT(white, 50);
        EXPECT_GT(black, 20);
        EXPECT_GT(blue, image.width * image.height / 2);
    });
}

TEST_F(ConfigDialogTest, TheSoundPagePaintsItsPicture) {
    Open(4, [&](HWND d) {
        HWND page = nuv::dialog::Page(d, 112);
        HWND picture = GetDlgItem(page, 1079);
        SendMessageA(page, WM_PAINT, 0, 0);
        nuv::WindowImage image{};
        ASSERT_TRUE(nuv::LockWindowImage(picture, &image));
        EXPECT_EQ(image.width, 260);
        // SRCPAINT puts the white shape, SRCAND the picture in it: the page's face colour shows
        // around the notes.
        int shape = 0;
        for (int i = 0; i < image.width * image.height; ++i) shape += image.pixels[i] != 0xF0F0F0;
        // Something must be drawn, but less than half the area: a picture copied without its mask
        // would fill the rectangle and also cover the corner checked below.
        EXPECT_GT(shape, 100);
        EXPECT_LT(shape, image.width * image.height / 2);
        EXPECT_EQ(image.pixels[0], 0xF0F0F0u);
    });
}

}  // namespace

namespace {

// Without the story the menu opens the dialog at once; with it, the story's queue opens it at
// its next frame, on the page asked for, once.
TEST_F(ConfigDialogTest, TheMenuOpensItAtOnceOrThroughTheStorysQueue) {
    HWND window = app->GetWindow()->GetHandle();
    int opened = 0, tab = 0;
    auto watch = [&](HWND d) {
        ++opened;
        // Read before the click, which ends the dialog.
        tab = Dialog().GetCurrentTab();
        nuv::dialog::Click(GetDlgItem(d, 1030));
    };
    nuv::headless::OnDialog(watch);
    app->EventProc(window, WM_COMMAND, 40035, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(tab, 4);
    // Being in the task list is what makes the story count as running, so the next command is
    // queued instead of opening the dialog.
    app->GetTaskList()->Add(app->GetGameMain(), CGameMain::kTaskPriority);
    app->EventProc(window, WM_COMMAND, 40110, 0);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(app->GetGameMain()->GetQueuedCommand(), 2);
    // Registered again ahead of the next expected opening, since the modal dialog waits until
    // something presses its button.
    nuv::headless::OnDialog(watch);
    app->GetGameMain()->RunSystemCommand();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(tab, 2);
    // Running the queued command also leaves the reveal mode at 0.
    EXPECT_EQ(app->GetGameMain()->GetRevealMode(), 0);
    // Key C while the story runs: once, by command 7 on the first page.
    app->EventProc(window, WM_KEYUP, 'C', 0);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(app->GetGameMain()->GetQueuedCommand(), 7);
    nuv::headless::OnDialog(watch);
    app->GetGameMain()->RunSystemCommand();
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(tab, 1);
    // Takes the story out of the list again before TearDown destroys the window.
    app->GetTaskList()->RemoveAll();
}

}  // namespace
