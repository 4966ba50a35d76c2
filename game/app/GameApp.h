// The game's application object: owns every long-lived game object, starts the game from the
// install facts, runs the main loop with the quit poll, and carries the services game code reaches
// through g_pApp.
#pragma once

#include <cstdint>
#include <string>

#include "engine/app/NUVApp.h"
#include "game/app/FrameStats.h"
#include "platform/Win32.h"

class CArchive;
class CCommandListDialog;
class CConfigDialog;
class CConfirmDialog;
class CSaveLoadDlg;
class CScriptViewer;
class CTaskViewWindow;
struct CDebugConfig;
class CCircleEffect;
class CDateWindow;
class CTrainingScreen;
class CCross2Effect;
class CCrossEffect;
class CWaipEffect;
// The moving and distorting effects.
class CZoomEffect;
class CZoomREffect;
class CRotateEffect;
class CScrollEffect;
class CScroll2Effect;
class CShakeEffect;
class CRasterEffect;
class CWaterEffect;
class CWhirlEffect;
class CAlphaCEffect;
class CBlur2Effect;
class CBlurEffect;
class CImageBlindEffect;
class CImageCross2Effect;
class CImageCrossEffect;
class CNoiseCEffect;
class CPatternEffect;
class CInstantChangeEffect;
class CLeafEffect;
class CRainEffect;
class CSnowEffect;
class CDirectDrawSurface;
class CExtraData;
class CGameMain;
class CModeAdd;
class CModeBgm;
class CModeCg;
class CModeScene;
class CFontDraw;
class CMesWinDraw;
class CMovieDxShow;
class CMovieMci;
class CNameTable;
class CScript;
class CTitle;
class CConfigScreen;
class CFlowChart;
class CModeSaveLoad;
class CWaitTask;
struct SystemData;

class CGameApp : public CNUVApp {
public:
    // The 3-character index key of every archive.
    static const char* const kArchiveKey;

    CGameApp();
    ~CGameApp() override;

    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    int Run() override;

    // Start-up, before the window exists. The module instance gives the title of their boxes.
    void SetModule(HINSTANCE instance) { m_module = instance; }
    // "/USEDIB" or "-USEDIB" anywhere in the command line (also inside a word; case counts).
    static uint32_t WantsDib(const char* commandLine);
    bool CheckSingleInstance();
    bool ReadInstallInfo();
    uint32_t OpenArchives();
    bool FindVoiceDisc();
    uint32_t CheckInstallFile(const char* name);
    uint32_t Shutdown();

    uint32_t GetScreenWidth() const { return m_screenWidth; }
    uint32_t GetScreenHeight() const { return m_screenHeight; }
    void SetEffectRunning(uint32_t value) { m_effectRunning = value; }
    uint32_t IsEffectRunning() const { return m_effectRunning; }
    uint32_t ConfirmQuit();
    uint32_t Quit();
    uint32_t SetMenuCheck(UINT id, uint32_t state);
    void EnableMenuItem(UINT id, uint32_t enable);
    // The menu bar's item `id` reads `text` (CP932) from now on.
    void SetMenuItemText(UINT id, const char* text);
    void ForceForeground(HWND hwnd);
    // The option menu's check marks from the settings, and the screen-size pair from the display.
    void SyncMenuChecks(const SystemData& data);
    void UpdateScreenModeMenu();
    // Switches only when the display is in the other mode.
    void SetFullScreen(uint32_t on);
    // 1 while a task that takes save, load and options from the menu runs and waits for nothing.
    uint32_t CanUseSystemMenu();

    // The application's music on the script's system BGM channel and its effects on the system SE
    // channel, with the mute and volume settings (volume x -70 hundredths of a dB).
    void PlayBgmEx(const char* name, uint32_t loop, uint32_t restart, uint32_t fade, uint32_t fadeMs);
    void PlayBgm(const char* name, uint32_t loop, uint32_t restart);
    int StopBgmEx(uint32_t fade, uint32_t fadeMs);
    void StopBgm();
    uint32_t IsBgmPlaying();
    void PlaySystemSe(const char* name);

