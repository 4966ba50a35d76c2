/*
 * Runs the game from start-up checks to exit. ReadInstallInfo fills the paths that OpenArchives
 * needs, so it must come before Run, which loads the tables and settings and then alternates
 * between window messages and tasks. Closing the window is only a request: ConfirmQuit puts the
 * question, and QuitPoll acts on the answer between frames. After the loop Shutdown saves the data
 * files while the objects still exist, and the destructor frees them. The music and sound effect
 * helpers take volume and mute from the system data held by the script.
 */
#include "game/app/GameApp.h"

#include <cstdio>
#include <cstring>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/display/DirectDrawManager.h"
#include "engine/file/ConfigFile.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/log/ErrorLog.h"
#include "engine/window/EventReceiverList.h"
#include "game/app/DebugConfig.h"
#include "game/app/MenuItems.h"
#include "game/app/ScriptViewer.h"
#include "game/app/TaskViewWindow.h"
#include "game/data/SettingVolume.h"
#include "game/scene/MesWinDraw.h"
#include "game/scene/GameMain.h"
#include "game/script/NameTable.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "platform/Display.h"
#include "platform/Files.h"
#include "platform/Kernel.h"
#include "platform/Menu.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "screens/dialogs/CommandListDialog.h"
#include "screens/dialogs/ConfigDialog.h"
#include "screens/dialogs/ConfirmDialog.h"
#include "screens/dialogs/SaveLoadDlg.h"
#include "screens/effects/AlphaCEffect.h"
#include "screens/effects/Blur2Effect.h"
#include "screens/effects/BlurEffect.h"
#include "screens/effects/CircleEffect.h"
#include "screens/effects/Cross2Effect.h"
#include "screens/effects/CrossEffect.h"
#include "screens/effects/ImageBlindEffect.h"
#include "screens/effects/ImageCross2Effect.h"
#include "screens/effects/ImageCrossEffect.h"
#include "screens/effects/InstantChangeEffect.h"
#include "screens/effects/LeafEffect.h"
#include "screens/effects/NoiseCEffect.h"
#include "screens/effects/PatternEffect.h"
#include "screens/effects/RainEffect.h"
#include "screens/effects/RasterEffect.h"
#include "screens/effects/RotateEffect.h"
#include "screens/effects/Scroll2Effect.h"
#include "screens/effects/ScrollEffect.h"
#include "screens/effects/ShakeEffect.h"
#include "screens/effects/SnowEffect.h"
#include "screens/effects/WaipEffect.h"
#include "screens/effects/WaterEffect.h"
#include "screens/effects/WhirlEffect.h"
#include "screens/effects/ZoomEffect.h"
#include "screens/effects/ZoomREffect.h"
#include "screens/effects/WaitTask.h"
#include "screens/modes/ConfigScreen.h"
#include "screens/modes/DateWindow.h"
#include "screens/modes/ExtraData.h"
#include "screens/modes/FlowChart.h"
#include "screens/modes/ModeAdd.h"
#include "screens/modes/ModeBgm.h"
#include "screens/modes/ModeCg.h"
#include "screens/modes/ModeSaveLoad.h"
#include "screens/modes/ModeScene.h"
#include "screens/modes/TrainingScreen.h"
#include "screens/modes/Title.h"
#include "screens/movie/MovieDxShow.h"
#include "screens/movie/MovieMci.h"

const char* const CGameApp::kArchiveKey = kArchiveIndexKey;

namespace {

// Only tested for, never created here; if it exists, the launch menu is taken to be open.
constexpr const char* kLauncherMutex = "qevlin_menu";
constexpr const char* kInstanceMutex = "qevlin_app";
constexpr const char* kInstallKey = "Software\\MARBLECAT\\QEVLIN";
constexpr UINT kMenuBar = 115;

// A string value of at most 259 bytes; false when missing, of another type or longer.
bool ReadString(HKEY key, const char* name, std::string* out) {
    // size goes in as the room and comes back as the stored length. out is left untouched on each
    // failure.
    char buffer[260];
    DWORD type = 0, size = sizeof buffer;
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ || size == 0 || size > sizeof buffer)
        return false;
    // Stored values need not end in a terminator.
    out->assign(buffer, strnlen(buffer, size));
    return true;
}

