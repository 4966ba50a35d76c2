// The menu bar of the game (menu 115), Alt+Enter, the letter keys E, L, T and C, and the drop to
// a window when another program comes to the front. Every toggle changes the settings record in
// memory and the item's check mark; the record reaches sys\system.dat at the end of the run.
#include <string>

#include "engine/app/NUVApp.h"

#include "game/app/GameApp.h"
#include "screens/movie/MovieDxShow.h"
#include "screens/movie/MovieMci.h"
#include "game/app/MenuItems.h"
#include "game/data/SystemData.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Dialog.h"
#include "screens/dialogs/CommandListDialog.h"
#include "screens/dialogs/ConfigDialog.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "screens/modes/ConfigScreen.h"
#include "screens/modes/ModeBgm.h"
#include "screens/modes/ModeCg.h"
#include "screens/modes/ModeSaveLoad.h"
#include "screens/modes/ModeScene.h"
#include "screens/modes/Title.h"

namespace {

using namespace menu;

// The game main task's system commands used here.
constexpr int32_t kSkipModeCommand = 11;

// The About box's line under the title, and its icon.
constexpr const char* kVersionText = "Version 1.00";
constexpr WORD kIconId = 103;

}  // namespace

void CGameApp::SyncMenuChecks(const SystemData& data) {
    const uint32_t full = data.screenMode == 1 ? 1 : 0;
    SetMenuCheck(kWindowMode, full ? 0 : 1);
    SetMenuCheck(kFullScreenMode, full);
    const struct {
        UINT item;
        int32_t word;
    } checks[] = {
        {kMuteAll, data.allMute},     {kMuteBgm, data.bgmMute},       {kMuteSe, data.seMute},
        {kMuteVoice, data.voiceMute}, {kEffectsOff, data.effectsOff}, {kSkipUnread, data.skipUnread},
        {kAutoPage, data.autoMode},   {kCursorFollow, data.cursorFollow},
    };
    for (const auto& c : checks) SetMenuCheck(c.item, c.word == 1 ? 1 : 0);
}