    const std::string& GetInstallPath() const { return m_installPath; }
    uint32_t GetInstallType() const { return m_installType; }
    const std::string& GetVoiceArchivePath() const { return m_voiceArc; }
    const std::string& GetVoiceDrive() const { return m_voiceDrive; }
    uint32_t AreArchivesOpen() const { return m_archivesOpen; }
    uint32_t GetMovieSkip() const { return m_movieSkip; }
    CArchive* GetScriptArchive() { return m_scriptArchive; }
    CArchive* GetPictArchive() { return m_pictArchive; }
    CArchive* GetBgmArchive() { return m_bgmArchive; }
    CArchive* GetSeArchive() { return m_seArchive; }
    CArchive* GetVoiceArchive() { return m_voiceArchive; }
    CScript* GetScript() { return m_script; }
    CGameMain* GetGameMain() { return m_gameMain; }
    // The long-lived transitions; cross-fade 1 serves the galleries and the quit confirmation,
    // 2 the story and everything else.
    CWaipEffect* GetWaipEffect() { return m_waipEffect; }
    CCircleEffect* GetCircleEffect() { return m_circleEffect; }
    CCrossEffect* GetCrossEffect(int n) { return n == 1 ? m_crossEffect1 : m_crossEffect2; }
    CCross2Effect* GetCross2Effect() { return m_cross2Effect; }
    CZoomEffect* GetZoomEffect() { return m_zoomEffect; }
    CZoomREffect* GetZoomREffect() { return m_zoomREffect; }
    CRotateEffect* GetRotateEffect() { return m_rotateEffect; }
    CScrollEffect* GetScrollEffect() { return m_scrollEffect; }
    CScroll2Effect* GetScroll2Effect() { return m_scroll2Effect; }
    CShakeEffect* GetShakeEffect() { return m_shakeEffect; }
    CRasterEffect* GetRasterEffect() { return m_rasterEffect; }
    CWaterEffect* GetWaterEffect() { return m_waterEffect; }
    CWhirlEffect* GetWhirlEffect() { return m_whirlEffect; }
    // The mask, noise and blur effects.
    CAlphaCEffect* GetAlphaCEffect() { return m_alphaCEffect; }
    CImageCrossEffect* GetImageCrossEffect() { return m_imageCrossEffect; }
    CImageBlindEffect* GetImageBlindEffect() { return m_imageBlindEffect; }
    CImageCross2Effect* GetImageCross2Effect() { return m_imageCross2Effect; }
    CPatternEffect* GetPatternEffect() { return m_patternEffect; }
    CNoiseCEffect* GetNoiseCEffect() { return m_noiseCEffect; }
    CBlurEffect* GetBlurEffect() { return m_blurEffect; }
    CBlur2Effect* GetBlur2Effect() { return m_blur2Effect; }
    CInstantChangeEffect* GetInstantChangeEffect() { return m_instantChange; }
    CRainEffect* GetRainEffect() { return m_rainEffect; }
    CSnowEffect* GetSnowEffect() { return m_snowEffect; }
    CLeafEffect* GetLeafEffect() { return m_leafEffect; }
    // 1 while rain, snow or leaves run.
    uint32_t IsWeatherRunning() const;
    // The drawing of all three weathers off (0) and on again (1), for the backlog.
    void SetWeatherDrawing(uint32_t on);
    CFontDraw* GetFontDraw() { return m_fontDraw; }
    CMesWinDraw* GetMesWinDraw() { return m_mesWinDraw; }
    CConfirmDialog* GetConfirmDialog() { return m_confirm; }
    CMovieDxShow* GetMovieDxShow() { return m_movieDxShow; }
    CMovieMci* GetMovieMci() { return m_movieMci; }
    CWaitTask* GetWaitTask() { return m_waitTask; }
    CDateWindow* GetDateWindow() { return m_dateWindow; }
    CTrainingScreen* GetTrainingScreen() { return m_trainingScreen; }
    CTitle* GetTitle() { return m_title; }
    // The route chart, and the in-game save and option screens, which nothing starts.
    CFlowChart* GetFlowChart() { return m_flowChart; }
    CModeSaveLoad* GetModeSaveLoad() { return m_modeSaveLoad; }
    CConfigScreen* GetConfigScreen() { return m_configScreen; }
    // The extras menu, its three galleries and their tables.
    CModeAdd* GetModeAdd() { return m_modeAdd; }
    CModeBgm* GetModeBgm() { return m_modeBgm; }
    CModeCg* GetModeCg() { return m_modeCg; }
    CModeScene* GetModeScene() { return m_modeScene; }
    CExtraData* GetExtraData() { return m_extraData; }
    // 1 while a scene replay started from the extras runs.
    void SetSceneReplay(uint32_t value) { m_sceneReplay = value; }
    uint32_t IsSceneReplay() const { return m_sceneReplay; }
    CConfigDialog* GetConfigDialog() { return m_configDialog; }
    CSaveLoadDlg* GetSaveLoadDlg() { return m_saveLoadDlg; }
    CCommandListDialog* GetCommandList() { return m_commandList; }
    CNameTable* GetNameTable() { return m_nameTable; }
    const CDebugConfig* GetDebugConfig() const { return m_debugConfig; }
    // The screens' two 800 x 600 scratch surfaces (1 and 2).
    CDirectDrawSurface* GetWorkSurface(int n) { return n == 1 ? m_work1 : m_work2; }
    uint32_t IsQuitPending() const { return m_quitPending; }
    const CFrameStats& GetFrameStats() const { return m_frameStats; }

private:
    // The caption of the game's own boxes, also before AppInit has loaded it.
    std::string Title() const;
    void ReadSettingsFile();
    void QuitPoll();
    // The menu bar's commands, Alt+Enter, the letter keys and deactivation (GameAppMenu.cpp).
    LRESULT MenuEventProc(UINT message, WPARAM wParam);
    void MenuCommand(UINT id);
    void KeyUp(WPARAM key);
    void ToWindowMode();
    void ToggleSetting(int32_t& word, UINT item, bool sound);
    // Load from the menu or the key: the title's load button, else the story's queue.
    void MenuLoad();
    // The return-to-title questions, each asking only while its screen runs: the in-game option
    // screen's ends the round; otherwise the galleries', the story's and the in-game save screen's,
    // in that order. The key leaves out the music gallery.
    void ConfirmReturnToTitle(bool withMusicGallery);