// The type is checked as well as the size, since a 4-byte value of another type fits too. In that
// case *out has already been overwritten, so it may be used only after true.
bool ReadDword(HKEY key, const char* name, uint32_t* out) {
    DWORD type = 0, size = sizeof *out;
    return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size) == ERROR_SUCCESS &&
           type == REG_DWORD && size == 4;
}

// Tests by really opening, so a file that exists but is locked or denied counts as absent. The
// handle is closed at once and holds nothing for the real open later.
bool CanOpenForReading(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

}  // namespace

CGameApp::CGameApp() {
    // Every long-lived object is made here, in this order, and kept for the whole run.
    m_gameMain = new CGameMain(nullptr, nullptr);
    m_fontDraw = new CFontDraw;
    m_script = new CScript;
    m_mesWinDraw = new CMesWinDraw;
    m_waipEffect = new CWaipEffect;
    m_circleEffect = new CCircleEffect;
    m_crossEffect1 = new CCrossEffect;
    m_crossEffect2 = new CCrossEffect;
    m_cross2Effect = new CCross2Effect;
    m_zoomEffect = new CZoomEffect;
    m_zoomREffect = new CZoomREffect;
    m_rotateEffect = new CRotateEffect;
    m_scrollEffect = new CScrollEffect;
    m_scroll2Effect = new CScroll2Effect;
    m_shakeEffect = new CShakeEffect;
    m_rasterEffect = new CRasterEffect;
    m_waterEffect = new CWaterEffect;
    m_whirlEffect = new CWhirlEffect;
    m_alphaCEffect = new CAlphaCEffect;
    m_imageCrossEffect = new CImageCrossEffect;
    m_imageBlindEffect = new CImageBlindEffect;
    m_imageCross2Effect = new CImageCross2Effect;
    m_patternEffect = new CPatternEffect;
    m_noiseCEffect = new CNoiseCEffect;
    m_blurEffect = new CBlurEffect;
    m_blur2Effect = new CBlur2Effect;
    m_rainEffect = new CRainEffect;
    m_snowEffect = new CSnowEffect;
    m_leafEffect = new CLeafEffect;
    m_instantChange = new CInstantChangeEffect;
    m_movieDxShow = new CMovieDxShow;
    m_movieMci = new CMovieMci;
    m_configDialog = new CConfigDialog;
    m_saveLoadDlg = new CSaveLoadDlg;
    m_scriptViewer = new CScriptViewer;
    m_taskView = new CTaskViewWindow;
    m_scriptArchive = new CArchive;
    m_pictArchive = new CArchive;
    // The game main was made first, with null sources; only now do both the script and the picture
    // archive exist to be handed over.
    m_gameMain->SetSources(m_script, m_pictArchive);
    m_bgmArchive = new CArchive;
    m_seArchive = new CArchive;
    m_voiceArchive = new CArchive;
    m_nameTable = new CNameTable;
    m_waitTask = new CWaitTask;
    m_debugConfig = new CDebugConfig;
    // The struct has no constructor, so its fields are indeterminate until this call.
    m_debugConfig->Clear();
    m_dateWindow = new CDateWindow;
    m_trainingScreen = new CTrainingScreen;
    m_title = new CTitle;
    m_configScreen = new CConfigScreen;
    m_confirm = new CConfirmDialog;
    m_modeSaveLoad = new CModeSaveLoad;
    m_modeCg = new CModeCg;
    m_modeScene = new CModeScene;
    m_modeBgm = new CModeBgm;
    m_extraData = new CExtraData;
    m_commandList = new CCommandListDialog;
    m_commandList->Reset();
    m_quitPending = 0;
    // Only the objects are made here; Run creates the surfaces themselves once the screen size is
    // known.
    m_work1 = new CDirectDrawSurface;
    m_work2 = new CDirectDrawSurface;
    m_flowChart = new CFlowChart;
    m_modeAdd = new CModeAdd;
}

