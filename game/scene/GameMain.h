// The task that plays the story: each frame it turns the player's input into requests, keeps
// the page, auto, skip and timed-wait timers, reveals the page's text and steps the script; its
// drawing phase puts the composed scene on the back surface. The layer states live in the script
// state; the task owns the composed scene surfaces and the image pool.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "engine/task/Task.h"
#include "engine/task/WaitLink.h"
#include "engine/window/EventReceiver.h"
#include "game/scene/CursorGlide.h"
#include "game/scene/History.h"
#include "game/scene/ImagePool.h"
#include "game/scene/LayerState.h"
#include "game/scene/MesWinDraw.h"
#include "game/scene/MessageText.h"
#include "game/scene/Select.h"
#include "game/scene/TextLayer.h"

class CArchive;
class CScript;
class CSoundChannel;
class CTransition;
struct ScriptState;

// The bottom bar's button under client point (x, y), by its command (5, 8, 9, 10, 11); -1 none.
int32_t HitTestButtonBar(int32_t x, int32_t y);

class CGameMain : public CTask, public CEventReceiver, public CMesWinHost {
public:
    static constexpr int32_t kSceneWidth = 800;
    static constexpr int32_t kSceneHeight = 600;
    static constexpr uint32_t kTaskPriority = 0x80000000;
    // Lines one frame may run before StepScript yields (a label that jumps to itself).
    static constexpr int32_t kMaxLinesPerFrame = 10000;

    enum TaskState : int32_t { kRunning = 0, kStopped = 1, kWindowFade = 4 };

    // Active, start and duration in ms; run out once more than the duration has gone by.
    struct TimerRecord {
        uint32_t active = 0;
        uint32_t start = 0;
        uint32_t duration = 0;
        void Start(uint32_t now, uint32_t ms) {
            active = 1;
            start = now;
            duration = ms;
        }
        void Clear() { active = start = duration = 0; }
        // Clears the record when it has run out.
        bool RunOut(uint32_t now);
    };
    struct GlyphEntry {
        uint32_t visible;
        uint32_t done;
        int32_t x, y, width, height;  // the glyph's cell grown by 2
        double level;
    };
    // Sized for a whole page (the record used to stop 5 glyphs short of it).
    struct TextRevealRecord {
        uint32_t lastStart;
        uint32_t interval;
        int32_t next;
        int32_t count;
        GlyphEntry glyphs[MessageText::kMaxChars];
    };

    // The script answers the highlight table and runs the story; pictures come from the picture
    // archive (null: loose files of the application directory).
    CGameMain(CScript* script, CArchive* pictArchive);
    ~CGameMain() override;
    // The application makes this task before the script and the archives exist.
    void SetSources(CScript* script, CArchive* pictArchive);
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    void Start();
    void Stop();
    void StartScript(const char* file);
    void ResetState();
    // Everything the screen and the speakers need, rebuilt from the state's records: fixed
    // pictures, surfaces, the pool slot by slot, parts and tints, windows, both scenes, the
    // choice page, the weather, the sounds, the name chip; the backlog starts empty. 1.
    int32_t RestoreDisplay();
    // Rain, snow and leaves stopped, and those whose records are on started again with 120
    // particles and their records' interval, camera and wind.
    void RestoreWeather(const ScriptState& state);
    // Runs script lines until one makes the task wait or show something.
    void StepScript();
    uint32_t Draw();
    uint32_t Update();
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The display side of the command the script has just parsed; 1, or 0 when an InstantChange
    // cannot start.
    int32_t ExecCommand(ScriptState& state);

    void QueueSystemCommand(int32_t n);
    // Queue 8, 9 or 7 unless the in-game save or option screen is listed or a scene replay runs.
    void RequestSave();
    void RequestLoad();
    void RequestOptions();
    // The yes/no question while the story runs; a yes leaves it at the next frame.
    void ConfirmReturnToTitle();
    // 0 the story, 1 and 2 a scene replay of scene `number`: the variables and the file menu follow.
    void SetSceneMode(int32_t mode, int32_t number);
    int32_t GetSceneMode() const { return m_sceneMode; }
    void RunSystemCommand();
    // The windows re-rendered while listed, the sound settings on the eight channels and the two
    // system channels.
    void ApplySoundSettingsAll();
    // The option dialog changed the word at 10736: the voices that play stop, so no wait for
    // them goes on.
    void EndVoiceWait();
    // 0 when auto or skip mode was on and is now off, 1 when neither was on.
    int32_t StopAutoOrSkip();
    int32_t StopAutoOrSkipQuiet();
    int32_t StopSkip();
    int32_t GetState() const { return m_taskState; }
    uint32_t IsActiveTask() const;
    CWaitLink* GetWaitLink() { return &m_waitLink; }