    uint32_t m_movieSkip = 0;
    CDirectDrawSurface* m_work1 = nullptr;
    CDirectDrawSurface* m_work2 = nullptr;
    uint32_t m_sceneReplay = 0;
    CNameTable* m_nameTable = nullptr;
    HANDLE m_instanceMutex = nullptr;
    std::string m_voiceDrive;
    std::string m_installPath;
    uint32_t m_archivesOpen = 0;
    HCURSOR m_cursor = nullptr;
    uint32_t m_effectRunning = 0;

    CFontDraw* m_fontDraw = nullptr;
    CGameMain* m_gameMain = nullptr;
    CMovieDxShow* m_movieDxShow = nullptr;
    CMovieMci* m_movieMci = nullptr;
    CScript* m_script = nullptr;
    CWaipEffect* m_waipEffect = nullptr;
    CCircleEffect* m_circleEffect = nullptr;
    CCrossEffect* m_crossEffect1 = nullptr;
    CCrossEffect* m_crossEffect2 = nullptr;
    CCross2Effect* m_cross2Effect = nullptr;
    CZoomEffect* m_zoomEffect = nullptr;
    CZoomREffect* m_zoomREffect = nullptr;
    CRotateEffect* m_rotateEffect = nullptr;
    CScrollEffect* m_scrollEffect = nullptr;
    CScroll2Effect* m_scroll2Effect = nullptr;
    CShakeEffect* m_shakeEffect = nullptr;
    CRasterEffect* m_rasterEffect = nullptr;
    CWaterEffect* m_waterEffect = nullptr;
    CWhirlEffect* m_whirlEffect = nullptr;
    CAlphaCEffect* m_alphaCEffect = nullptr;
    CImageCrossEffect* m_imageCrossEffect = nullptr;
    CImageBlindEffect* m_imageBlindEffect = nullptr;
    CImageCross2Effect* m_imageCross2Effect = nullptr;
    CPatternEffect* m_patternEffect = nullptr;
    CNoiseCEffect* m_noiseCEffect = nullptr;
    CBlurEffect* m_blurEffect = nullptr;
    CBlur2Effect* m_blur2Effect = nullptr;
    CRainEffect* m_rainEffect = nullptr;
    CSnowEffect* m_snowEffect = nullptr;
    CLeafEffect* m_leafEffect = nullptr;
    CInstantChangeEffect* m_instantChange = nullptr;
    CMesWinDraw* m_mesWinDraw = nullptr;
    CConfirmDialog* m_confirm = nullptr;
    CWaitTask* m_waitTask = nullptr;
    CDateWindow* m_dateWindow = nullptr;
    CTrainingScreen* m_trainingScreen = nullptr;
    CTitle* m_title = nullptr;
    CConfigScreen* m_configScreen = nullptr;
    CModeSaveLoad* m_modeSaveLoad = nullptr;
    CFlowChart* m_flowChart = nullptr;
    CModeCg* m_modeCg = nullptr;
    CModeScene* m_modeScene = nullptr;
    CModeBgm* m_modeBgm = nullptr;
    CExtraData* m_extraData = nullptr;
    CModeAdd* m_modeAdd = nullptr;
    CConfigDialog* m_configDialog = nullptr;
    CSaveLoadDlg* m_saveLoadDlg = nullptr;
    CScriptViewer* m_scriptViewer = nullptr;
    CTaskViewWindow* m_taskView = nullptr;
    CDebugConfig* m_debugConfig = nullptr;
    CCommandListDialog* m_commandList = nullptr;

    uint32_t m_screenWidth = 0;
    uint32_t m_screenHeight = 0;
    CArchive* m_scriptArchive = nullptr;
    CArchive* m_pictArchive = nullptr;
    CArchive* m_bgmArchive = nullptr;
    CArchive* m_seArchive = nullptr;
    CArchive* m_voiceArchive = nullptr;
    uint32_t m_installType = 0;
    std::string m_mediaType, m_pictArc, m_scriptArc, m_bgmArc, m_voiceArc, m_seArc;
    std::string m_currentBgm;
    uint32_t m_quitPending = 0;
    CFrameStats m_frameStats;
    HINSTANCE m_module = nullptr;
};

// The game's application (g_pApp is always one).
inline CGameApp* GameApp() { return static_cast<CGameApp*>(g_pApp); }