// Also runs after a refused start, when WinMain skipped Create, so it must not count on anything
// Run sets up.
CGameApp::~CGameApp() {
    // No frame runs any more: unlink every task first, so that no list still points at an object
    // deleted below (a sound channel's destructor looks itself up in the list).
    GetTaskList()->RemoveAll();
    // The same for the game's receivers: those whose removal is still pending (the story's end asks
    // for it in the frame that quits, and no message is dispatched after it to carry it out) and
    // those still listed (the title never leaves the list; a story or a fade may be running).
    CEventReceiverList* receivers = GetWindow()->GetReceiverList();
    // Marking and purging are separate steps, so entries leave the list after the walk and not
    // during it. Receivers of other kinds are not marked here.
    for (CEventReceiver* r : receivers->GetReceivers())
        if (r->GetKind() == CEventReceiver::kKindGame) r->SetRemoved(1);
    receivers->Purge();
    // Not the reverse of the construction: this is the order the objects let go of each other.
    delete m_modeAdd;
    delete m_flowChart;
    delete m_work1;
    delete m_work2;
    delete m_gameMain;
    delete m_fontDraw;
    delete m_script;
    delete m_mesWinDraw;
    delete m_waipEffect;
    delete m_circleEffect;
    delete m_crossEffect2;
    delete m_crossEffect1;
    delete m_cross2Effect;
    delete m_zoomEffect;
    delete m_zoomREffect;
    delete m_rotateEffect;
    delete m_scrollEffect;
    delete m_scroll2Effect;
    delete m_shakeEffect;
    delete m_rasterEffect;
    delete m_waterEffect;
    delete m_whirlEffect;
    delete m_alphaCEffect;
    delete m_imageCrossEffect;
    delete m_imageBlindEffect;
    delete m_imageCross2Effect;
    delete m_patternEffect;
    delete m_noiseCEffect;
    delete m_blurEffect;
    delete m_blur2Effect;
    delete m_rainEffect;
    delete m_snowEffect;
    delete m_leafEffect;
    delete m_instantChange;
    delete m_movieDxShow;
    delete m_movieMci;
    delete m_configDialog;
    delete m_saveLoadDlg;
    delete m_scriptViewer;
    delete m_taskView;
    delete m_scriptArchive;
    // The display's manager outlives the application: it must not keep reloading from a freed
    // archive.
    if (GetDirectDrawManager()->GetArchive() == m_pictArchive) GetDirectDrawManager()->SetArchive(nullptr);
    delete m_pictArchive;
    delete m_bgmArchive;
    delete m_seArchive;
    delete m_voiceArchive;
    delete m_nameTable;
    delete m_waitTask;
    delete m_debugConfig;
    delete m_dateWindow;
    delete m_trainingScreen;
    delete m_title;
    delete m_configScreen;
    delete m_confirm;
    delete m_modeSaveLoad;
    delete m_modeCg;
    delete m_modeScene;
    delete m_modeBgm;
    delete m_extraData;
    delete m_commandList;
}

// A title already in g_titleBuffer wins; otherwise string 1 of the module is loaded, which needs
// SetModule first. If that fails, the zeroed buffer gives an empty title.
std::string CGameApp::Title() const {
    if (g_titleBuffer[0]) return g_titleBuffer;
    char title[256] = {};
    LoadStringA(m_module, 1, title, sizeof title);
    return title;
}

// A case-sensitive substring search over the whole line: "/USEDIB2" matches too, "/usedib" does
// not. A null line counts as empty.
uint32_t CGameApp::WantsDib(const char* commandLine) {
    const char* line = commandLine ? commandLine : "";
    return std::strstr(line, "/USEDIB") || std::strstr(line, "-USEDIB") ? 1 : 0;
}

