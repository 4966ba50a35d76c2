/*
 * Drives the application object through its message entry point, as a menu choice or a key would,
 * and checks what changes: settings words, menu marks, display mode, channel mutes and the command
 * queued for the story. The fixture builds a window, a hand-made menu bar and a display in place
 * of the normal start-up. Many checks compare things that can drift apart: the stored setting, the
 * mark on its item and the real state. The settings live in the script's game data, so a test can
 * also change them directly, without the menu noticing. The story takes a queued command only
 * after LinkStory has put it in the task list.
 */
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/log/ErrorLog.h"
#include "game/app/GameApp.h"
#include "game/data/SystemData.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/dialogs/CommandListDialog.h"
#include "platform/DialogInput.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "screens/modes/Title.h"
#include "tests/game/support/AppFixture.h"
#include "tests/support/Headless.h"

namespace {

// The game's menu bar in its shape (pop-ups, sub-pop-ups and ids); texts do not matter here.
const nuv::MenuItemResource kFile[] = {
    {40088, "R", 0, nullptr, 0}, {40102, "S", 0, nullptr, 0}, {40103, "L", 0, nullptr, 0}, {40047, "X", 0, nullptr, 0}};
// These items, like those of the two arrays below that carry MF_CHECKED, start out checked. A sync
// that set marks but never cleared old ones would therefore fail at the first row of the checks
// test.
const nuv::MenuItemResource kSizes[] = {{40015, "W", MF_CHECKED, nullptr, 0}, {40016, "F", MF_CHECKED, nullptr, 0}};
const nuv::MenuItemResource kSkip[] = {{40112, "A", MF_CHECKED, nullptr, 0}, {40113, "M", MF_CHECKED, nullptr, 0}};
// The last number of a pop-up entry is the length of the array it points to, written by hand: two
// for kSizes, and twelve for this array in kBar. Adding an item means raising that count as well,
// or the new item stays out of the menu.
const nuv::MenuItemResource kOptions[] = {
    {0, "S", MF_POPUP, kSizes, 2},           {40107, "A", MF_CHECKED, nullptr, 0}, {40108, "B", MF_CHECKED, nullptr, 0},
    {40038, "E", MF_CHECKED, nullptr, 0},    {40043, "V", MF_CHECKED, nullptr, 0}, {40040, "T", MF_CHECKED, nullptr, 0},
    {0, "M", MF_POPUP, kSkip, 2},            {40042, "C", MF_CHECKED, nullptr, 0}, {40109, "F", 0, nullptr, 0},
    {40110, "M", 0, nullptr, 0},             {40111, "W", 0, nullptr, 0},          {40035, "S", 0, nullptr, 0}};
const nuv::MenuItemResource kHelp[] = {{40129, "C", 0, nullptr, 0}, {40046, "V", 0, nullptr, 0}};
const nuv::MenuItemResource kBar[] = {
    {0, "F", MF_POPUP, kFile, 4},
    {0, "O", MF_POPUP, kOptions, 12},
    {40010, "M", 0, nullptr, 0},
    {0, "H", MF_POPUP, kHelp, 2}};
// 115 is the id SetUp asks for when it loads the bar.
const nuv::MenuResource kMenus[] = {{115, kBar, 4}};
const nuv::ResourceModule kModule = {nullptr, 0, nullptr, 0, kMenus, 1};

// The application with its window, menu bar and display, but without its start-up; the story's
// task is linked only when a test links it.
class GameAppMenu : public HeadlessTest {
protected:
    void SetUp() override {
        // Chosen before the sound manager's Init further down, so that the tests need no sound
        // device.
        setenv("NUV_AUDIO", "null", 1);
        HeadlessTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("nuvmenu" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        saved = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        // The log is turned on after the change of folder, because FullScreenSwitches looks for
        // errorlog.txt in dir.
        g_errorLog.SetMode(1);
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        std::strcpy(g_titleBuffer, "Velmora");
        app = std::make_unique<CGameApp>();
        g_pApp = app.get();
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        // The menu goes on before the client area is sized, since a menu bar takes its height from
        // the window.
        app->GetWindow()->SetMenu(LoadMenuA(nuv::ToInstance(&kModule), MAKEINTRESOURCEA(115)));
        app->GetWindow()->SetClientSize(800, 600);
        app->GetWindow()->CenterOnScreen();
        ASSERT_EQ(app->GetDraw()->Init(Hwnd(), 800, 600, 0, 0x800, 0), 1u);
        // Success is 0 here, whereas the window's Create and the display's Init report it with 1.
        ASSERT_EQ(app->GetSoundManager()->Init(nullptr), 0);
        Settings() = SystemData{};
    }
    void TearDown() override {
        // The tasks leave the list and the window goes while the application still exists. The
        // global pointer is cleared before the object it points to is deleted.
        app->GetTaskList()->RemoveAll();
        app->GetWindow()->Destroy();
        g_pApp = nullptr;
        app.reset();
        ReturnDisplayToGdi();
        g_errorLog.SetMode(0);
        // The process moves back first, so that it is not left standing in a deleted folder.
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(dir);
    }
    HWND Hwnd() { return app->GetWindow()->GetHandle(); }
    SystemData& Settings() { return app->GetScript()->GetGameData().GetSystemData(); }
    CGameMain* Story() { return app->GetGameMain(); }
    void LinkStory() { app->GetTaskList()->Add(Story(), CGameMain::kTaskPriority); }
    // The id fills the low word of wParam and the high word stays 0, which is how Windows reports
    // a choice from a menu. Printing the id shows which command failed inside a loop.
    void Command(UINT id) { EXPECT_EQ(app->EventProc(Hwnd(), WM_COMMAND, id, 0), 0) << id; }
    void AltEnter() { EXPECT_EQ(app->EventProc(Hwnd(), WM_SYSKEYUP, VK_RETURN, 0), 0); }
    void Key(WPARAM key) { EXPECT_EQ(app->EventProc(Hwnd(), WM_KEYUP, key, 0), 0); }
    uint32_t Full() { return app->GetDraw()->IsFullScreen(); }
    // MF_BYCOMMAND searches the sub-menus too, so nested items such as 40112 need no path.
    bool Checked(UINT id) { return (GetMenuState(GetMenu(Hwnd()), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    // How often the display went to full screen so far.
    int FullScreenSwitches() {
        // The log is read afresh on each call, so the count covers the whole test so far. It
        // counts only changes into full screen; going back to a window leaves it as it was.
        std::ifstream in(dir / "errorlog.txt", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int n = 0;
        for (size_t at = all.find("setdisplaymode fullscreen"); at != std::string::npos;
             at = all.find("setdisplaymode fullscreen", at + 1))
            ++n;
        return n;
    }

    std::filesystem::path dir, saved;
    std::unique_ptr<CGameApp> app;
};

TEST_F(GameAppMenu, TheChecksFollowTheSettingsWordsAndOnlyAOneChecks) {
    const UINT items[] = {40015, 40016, 40107, 40108, 40038, 40043, 40040, 40113, 40112, 40042};
    struct Row {
        const char* name;
        // A pointer to the member that the row sets. Null leaves all the settings at their
        // defaults.
        int32_t SystemData::*word;
        int32_t value;
        // 0 matches none of the ids in the list, so such a row expects the screen-size mark alone.
        UINT checked;  // besides the screen-size item
    } rows[] = {
        {"nothing", nullptr, 0, 0},
        {"all mute", &SystemData::allMute, 1, 40107},
        {"bgm mute", &SystemData::bgmMute, 1, 40108},
        {"se mute", &SystemData::seMute, 1, 40038},
        {"voice mute", &SystemData::voiceMute, 1, 40043},
        {"effects off", &SystemData::effectsOff, 1, 40040},
        {"skip unread", &SystemData::skipUnread, 1, 40113},
        {"auto page", &SystemData::autoMode, 1, 40112},
        {"cursor follow", &SystemData::cursorFollow, 1, 40042},
        {"a 2 is no mark", &SystemData::bgmMute, 2, 0},
        {"full screen", &SystemData::screenMode, 1, 0},
        {"an odd screen mode is a window", &SystemData::screenMode, 2, 0},
    };
    for (const Row& r : rows) {
        SystemData data{};
        // A fresh SystemData for each row means that one word at most differs from the defaults,
        // and any mark left from the row before must be cleared by the sync.
        if (r.word) data.*r.word = r.value;
        app->SyncMenuChecks(data);
        const bool full = r.word == &SystemData::screenMode && r.value == 1;
        for (UINT id : items) {
            // The two size items exclude each other. With screenMode 1, 40016 is expected and
            // 40015 is not; with screenMode 2, full is false and it is the other way round.
            const bool expected = id == r.checked || id == (full ? 40016u : 40015u);
            EXPECT_EQ(Checked(id), expected) << r.name << " " << id;
        }
    }
}

TEST_F(GameAppMenu, SetFullScreenSwitchesOnlyToTheOtherModeAndMarksIt) {
    app->SetFullScreen(1);
    EXPECT_EQ(Full(), 1u);
    EXPECT_TRUE(Checked(40016));
    EXPECT_FALSE(Checked(40015));
    // Asking for the mode already in use must not set the display again: the log still shows one
    // switch.
    app->SetFullScreen(1);
    EXPECT_EQ(FullScreenSwitches(), 1);
    app->SetFullScreen(0);
    EXPECT_EQ(Full(), 0u);
    EXPECT_TRUE(Checked(40015));
    EXPECT_FALSE(Checked(40016));
    EXPECT_EQ(Settings().screenMode, 0) << "the setting is not the switch's";
}

TEST_F(GameAppMenu, AltEnterTwiceComesBackToTheStartingModeAndSetting) {
    for (int32_t start : {0, 1}) {
        Settings().screenMode = start;
        // SetFullScreen leaves the setting alone, so the line above has to bring the setting into
        // step with the display before the keys are tried.
        app->SetFullScreen(static_cast<uint32_t>(start));
        AltEnter();
        EXPECT_EQ(Full(), start ? 0u : 1u) << start;
        EXPECT_EQ(Settings().screenMode, start ? 0 : 1) << start;
        EXPECT_EQ(Checked(40016), start == 0) << start;
        AltEnter();
        EXPECT_EQ(Full(), static_cast<uint32_t>(start)) << start;
        EXPECT_EQ(Settings().screenMode, start) << start;
        EXPECT_EQ(Checked(40016), start == 1) << start;
        EXPECT_EQ(Checked(40015), start == 0) << start;
    }
    // Another key with Alt does nothing.
    EXPECT_EQ(app->EventProc(Hwnd(), WM_SYSKEYUP, 'X', 0), 0);
    // The loop's last pass started from 1 and returned to it, so the display is in full screen
    // here, and the key X has to leave it there.
    EXPECT_EQ(Full(), 1u);
}

TEST_F(GameAppMenu, TheScreenSizeItemsSetTheSettingAndSwitchOnlyWhenNeeded) {
    Command(40016);
    EXPECT_EQ(Full(), 1u);
    EXPECT_EQ(Settings().screenMode, 1);
    EXPECT_TRUE(Checked(40016));
    // Already in full screen: only the setting.
    Settings().screenMode = 0;
    Command(40016);
    EXPECT_EQ(Settings().screenMode, 1);
    EXPECT_EQ(FullScreenSwitches(), 1);

    Command(40015);
    EXPECT_EQ(Full(), 0u);
    EXPECT_EQ(Settings().screenMode, 0);
    EXPECT_TRUE(Checked(40015));
    // The same mismatch the other way round: the display is a window while the word says full
    // screen.
    Settings().screenMode = 1;
    Command(40015);
    EXPECT_EQ(Settings().screenMode, 0);
    EXPECT_EQ(FullScreenSwitches(), 1);
}

TEST_F(GameAppMenu, DeactivationInFullScreenGoesToAWindowAndKeepsTheSetting) {
    Command(40016);
    ASSERT_EQ(Full(), 1u);
    EXPECT_EQ(app->EventProc(Hwnd(), WM_ACTIVATEAPP, 0, 0), 0);
    EXPECT_EQ(Full(), 0u);
    // The setting stays 1 although the display is now a window, and the marks follow the display.
    // Code that needs the real mode must therefore ask the display, not the setting.
    EXPECT_EQ(Settings().screenMode, 1);
    EXPECT_TRUE(Checked(40015));
    EXPECT_FALSE(Checked(40016));
    // Activation brings nothing back by itself.
    EXPECT_EQ(app->EventProc(Hwnd(), WM_ACTIVATEAPP, 1, 0), 0);
    EXPECT_EQ(Full(), 0u);
}

TEST_F(GameAppMenu, MutingAllThenUnmutingAllUnmutesEveryGroup) {
    struct Row {
        const char* name;
        int32_t SystemData::*before;
    } rows[] = {{"none muted", nullptr}, {"bgm muted", &SystemData::bgmMute},
                {"se muted", &SystemData::seMute}, {"voice muted", &SystemData::voiceMute}};
    CSoundChannel* bgm = app->GetScript()->GetSoundChannel(0);
    CSoundChannel* voice = app->GetScript()->GetSoundChannel(5);
    for (const Row& r : rows) {
        Settings() = SystemData{};
        if (r.before) Settings().*r.before = 1;
        // The first use sets all four words, including one that was already 1. The second clears
        // all four instead of restoring the earlier state: a row that began with only bgmMute at 1
        // ends with it at 0.
        Command(40107);
        for (int32_t SystemData::*w : {&SystemData::allMute, &SystemData::bgmMute, &SystemData::seMute,
                                       &SystemData::voiceMute})
            EXPECT_EQ(Settings().*w, 1) << r.name;
        for (UINT id : {40107u, 40108u, 40038u, 40043u}) EXPECT_TRUE(Checked(id)) << r.name << " " << id;
        EXPECT_EQ(bgm->GetSoundBuffer()->IsMute(), 1u) << r.name;
        Command(40107);
        for (int32_t SystemData::*w : {&SystemData::allMute, &SystemData::bgmMute, &SystemData::seMute,
                                       &SystemData::voiceMute})
            EXPECT_EQ(Settings().*w, 0) << r.name;
        for (UINT id : {40107u, 40108u, 40038u, 40043u}) EXPECT_FALSE(Checked(id)) << r.name << " " << id;
        EXPECT_EQ(bgm->GetSoundBuffer()->IsMute(), 0u) << r.name;
        EXPECT_EQ(voice->GetSoundBuffer()->IsMute(), 0u) << r.name;
    }
}

TEST_F(GameAppMenu, EachToggleFlipsItsWordAndItsMarkAndTheMutesReachTheChannels) {
    struct Row {
        UINT id;
        int32_t SystemData::*word;
        int channel;  // -1: no sound
    } rows[] = {{40108, &SystemData::bgmMute, 1},        {40038, &SystemData::seMute, 3},
                {40043, &SystemData::voiceMute, 6},      {40040, &SystemData::effectsOff, -1},
                {40112, &SystemData::autoMode, -1},      {40113, &SystemData::skipUnread, -1},
                {40042, &SystemData::cursorFollow, -1}};
    for (const Row& r : rows) {
        // This resets only the words, not the marks or the channels. The rows still don't disturb
        // each other, because the second command of each row switches its item off again.
        Settings() = SystemData{};
        Command(r.id);
        EXPECT_EQ(Settings().*r.word, 1) << r.id;
        EXPECT_TRUE(Checked(r.id)) << r.id;
        if (r.channel >= 0) {
            EXPECT_EQ(app->GetScript()->GetSoundChannel(r.channel)->GetSoundBuffer()->IsMute(), 1u) << r.id;
        }
        // Muting one group must not count as muting everything.
        EXPECT_EQ(Settings().allMute, 0) << r.id;
        Command(r.id);
        EXPECT_EQ(Settings().*r.word, 0) << r.id;
        EXPECT_FALSE(Checked(r.id)) << r.id;
        if (r.channel >= 0) {
            EXPECT_EQ(app->GetScript()->GetSoundChannel(r.channel)->GetSoundBuffer()->IsMute(), 0u) << r.id;
        }
    }
}

TEST_F(GameAppMenu, AutoModeFromTheSettingsFileEndsAtTheStorysStartAndSoDoesItsMark) {
    // system.dat kept auto on: the mark shows it at start-up, then a story's start (or a load)
    // switches auto off, and the mark must follow; the next use of the item then turns it on.
    Settings().autoMode = 1;
    app->SyncMenuChecks(Settings());
    ASSERT_TRUE(Checked(40112));
    // Called directly, without linking the story: the reset alone has to clear both the word and
    // the mark.
    Story()->ResetState();
    EXPECT_EQ(Settings().autoMode, 0);
    EXPECT_FALSE(Checked(40112));
    Command(40112);
    EXPECT_EQ(Settings().autoMode, 1);
    EXPECT_TRUE(Checked(40112));
}

TEST_F(GameAppMenu, TheStorysQueueTakesTheCommandsOnlyWhenItMayRunThem) {
    // kWaiting and kReplay also link the story; they differ from kLinked only in the stopped wait
    // link or in the scene mode set below.
    enum Link { kNotLinked, kLinked, kWaiting, kReplay };
    struct Row {
        const char* name;
        bool key;
        UINT id;  // a command or a key
        Link story;
        // The number expected in the story's queue, where 0 means that nothing was queued.
        int32_t queued;
    } rows[] = {
        {"save", false, 40102, kLinked, 8},
        {"save, story not running", false, 40102, kNotLinked, 0},
        {"save, story waits for a child", false, 40102, kWaiting, 0},
        {"save in a scene replay", false, 40102, kReplay, 0},
        {"load", false, 40103, kLinked, 9},
        {"load, story waits for a child", false, 40103, kWaiting, 0},
        {"font page", false, 40109, kLinked, 1},
        {"message page", false, 40110, kLinked, 2},
        {"window page", false, 40111, kLinked, 3},
        {"sound page", false, 40035, kLinked, 4},
        {"sound page, story not running", false, 40035, kNotLinked, 0},
        {"message skip", false, 40010, kLinked, 11},
        {"message skip, story not running", false, 40010, kNotLinked, 0},
        {"an unknown id", false, 40999, kLinked, 0},
        {"key L", true, 'L', kLinked, 9},
        {"key L, story not running", true, 'L', kNotLinked, 0},
        {"key C", true, 'C', kLinked, 7},
        {"key C, story waits for a child", true, 'C', kWaiting, 0},
        {"key S is the story's own", true, 'S', kLinked, 0},
    };
    for (const Row& r : rows) {
        // All the rows share one story object, so its link, queue, wait link and scene mode are
        // set again each time. Otherwise a command queued by one row would still be there for the
        // next, and a row expecting 0 would fail.
        app->GetTaskList()->RemoveAll();
        Story()->QueueSystemCommand(0);
        Story()->GetWaitLink()->SetStopped(r.story == kWaiting ? 1 : 0);
        Story()->SetSceneMode(r.story == kReplay ? 1 : 0, 0);
        if (r.story != kNotLinked) LinkStory();
        if (r.key)
            Key(r.id);
        else
            Command(r.id);
        EXPECT_EQ(Story()->GetQueuedCommand(), r.queued) << r.name;
        EXPECT_EQ(Story()->IsCommandPending(), r.queued != 0 ? 1 : 0) << r.name;
    }
    Story()->SetSceneMode(0, 0);
}

TEST_F(GameAppMenu, KeyLDoesNothingWhileLoadIsGreyed) {
    LinkStory();
    // Either flag alone has to block the key. Windows keeps greyed and disabled as separate bits,
    // so a test for just one of them would let the other through.
    for (UINT flag : {MF_GRAYED, MF_DISABLED}) {
        Story()->QueueSystemCommand(0);
        EnableMenuItem(GetMenu(Hwnd()), 40103, MF_BYCOMMAND | flag);
        Key('L');
        EXPECT_EQ(Story()->GetQueuedCommand(), 0) << flag;
    }
    // In the application's own method 1 enables the item, since the key works afterwards. In the
    // Win32 function of the same name, used above, a 1 is MF_GRAYED.
    app->EnableMenuItem(40103, 1);
    Key('L');
    EXPECT_EQ(Story()->GetQueuedCommand(), 9);
}

TEST_F(GameAppMenu, LoadOnTheTitleIsItsLoadButtonAndInTheStoryIsQueued) {
    CTitle* title = app->GetTitle();
    title->Start();
    EXPECT_EQ(app->CanUseSystemMenu(), 1u) << "the title runs";
    // The title greys the load item, so the key does nothing; the command acts as its button.
    Key('L');
    EXPECT_EQ(title->GetState(), CTitle::kBegin);
    Command(40103);
    EXPECT_EQ(title->GetState(), CTitle::kAct);
    EXPECT_EQ(title->GetHover(), CTitle::kLoad);
    EXPECT_EQ(Story()->GetQueuedCommand(), 0) << "nothing waits for the next story";
    // In the story the title is listed but waits: the story queues the load.
    title->GetWaitLink()->SetStopped(1);
    EXPECT_EQ(app->CanUseSystemMenu(), 0u);
    LinkStory();
    app->EnableMenuItem(40103, 1);
    Key('L');
    EXPECT_EQ(Story()->GetQueuedCommand(), 9);
    EXPECT_EQ(title->GetState(), CTitle::kAct);
}

TEST_F(GameAppMenu, VersionCommandListAndQuitAreOwnedByTheMainWindow) {
    // The icon and the command list come from the program's own resources, not from the small
    // module that supplied the menu bar.
    g_hInstance = nuv::ToInstance(&nuv::g_programResources);
    Command(40046);
    ASSERT_EQ(nuv::headless::AboutBoxes().size(), 1u);
    const nuv::headless::AboutRecord& about = nuv::headless::AboutBoxes()[0];
    EXPECT_EQ(about.owner, Hwnd());
    EXPECT_EQ(about.title, "Velmora");
    EXPECT_EQ(about.text, "Version 1.00");
    EXPECT_EQ(about.icon, LoadIconA(g_hInstance, MAKEINTRESOURCEA(103)));
    // Needed besides the comparison above, because two failed loads would both give null and
    // compare as equal.
    EXPECT_TRUE(about.icon);

    // The command list: centred on the main window, the focus on its button; each way out
    // closes it.
    const std::function<void(HWND)> closes[] = {
        [](HWND) { nuv::dialog::Key(GetFocus(), VK_ESCAPE); },
        [](HWND d) { nuv::dialog::CloseBox(d); },
        [](HWND d) { nuv::dialog::Click(GetDlgItem(d, 1080)); },
        [](HWND d) { SendMessageA(d, WM_KEYUP, VK_ESCAPE, 0); },
    };
    for (const auto& close : closes) {
        // The command list is modal: the handler has to be in place before the command opens it,
        // and it must close the dialog so that the command can return.
        nuv::headless::OnDialog([&](HWND d) {
            EXPECT_EQ(GetFocus(), GetDlgItem(d, 1080));
            EXPECT_FALSE(IsWindowEnabled(Hwnd()));
            RECT o, w;
            GetWindowRect(Hwnd(), &o);
            GetWindowRect(d, &w);
            // Each width is halved on its own before the subtraction, and this matters for odd
            // sizes. An owner 800 wide and a dialog 401 wide give 400 - 200 = 200, whereas (800 -
            // 401) / 2 would give 199.
            EXPECT_EQ(w.left, o.left + (o.right - o.left) / 2 - (w.right - w.left) / 2);
            EXPECT_EQ(w.top, o.top + (o.bottom - o.top) / 2 - (w.bottom - w.top) / 2);
            close(d);
            EXPECT_TRUE(nuv::headless::Dialogs().empty() || nuv::headless::Dialogs().back().resource == 119);
        });
        Command(40129);
    }
    // One record for each way of closing. All four end with the same result, 0.
    ASSERT_EQ(nuv::headless::Dialogs().size(), 4u);
    for (const auto& d : nuv::headless::Dialogs()) {
        EXPECT_EQ(d.resource, 119);
        EXPECT_EQ(d.result, 0);
    }
    EXPECT_EQ(app->GetCommandList()->GetOwner(), nullptr);
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());
    // Reset by hand, as the fixture's TearDown doesn't touch this global.
    g_hInstance = nullptr;

    Key('E');
    EXPECT_EQ(app->IsQuitPending(), 1u);
}

TEST_F(GameAppMenu, TheEndOfTheRunWritesTheSystemDataThenResetsTheStorysVariables) {
    CVariableTable& v = app->GetScript()->GetVariables();
    v.Define(0, "G_CLEARED", 0, 0, 1);
    // The third argument is the initial value: mood starts at 2, is raised to 7 below and must
    // read 2 again after the shutdown.
    v.Define(1, "mood", 2, -10, 10);
    v.SetCount(2);
    v.Set("G_CLEARED", 1);
    v.Set("mood", 7);
    app->GetScript()->GetGameData().AllocSaveBuffers();
    EXPECT_EQ(app->Shutdown(), 1u);
    // The file holds the value the story reached; only then is the story reset.
    std::ifstream in(dir / "sys" / "system.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), sizeof(SystemData));
    int32_t stored = 0;
    // The file is exactly as long as the struct, so a member's offset in memory is also its place
    // in the file. The first word of systemVariables holds G_CLEARED.
    std::memcpy(&stored, bytes.data() + offsetof(SystemData, systemVariables), sizeof stored);
    EXPECT_EQ(stored, 1);
    // This variable outlives the reset that puts mood back, so the two must not be handled alike.
    EXPECT_EQ(v.Get("G_CLEARED"), 1);
    EXPECT_EQ(v.Get("mood"), 2) << "a game variable is back at its initial value";
}

}  // namespace