    // What tests and the other screens read.
    int32_t IsPageWaiting() const { return m_pageWait; }
    int32_t GetRevealMode() const { return m_revealMode; }
    int32_t GetSkip() const { return m_skip; }
    int32_t GetQueuedCommand() const { return m_queuedCommand; }
    int32_t IsCommandPending() const { return m_commandPending; }
    int32_t GetTitleRequest() const { return m_titleRequest; }
    const TimerRecord& GetWaitTimer() const { return m_waitTimer; }
    const TimerRecord& GetAutoTimer() const { return m_autoTimer; }
    const TextRevealRecord& GetReveal() const { return m_reveal; }
    CDirectDrawSurface* GetWorkSurface() { return &m_workSurface; }
    CDirectDrawSurface* GetScrollCanvas() { return &m_scrollCanvas; }
    const CAlphaPlane* GetWeatherMask() { return WeatherMaskPlane(); }

    CImagePool& GetImagePool() { return m_imagePool; }
    // The backlog, whose ring the script fills.
    CHistory& GetHistory() { return m_history; }
    // 0 the current scene, 1 the next scene; null otherwise.
    CDirectDrawSurface* GetSceneSurface(int32_t n);
    int32_t GetWindowsRedraw() const { return m_windowsRedraw; }
    void SetWindowsRedraw(int32_t flag) { m_windowsRedraw = flag; }

    // The scene for the screen; raises the windows-redraw flag.
    void ComposeLayers(CDirectDrawSurface* target, const LayerState& state);
    // The scene for a save picture: scaled layers without an alpha plane from their file are
    // left out, opaque scaled layers stay inside 800x600, and highlight.csv veils layers white.
    void ComposeLayersHighlighted(CDirectDrawSurface* target, const LayerState& state);

    // Each returns 1 (ReleaseLayerImage 0 for a record without a picture).
    int32_t LoadLayerImage(LayerRecord& record, const char* name, CArchive* archive, int32_t force100);
    int32_t LoadLayerImageRate100(LayerRecord& record, const char* name, CArchive* archive);
    int32_t MakeColorLayer(LayerRecord& record, int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b,
                           uint8_t alpha);
    int32_t ReleaseLayerImage(LayerRecord& record);
    // UpDate's commit: the next state composed into scene surface 0 and the current one into 1,
    // the pool references moved from the current to the next state, the next copied over it.
    void CommitScene(ScriptState& state);
    // The next background := `file` at rate 100, the order sorted, the scene committed (the
    // last frame of an InstantChange).
    void CommitBackground(const char* file);
    // The picture-seen flag of a Pict.arc entry; nothing for another name.
    void MarkPictureSeen(const char* file);

    // What the message-window drawer asks each frame.
    int32_t GetTaskState() const override { return m_taskState; }
    uint32_t GetWinDisplay() const override;
    // The visible window records in window order.
    void DrawWindows(CDirectDrawSurface* target) override;
    // The scene restored under every used window record, then the visible ones drawn.
    void RedrawWindows(CDirectDrawSurface* target);
    void DrawWaitIcon(CDirectDrawSurface* target) override;
    // Each window's text image re-rendered from its page and its background refilled.
    void RefreshWindows();
    CTextLayer& GetTextLayer() { return m_textLayer; }

    // The choices of SltRun laid out in the current window, and the mask colours of SltMaskRun.
    void SetupChoices();
    void SetupMaskChoices();
    int32_t GetChoiceIndex() const { return m_choiceIndex; }
    CSelect& GetSelect() { return m_select; }
    // The speaker's cell of NAMECHIP.BMP in the name-chip image, or at (x, y) of `target`; a
    // name without a row leaves the chip empty.
    void DrawNameChip(const char* speaker);
    void DrawNameChipAt(CDirectDrawSurface* target, int32_t x, int32_t y, const char* speaker);
    // The bottom button bar, when the script shows it and the settings allow it.
    void DrawButtonBar(CDirectDrawSurface* target);
    void OnButtonBar(int32_t id);
    // 0: the WIN_PARTS.BMP cells; null otherwise.
    CDirectDrawSurface* GetPartsSurface(int32_t n) { return n == 0 ? &m_parts : nullptr; }

    // The integer zoom of a scaled layer with alpha: rate x 10.24, truncated (50 gives 511).
    static int32_t SmoothZoomScale(int32_t rate);

private:
    void Compose(CDirectDrawSurface* target, const LayerState& state, bool highlighted);
    // The picture of a drawable record, else null.
    CDirectDrawSurface* LayerPicture(const LayerRecord& record);
    void VeilHighlight(CDirectDrawSurface* target, const char* file, int32_t x, int32_t y, int32_t w, int32_t h);