// An open launch menu is refused with a box, a second copy of the game silently. On success the
// handle stays in m_instanceMutex until Shutdown, because the name exists only while a handle to
// it is open.
bool CGameApp::CheckSingleInstance() {
    if (HANDLE launcher = OpenMutexA(SYNCHRONIZE, FALSE, kLauncherMutex)) {
        CloseHandle(launcher);
        MessageBoxA(nullptr, "起動メニューが起動されています、起動メニューを終了して再度起動して下さい。",
                    Title().c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    // Created in one step: a second start between a test and a creation would slip through.
    HANDLE mutex = CreateMutexA(nullptr, FALSE, kInstanceMutex);
    if (!mutex) return false;
    // CreateMutexA succeeds for an existing name too and returns a handle to the same object. Only
    // the last error tells the cases apart, so no other system call may come between.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    m_instanceMutex = mutex;
    return true;
}

// One missing value is enough to count as not installed. The chain stops at the first failure, so
// members read before it keep their new values even though the result is false.
bool CGameApp::ReadInstallInfo() {
    HKEY key = nullptr;
    bool ok = RegOpenKeyExA(HKEY_CURRENT_USER, kInstallKey, 0, KEY_READ, &key) == ERROR_SUCCESS;
    ok = ok && ReadString(key, "INSTALL_PATH", &m_installPath) && ReadString(key, "PICT_ARC", &m_pictArc) &&
         ReadString(key, "SCRIPT_ARC", &m_scriptArc) && ReadString(key, "BGM_ARC", &m_bgmArc) &&
         ReadString(key, "VOICE_ARC", &m_voiceArc) && ReadString(key, "SE_ARC", &m_seArc) &&
         ReadDword(key, "INSTALL_TYPE", &m_installType) && ReadString(key, "MEDIA_TYPE", &m_mediaType);
    // Runs on success and failure alike; key is still null when the open itself failed.
    if (key) RegCloseKey(key);
    if (!ok) {
        std::string text = Title() + "がインストールされていません。";
        MessageBoxA(nullptr, text.c_str(), Title().c_str(), MB_OK | MB_ICONERROR);
    }
    return ok;
}

// The name is joined on without a separator, so the stored path must end in one: "C:\GAME\" works,
// "C:\GAME" would look for "C:\GAMEScript.arc".
uint32_t CGameApp::CheckInstallFile(const char* name) {
    if (CanOpenForReading(m_installPath + name)) return 1;
    char text[512];
    std::snprintf(text, sizeof text, "%sファイルがありません", name);
    MessageBoxA(nullptr, text, "ERROR", MB_OK);
    return 0;
}

// Repeats until a disc is found or the player cancels. Each OK asks for the drive list again, so a
// drive that has appeared meanwhile is seen.
bool CGameApp::FindVoiceDisc() {
    for (;;) {
        char drives[1024] = {};
        DWORD n = GetLogicalDriveStringsA(sizeof drives, drives);
        // A result as large as the buffer or larger means the list did not fit. If the call fails
        // with 0, the zeroed buffer reads as an empty list.
        if (n < sizeof drives) {
            // The strings lie one after another, each with its NUL, and an empty one ends the
            // list: from "C:\" the pointer moves 3 + 1 bytes to the next drive.
            for (const char* d = drives; *d; d += std::strlen(d) + 1) {
                if (GetDriveTypeA(d) != DRIVE_CDROM) continue;
                // Cuts "D:\" to "D:", since the paths built from it add their own backslash.
                std::string letter(d, 2);
                // The root, which is where the archive is opened afterwards.
                if (CanOpenForReading(letter + "\\QEV.exe")) {
                    m_voiceDrive = letter;
                    return true;
                }
            }
        }
        int answer = MessageBoxA(GetWindow()->GetHandle(), "音声を再生する場合は、disc1を挿入しOKボタンを押して下さい。",
                                 Title().c_str(), MB_OKCANCEL);
        if (answer != IDOK) return false;
    }
}

// Returns 0 only for what the game cannot start without: the installed Script.arc, the four main
// archives, num.csv and iconlist.csv. Voices may be missing, and a failed highlight.csv or
// name_plate.csv shows a box but lets the start go on.
uint32_t CGameApp::OpenArchives() {
    CArchive* all[] = {m_scriptArchive, m_pictArchive, m_bgmArchive, m_seArchive, m_voiceArchive};
    for (CArchive* a : all) a->GetCache()->SetLimit(0);
    // A surface rebuilt by name after a loss reads its picture from here.
    GetDirectDrawManager()->SetArchive(m_pictArchive);
    // Looked for in the install folder, while the archive itself is opened from the registry's own
    // path below; the two can be different places.
    if (!CheckInstallFile("Script.arc")) return 0;

    struct Main {
        CArchive* archive;
        const std::string* path;
        const char* missing;
    } mains[] = {
        {m_scriptArchive, &m_scriptArc, "スクリプトのアーカイブがありません"},
        {m_pictArchive, &m_pictArc, "画像のアーカイブがありません"},
        {m_bgmArchive, &m_bgmArc, "ＢＧＭのアーカイブがありません"},
        {m_seArchive, &m_seArc, "ＳＥのアーカイブがありません"},
    };
    for (const Main& m : mains) {
        m.archive->SetKey(kArchiveKey);
        if (!m.archive->Open(m.path->c_str())) {
            MessageBoxA(nullptr, m.missing, "ERROR", MB_OK);
            return 0;
        }
    }

    m_voiceArchive->SetKey(kArchiveKey);
    // Stays true for install types other than 1, whose VOICE_ARC path is used as stored. Type 1
    // replaces the path by one on the disc found, such as "D:\Voice.arc"; a cancelled search
    // clears the flag and the game goes on without voices.
    bool voiceFromDisc = true;
    if (m_installType == 1) {
        if (FindVoiceDisc())
            m_voiceArc = m_voiceDrive + "\\" + "Voice.arc";
        else
            voiceFromDisc = false;
    }
    // The result of Open is not needed here, because IsOpened is asked below.
    if (voiceFromDisc && CanOpenForReading(m_voiceArc)) m_voiceArchive->Open(m_voiceArc.c_str());

    m_archivesOpen = 1;

    // The script's sound channels: bgm01-02, se01-03, voice01-03, then the system BGM and SE.
    CArchive* voice = m_voiceArchive->IsOpened() ? m_voiceArchive : nullptr;
    // With an unopened voice archive, the channels from 5 on get null and not a closed archive.
    for (int32_t i = 0; i < CScript::kSoundChannels; ++i)
        m_script->GetSoundChannel(i)->SetArchive(i < 2 ? m_bgmArchive : i < 5 ? m_seArchive : voice);
    m_script->GetSystemBgm()->SetArchive(m_bgmArchive);
    m_script->GetSystemSe()->SetArchive(m_seArchive);

    HWND owner = GetWindow()->GetHandle();
    // The CSV loads below pass only a name, so the script must have its archive first.
    m_script->SetScriptArchive(m_scriptArchive);
    m_nameTable->SetArchive(m_scriptArchive);
    if (!m_script->LoadNumCsv("num.csv")) {
        MessageBoxA(owner, "変数データの読み込みに失敗しました", "ERROR", MB_OK);
        return 0;
    }
    if (!m_script->LoadIconListCsv("iconlist.csv")) {
        MessageBoxA(owner, "アイコンリストの読み込みに失敗しました", "ERROR", MB_OK);
        return 0;
    }
    if (!m_script->LoadHighlightCsv("highlight.csv"))
        MessageBoxA(owner, "マスクCSVデータの読み込みに失敗しました", "ERROR", MB_OK);
    if (!m_script->LoadNamePlateCsv("name_plate.csv"))
        MessageBoxA(owner, "名前プレートデータの読み込みに失敗しました", "ERROR", MB_OK);
    return 1;
}

void CGameApp::ReadSettingsFile() {
    // Only the movie-skip key is read; the file is written once, when it is missing.
    m_movieSkip = 0;
    std::string folder = m_installPath + "sys\\";
    // The result is ignored because the call also fails when the folder already exists.
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string path = folder + "setting.ini";
    const char* key = "ムービーの読み飛ばし";
    CConfigFile settings;
    if (CanOpenForReading(path)) {
        settings.Load(path.c_str(), nullptr);
        std::string value = settings.GetString(key);
        // Only the first two characters count, in capitals: "ON" and "ONLY" give 1, "on" gives 0.
        // An empty value is no error, since position 0 is valid in an empty string.
        m_movieSkip = value.compare(0, 2, "ON") == 0 ? 1 : 0;
    } else {
        settings.SetString(key, "OFF");
        settings.Save(path.c_str());
    }
}

// The steps build on each other: the archives feed the tables, the system data sets the menu
// checks, screen mode and sound, and the title starts when all of it is in place.
int CGameApp::Run() {
    GetSize(&m_screenWidth, &m_screenHeight);
    m_script->SetBasePath(1);
    // The early returns skip Shutdown. They come before LoadSystem, so a failed start writes no
    // system data or read flags back.
    if (!OpenArchives()) return 0;
    if (!m_extraData->Load(m_scriptArchive)) return 0;
    if (!m_instantChange->LoadTable(m_scriptArchive)) return 0;
    m_effectRunning = 0;
    // Freed in Shutdown; no return lies between here and that call.
    m_script->GetGameData().AllocSaveBuffers();

    // The debug query answers 0: the switches stay cleared and the release menu bar is loaded.
    if (!ReturnZero()) m_debugConfig->Clear();
    if (HMENU menu = LoadMenuA(g_hInstance, MAKEINTRESOURCEA(kMenuBar))) GetWindow()->SetMenu(menu);
    m_cursor = LoadCursorA(nullptr, IDC_ARROW);
    SetCursor(m_cursor);
    // Needed this early because the menu checks and the screen mode are taken from it next.
    m_script->GetGameData().LoadSystem(m_installPath.c_str(), m_nameTable);
    SyncMenuChecks(m_script->GetGameData().GetSystemData());
    SetFullScreen(m_script->GetGameData().GetSystemData().screenMode == 1 ? 1 : 0);

    if (!m_script->GetGameData().LoadReadFlags(m_installPath.c_str(), m_scriptArchive))
        MessageBoxA(GetWindow()->GetHandle(), "既読が初期化されていません", "ERROR", MB_OK);

    // The display presents last in every frame.
    GetTaskList()->Reap();
    GetTaskList()->Add(GetDraw(), 0xFFFFFFFE);
    m_fontDraw->Init();
    m_script->GetGameData().LoadSystem(m_installPath.c_str(), m_nameTable);

    ReadSettingsFile();
    m_work1->Create(static_cast<int>(m_screenWidth), static_cast<int>(m_screenHeight), 0x800);
    m_work2->Create(static_cast<int>(m_screenWidth), static_cast<int>(m_screenHeight), 0x800);
    ForceForeground(GetWindow()->GetHandle());
    ApplySoundSettings(m_script);
    m_title->Start();

    while (PumpMessage()) {
        CTaskList* tasks = GetTaskList();
        // The pacing total is passed at both ends so that waiting can be subtracted. The effect
        // flag is sampled before the tasks run, so an effect that starts during this frame counts
        // from the next one.
        m_frameStats.BeginFrame(GetDraw()->GetPacedNs(), m_effectRunning != 0);
        tasks->BeginFrame();
        tasks->Run(0);
        tasks->Run(1);
        tasks->EndFrame();
        m_frameStats.EndFrame(GetDraw()->GetPacedNs());
        // Gives up the processor for a moment; it lies after EndFrame, so it is not counted as
        // work.
        Sleep(1);
        // Polled after the tasks have run, so the window is not destroyed in the middle of a task
        // pass.
        QuitPoll();
    }
    Shutdown();
    return 0;
}

// The answer is read only when the dialog has left the task list. Yes ends the game, No drops the
// request, and with any other answer the request stays pending and is looked at again next frame.
void CGameApp::QuitPoll() {
    if (!m_quitPending || GetTaskList()->Contains(m_confirm)) return;
    if (m_confirm->GetAnswer() == CConfirmDialog::kYes) {
        GetWindow()->Destroy();
        PostQuitMessage(0);
        m_quitPending = 0;
    } else if (m_confirm->GetAnswer() == CConfirmDialog::kNo) {
        m_quitPending = 0;
    }
}

uint32_t CGameApp::IsWeatherRunning() const {
    return m_rainEffect->IsRunning() || m_snowEffect->IsRunning() || m_leafEffect->IsRunning() ? 1 : 0;
}

// Switches all three whether they run or not; it neither starts nor stops an effect.
void CGameApp::SetWeatherDrawing(uint32_t on) {
    m_rainEffect->SetDrawing(on);
    m_snowEffect->SetDrawing(on);
    m_leafEffect->SetDrawing(on);
}

// Returns 1 only when the question was put up, and 0 when it is already open or could not be
// shown. The game goes on running behind it until QuitPoll sees the answer.
uint32_t CGameApp::ConfirmQuit() {
    if (GetTaskList()->Contains(m_confirm)) return 0;
    // A movie ends before the question (Finish does nothing when none plays).
    if (GetDirectDrawManager()->GetPixelFormat() != 0) {
        m_movieDxShow->Finish();
    } else {
        // Pixel format 0 is the case that WinMain treats as GDI; here the MCI movie is the one to
        // end.
        m_movieMci->Close();
        m_movieMci->Finish();
    }
    if (!m_confirm->Show(0, 0, "ゲームを終了します、宜しいですか？", 0)) return 0;
    // Set only after Show has succeeded: with no dialog in the task list, QuitPoll would otherwise
    // act on whatever answer the dialog last held.
    m_quitPending = 1;
    return 1;
}

// Leaves without asking. Shutdown still follows once the loop in Run ends, so the data files are
// saved on this way out too.
uint32_t CGameApp::Quit() {
    GetWindow()->Destroy();
    PostQuitMessage(0);
    return 1;
}

uint32_t CGameApp::Shutdown() {
    m_frameStats.WriteIfAsked();
    if (GetDraw()->IsFullScreen()) {
        GetDraw()->SetFullscreen(0);
        UpdateScreenModeMenu();
    }
    // Nothing at the exit can show a box any more: a file that could not be written is logged.
    if (!m_script->GetGameData().SaveSystem(m_installPath.c_str()))
        g_errorLog.Print("sys\\system.dat could not be written under %s", m_installPath.c_str());
    if (!m_script->GetGameData().SaveReadFlags(m_installPath.c_str()))
        g_errorLog.Print("sys\\kidoku.dat could not be written under %s", m_installPath.c_str());
    // Comes after both saves, which write from the game data that the script owns.
    m_script->Reset();
    m_script->GetGameData().FreeSaveBuffers();
    // Given up only after the data files are written, so that a new start cannot pass the check
    // and read them while they are being saved.
    if (m_instanceMutex) {
        ReleaseMutex(m_instanceMutex);
        CloseHandle(m_instanceMutex);
        m_instanceMutex = nullptr;
    }
    m_gameMain->Stop();
    m_extraData->Release();
    return 1;
}

namespace {
constexpr uint32_t kStreaming = 2;
}  // namespace

// A tune that is already playing is left as it is when restart is 0, so a changed loop, fade or
// volume has no effect then. With restart set it is stopped and played anew.
void CGameApp::PlayBgmEx(const char* name, uint32_t loop, uint32_t restart, uint32_t fade, uint32_t fadeMs) {
    CSoundChannel* bgm = m_script->GetSystemBgm();
    bgm->SetArchive(m_bgmArchive);
    // The name alone is not enough: a tune that ended by itself leaves its name in m_currentBgm,
    // so the buffer must also be playing.
    if (bgm->GetSoundBuffer()->IsPlaying() && m_currentBgm == (name ? name : "")) {
        if (!restart) return;
        bgm->Stop();
    }
    const SystemData& settings = m_script->GetGameData().GetSystemData();
    // Mute and volume go in before playback, so that the first sound does not come out at an older
    // level.
    bgm->GetSoundBuffer()->SetMute(static_cast<uint32_t>(settings.bgmMute));
    bgm->GetSoundBuffer()->SetVolume(SettingVolume(settings.bgmVolume));
    if (fade)
        bgm->FadeIn(kStreaming, name, loop, 1, fadeMs);
    else
        bgm->PlayFile(kStreaming, name, loop);
    // Null is kept as an empty name, since a std::string must not be assigned a null pointer.
    m_currentBgm = name ? name : "";
}

void CGameApp::PlayBgm(const char* name, uint32_t loop, uint32_t restart) { PlayBgmEx(name, loop, restart, 0, 0); }

int CGameApp::StopBgmEx(uint32_t fade, uint32_t fadeMs) {
    CSoundChannel* bgm = m_script->GetSystemBgm();
    const SystemData& settings = m_script->GetGameData().GetSystemData();
    int32_t volume = SettingVolume(settings.bgmVolume);
    bgm->GetSoundBuffer()->SetMute(static_cast<uint32_t>(settings.bgmMute));
    bgm->GetSoundBuffer()->SetVolume(volume);
    if (fade) {
        bgm->SetChannelVolume(volume);
        bgm->SetFadeTarget(volume);
        bgm->FadeOut(1, fadeMs);
    } else {
        bgm->Stop();
    }
    // Cleared at once, even while a fade-out is still sounding, so a request for the same tune
    // during the fade starts it again and is not taken as already playing.
    m_currentBgm.clear();
    return 0;
}

void CGameApp::StopBgm() { StopBgmEx(0, 0); }

uint32_t CGameApp::IsBgmPlaying() { return m_script->GetSystemBgm()->GetSoundBuffer()->IsPlaying(); }

// System effects share one channel, so a new one cuts off the last. The same effect asked for
// while it still sounds is left to finish and does not start over; a null name skips that
// comparison.
void CGameApp::PlaySystemSe(const char* name) {
    CSoundChannel* se = m_script->GetSystemSe();
    if (se->GetSoundBuffer()->IsPlaying() && name && std::strcmp(se->GetFileName(), name) == 0) return;
    se->Unload();
    se->SetArchive(m_seArchive);
    const SystemData& settings = m_script->GetGameData().GetSystemData();
    se->GetSoundBuffer()->SetMute(static_cast<uint32_t>(settings.seMute));
    se->GetSoundBuffer()->SetVolume(SettingVolume(settings.seVolume));
    se->PlayFile(kStreaming, name, 0);
}

// Only a state of exactly 1 sets the mark; 2 clears it just as 0 does. Returns 1 even when the
// window has no menu.
uint32_t CGameApp::SetMenuCheck(UINT id, uint32_t state) {
    if (HMENU menu = GetMenu(GetWindow()->GetHandle()))
        CheckMenuItem(menu, id, MF_BYCOMMAND | (state == 1 ? MF_CHECKED : MF_UNCHECKED));
    return 1;
}

void CGameApp::EnableMenuItem(UINT id, uint32_t enable) {
    HMENU bar = GetMenu(GetWindow()->GetHandle());
    if (!bar) return;
    UINT flags = MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED);
    if (id == menu::kOptionPages) {
        // The :: is needed here and below: without it the name would find this method and not the
        // Windows call. This one id stands for four pages, which are switched together.
        for (UINT page : {menu::kFontPage, menu::kMessagePage, menu::kWindowPage, menu::kSoundPage})
            ::EnableMenuItem(bar, page, flags);
        return;
    }
    ::EnableMenuItem(bar, id, flags);
}

// The id is passed twice, once to find the item and once as its new id, so later calls still find
// it. A changed bar is not repainted by itself, hence DrawMenuBar.
void CGameApp::SetMenuItemText(UINT id, const char* text) {
    HWND window = GetWindow()->GetHandle();
    HMENU bar = GetMenu(window);
    if (!bar) return;
    ModifyMenuA(bar, id, MF_BYCOMMAND | MF_STRING, id, text);
    DrawMenuBar(window);
}

void CGameApp::ForceForeground(HWND hwnd) {
    // No other program can hold the foreground from us here, so there is no lock to lift.
    SetForegroundWindow(hwnd);
    // The zeros are ignored because of the two flags: only the stacking order changes, and it is
    // that of the game's own window, whatever hwnd was passed.
    SetWindowPos(GetWindow()->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// A result of 1 marks a message as dealt with, so that the system does not act on it; 0 lets the
// usual handling go on.
LRESULT CGameApp::EventProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_SYSKEYUP:
    case WM_KEYUP:
    case WM_ACTIVATEAPP:
        return MenuEventProc(message, wParam);
    case WM_SYSCOMMAND:
        // The system uses the low four bits of wParam itself, so they are masked off first: 0xF063
        // becomes 0xF060, which is SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            ConfirmQuit();
            return 1;  // the window is closed by the quit poll, not by the system
        }
        // Answering 1 keeps the screen saver from starting over the game; other system commands
        // pass through.
        return (wParam & 0xFFF0) == SC_SCREENSAVE ? 1 : 0;
    case WM_SETCURSOR:
        // Only inside the client area, so the borders keep their own cursors.
        if (LOWORD(static_cast<uintptr_t>(lParam)) == HTCLIENT) SetCursor(m_cursor);
        return 0;
    // Claims the erase as done, so the background is not painted over the picture between frames.
    case WM_ERASEBKGND:
        return 1;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // Raises the usual limit, which is about the size of the screen, so that the window with
        // its frame and menu is not cut down on a small desktop.
        info->ptMaxSize = POINT{2000, 2000};
        info->ptMaxTrackSize = POINT{2000, 2000};
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return 0;
    }
}