void CGameApp::UpdateScreenModeMenu() {
    // 画面ｻｲｽﾞ, the first pop-up of ｵﾌﾟｼｮﾝ.
    HMENU sizes = GetSubMenu(GetSubMenu(GetMenu(GetWindow()->GetHandle()), 1), 0);
    if (!sizes) return;
    const bool full = GetDraw()->IsFullScreen() != 0;
    CheckMenuItem(sizes, kFullScreenMode, MF_BYCOMMAND | (full ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(sizes, kWindowMode, MF_BYCOMMAND | (full ? MF_UNCHECKED : MF_CHECKED));
}

void CGameApp::SetFullScreen(uint32_t on) {
    on = on ? 1 : 0;
    if (GetDraw()->IsFullScreen() == on) return;
    GetDraw()->SetFullscreen(on);
    UpdateScreenModeMenu();
}

uint32_t CGameApp::CanUseSystemMenu() {
    const auto runs = [this](const CTask* task, const CWaitLink* link) {
        return task && GetTaskList()->Contains(task) && !link->IsStopped();
    };
    return runs(m_gameMain, m_gameMain->GetWaitLink()) || runs(m_title, m_title->GetWaitLink()) ||
                   runs(m_movieDxShow, m_movieDxShow->GetWaitLink()) || runs(m_movieMci, m_movieMci->GetWaitLink()) ||
                   runs(m_configScreen, m_configScreen->GetWaitLink()) ||
                   runs(m_modeSaveLoad, m_modeSaveLoad->GetWaitLink())
               ? 1
               : 0;
}

void CGameApp::ConfirmReturnToTitle(bool withMusicGallery) {
    if (m_configScreen->ConfirmReturnToTitle()) return;
    m_modeCg->ConfirmReturnToTitle();
    m_modeScene->ConfirmReturnToTitle();
    if (withMusicGallery) m_modeBgm->ConfirmReturnToTitle();
    m_gameMain->ConfirmReturnToTitle();
    m_modeSaveLoad->ConfirmReturnToTitle();
}

void CGameApp::MenuLoad() {
    // The title takes the load as its own button while it runs; otherwise the story queues it.
    if (!m_title->MenuLoad()) m_gameMain->RequestLoad();
}

void CGameApp::ToWindowMode() {
    if (GetDraw()->IsFullScreen()) {
        GetDraw()->SetFullscreen(0);
        UpdateScreenModeMenu();
    }
    m_script->GetGameData().GetSystemData().screenMode = 0;
}

void CGameApp::ToggleSetting(int32_t& word, UINT item, bool sound) {
    word = word ? 0 : 1;
    SetMenuCheck(item, static_cast<uint32_t>(word));
    if (sound) m_gameMain->ApplySoundSettingsAll();
    m_gameMain->GetHistory().Refresh();
}

void CGameApp::MenuCommand(UINT id) {
    SystemData& settings = m_script->GetGameData().GetSystemData();
    HWND window = GetWindow()->GetHandle();
    switch (id) {
    case kReturnToTitle:
        ConfirmReturnToTitle(true);
        break;
    case kSave:
        if (CanUseSystemMenu()) m_gameMain->RequestSave();
        break;
    case kLoad:
        if (CanUseSystemMenu()) MenuLoad();
        break;
    case kQuit:
        ConfirmQuit();
        break;
    case kWindowMode:
        ToWindowMode();
        break;
    case kFullScreenMode: {
        HIMC ime = ImmGetContext(window);
        ImmSetOpenStatus(ime, FALSE);
        ImmReleaseContext(window, ime);
        if (!GetDraw()->IsFullScreen()) {
            GetDraw()->SetFullscreen(1);
            UpdateScreenModeMenu();
        }
        settings.screenMode = 1;
        break;
    }
    case kMuteAll: {
        const int32_t mute = settings.allMute ? 0 : 1;
        settings.allMute = settings.bgmMute = settings.seMute = settings.voiceMute = mute;
        SetMenuCheck(kMuteAll, static_cast<uint32_t>(settings.allMute));
        SetMenuCheck(kMuteBgm, static_cast<uint32_t>(settings.bgmMute));
        SetMenuCheck(kMuteSe, static_cast<uint32_t>(settings.seMute));
        SetMenuCheck(kMuteVoice, static_cast<uint32_t>(settings.voiceMute));
        m_gameMain->ApplySoundSettingsAll();
        if (mute) m_gameMain->GetHistory().StopVoice();
        break;
    }
    case kMuteBgm:
        ToggleSetting(settings.bgmMute, kMuteBgm, true);
        break;
    case kMuteSe:
        ToggleSetting(settings.seMute, kMuteSe, true);
        break;
    case kMuteVoice:
        ToggleSetting(settings.voiceMute, kMuteVoice, true);
        if (settings.voiceMute) m_gameMain->GetHistory().StopVoice();
        break;
    case kEffectsOff:
        ToggleSetting(settings.effectsOff, kEffectsOff, false);
        break;
    case kAutoPage:
        ToggleSetting(settings.autoMode, kAutoPage, false);
        break;
    case kSkipUnread:
        ToggleSetting(settings.skipUnread, kSkipUnread, false);
        break;
    case kCursorFollow:
        ToggleSetting(settings.cursorFollow, kCursorFollow, false);
        break;
    case kFontPage:
    case kMessagePage:
    case kWindowPage:
    case kSoundPage: {
        // Pages 1 to 4 of the option dialog: at once without the story (the parameter screen
        // joins this test once it exists), else through the story's queue.
        const int32_t page = id == kFontPage ? 1 : id == kMessagePage ? 2 : id == kWindowPage ? 3 : 4;
        if (!m_gameMain->IsActiveTask())
            m_configDialog->DoModal(page);
        else
            m_gameMain->QueueSystemCommand(page);
        break;
    }
    case kMessageSkip:
        // The story keeps no armed-skip word of its own: the queued command is all there is.
        if (m_gameMain->IsActiveTask()) m_gameMain->QueueSystemCommand(kSkipModeCommand);
        break;
    case kCommandList:
        m_commandList->Show(g_hInstance, window);
        break;
    case kVersion:
        ShellAboutA(window, Title().c_str(), kVersionText, LoadIconA(g_hInstance, MAKEINTRESOURCEA(kIconId)));
        break;
    default:
        break;
    }
}

void CGameApp::KeyUp(WPARAM key) {
    switch (key) {
    case 'E':
        ConfirmQuit();
        break;
    case 'L': {
        const UINT state = GetMenuState(GetMenu(GetWindow()->GetHandle()), kLoad, MF_BYCOMMAND);
        if (state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED)) && CanUseSystemMenu())
            MenuLoad();
        break;
    }
    case 'T':
        // As the menu's return to title, but the music gallery is not asked.
        ConfirmReturnToTitle(false);
        break;
    case 'C':
        // One opening of the option dialog: at once when the story does not run (on the title),
        // else through the story's queue at its next frame. Opening at once and queueing a
        // second opening as well would show the dialog twice, or at the start of the next story.
        if (!CanUseSystemMenu()) break;
        if (!m_gameMain->IsActiveTask())
            OpenConfigDialog();
        else
            m_gameMain->RequestOptions();
        break;
    default:
        break;
    }
}

LRESULT CGameApp::MenuEventProc(UINT message, WPARAM wParam) {
    SystemData& settings = m_script->GetGameData().GetSystemData();
    switch (message) {
    case WM_COMMAND:
        MenuCommand(LOWORD(wParam));
        break;
    case WM_SYSKEYUP:
        if (wParam != VK_RETURN) break;
        if (settings.screenMode != 1) {
            if (!GetDraw()->IsFullScreen()) GetDraw()->SetFullscreen(1);
            UpdateScreenModeMenu();
            settings.screenMode = 1;
        } else {
            ToWindowMode();
        }
        break;
    case WM_KEYUP:
        KeyUp(wParam);
        break;
    case WM_ACTIVATEAPP:
        // Another program in front: a window, but the setting stays for the next start.
        if (wParam == 0 && GetDraw()->IsFullScreen()) {
            GetDraw()->SetFullscreen(0);
            UpdateScreenModeMenu();
        }
        break;
    default:
        break;
    }
    return 0;
}