    ScriptState& State();
    CDirectDrawSurface* BackSurface();
    bool AutoMode() const;
    bool VoicePlaying();
    bool CurrentTextHasImage();
    // The page of the current window is shown from the last reveal's glyph count on.
    void BeginReveal(int32_t code);
    void AdvanceReveal(uint32_t now);
    void ShowWholePage();
    void AfterStep(int32_t code);
    // The voices the current page names, played once again from their start.
    void RestartPageVoices();
    // True when the bar took the request and the frame ends.
    bool AdvanceRequest();
    // Null when the window has no text image.
    CDirectDrawSurface* TextImage(int32_t window);
    bool WindowsShown() const;
    // Backgrounds only with the window-display option; the highlight bar waits for the choices.
    bool WindowRecordDrawn(int32_t k) const;
    void KeyUp(WPARAM key);
    void ExecLayer(ScriptState& state, const char* name);
    // 0 when an InstantChange cannot start, else 1.
    int32_t ExecUpDate(ScriptState& state);
    // UpDate's effect of `kind` on the back surface; true when this task now waits for it.
    bool StartSceneTransition(const char* kind);
    // UpDate Scroll and Scroll2: the window travels over the whole background (GameMainScroll.cpp).
    bool StartScroll(bool overlay);
    // The current state composed at offset (0, 0) into the scroll canvas, at the background's size.
    void ComposeScrollCanvas(ScriptState& state);
    // The mask, pattern and noise kinds of UpDate: the effect when it started, else null.
    CTransition* StartMaskTransition(const char* kind, CDirectDrawSurface* target);
    // Effect's screen effects on the back surface over the new scene: the effect when it
    // started, else null.
    CTransition* StartScreenEffect(const char* kind, CDirectDrawSurface* target);
    // The 100 ms cross-fade between the scene with and without the message windows.
    void FadeWindows(bool show);
    // This task stops until the started effect's finish wakes its link.
    void WaitFor(CTransition* effect, int32_t taskState);
    // Leaves the story for the title (or the scene-replay menu).
    void LeaveStory();
    void ExecSound(const char* name);
    void DuckBgmForVoice();
    bool RequestRefused() const;
    // System command 6: the route chart over the story while a route is open, this task waiting on
    // it and the message windows' drawer standing back.
    void OpenRouteChart();
    // Each returns false for a name it does not handle.
    bool ExecLayerTint(ScriptState& state, const char* name);
    bool ExecWindowCommand(ScriptState& state, const char* name);
    bool ExecWeatherCommand(ScriptState& state, const char* name);
    bool ExecEffect(ScriptState& state, const char* name);
    // Effect's `kind` on the back surface over the new scene; true when this task now waits for it.
    bool StartScreenEffect(const char* kind);
    bool ExecSystemCommand(ScriptState& state, const char* name);
    bool ExecDateCommand(const char* name);
    // Record k of the next state loaded again by its own name, its parts drawn in and tinted.
    void ReloadLayer(LayerState& next, int32_t k);
    // Record k's parts picture drawn into its own picture and the picture tinted, in place.
    void DrawPartsAndTint(const LayerState& next, int32_t k);
    void RestoreSounds(const ScriptState& state);
    CAlphaPlane* WeatherMaskPlane();
    void StopWeather();
    void LoadPartsPictures();
    bool ButtonBarShown();
    // The pointer in client coordinates of the main window.
    POINT PointerClient() const;
    // The pointer onto area `n` of the current window's text image, `dx` right of its left.
    POINT AreaScreenPoint(const RECT& area, int32_t dx);
    void ChoiceFrame(uint32_t now);
    void PickChoice();
    void PickMaskChoice();
    void DrawWindowRecords(CDirectDrawSurface* target, int32_t barWidth, int32_t barHeight);

    CWaitLink m_waitLink;
    int32_t m_fullRedraw = 0;
    CScript* m_script;
    CArchive* m_pictArchive;
    CDirectDrawSurface m_sceneSurfaces[2];
    CDirectDrawSurface m_newScene;
    CDirectDrawSurface m_oldScene;
    CDirectDrawSurface m_windowsPicture;  // the scene with its windows, for the window fades
    CDirectDrawSurface m_workSurface;
    CDirectDrawSurface m_scrollCanvas;  // the whole background a scroll travels over
    CImagePool m_imagePool;
    CTextLayer m_textLayer;
    CDirectDrawSurface m_parts;
    CDirectDrawSurface m_weatherMask;  // its alpha plane hides weather particles
    int32_t m_titleRequest = 0;
    int32_t m_windowsRedraw = 0;
    int32_t m_taskState = kStopped;
    int32_t m_pageWait = 0;
    int32_t m_advanceRequest = 0;
    int32_t m_hideRequest = 0;
    int32_t m_revealMode = -1;
    int32_t m_choiceIndex = -1;
    int32_t m_backlogRequest = 0;
    int32_t m_queuedCommand = 0;
    int32_t m_commandPending = 0;
    int32_t m_skip = 0;
    TimerRecord m_waitTimer;
    TimerRecord m_autoTimer;
    uint32_t m_pendingWait = 0;
    TextRevealRecord m_reveal = {};
    int32_t m_returnToTitle = 0;
    int32_t m_cursorKey = 0;
    int32_t m_speakerPause = 0;
    int32_t m_sceneMode = 0;
    int32_t m_buttonDown = 0;
    int32_t m_bgmDucked = 0;
    CSelect m_select;
    CHistory m_history;
    CCursorGlide m_glide;
    CDirectDrawSurface m_nameChips;
    // The bar button last under the mouse, so that a move onto another one redraws.
    int32_t m_barButton = -1;
};

// The mute and volume settings of each channel's group on the script's eight channels.
void ApplySoundSettings(CScript* script);
// One channel's mute and its volume from a setting (its own, its fade's end and its buffer's).
void ApplyMuteAndVolume(CSoundChannel* channel, int32_t mute, int32_t setting);
