// The title's frame: the opening one step at a time, the idle title, and the acts of its buttons.
#include "engine/time/Clock.h"
#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/effects/CrossEffect.h"
#include "screens/effects/WaitTask.h"
#include "screens/modes/ModeAdd.h"
#include "screens/modes/Title.h"

namespace {

constexpr const char* kTitleMusic = "bgm001.ogg";
constexpr uint32_t kOpeningFadeMs = 1000;
constexpr uint32_t kRestartFadeMs = 1000;

}  // namespace

// Advances one state per frame. The longer changes go through FadeTo, whose last argument names
// the state that follows: kOpeningStep, kNewGameStart and kLoadedStart are reached that way.
uint32_t CTitle::Update() {
    if (!Prologue()) return 0;
    switch (m_state) {
    case kBegin:
        m_state = kOpeningStart;
        break;
    case kOpeningStart:
        BeginOpening();
        break;
    case kOpeningStep:
        OpeningFrame();
        break;
    case kIdle:
        // m_shownTime is stamped when the opening ends, not on each return to kIdle, so time spent
        // in the extras menu or a cancelled load dialog counts too.
        if (GetTime() - m_shownTime > kIdleLimitMs) {
            m_state = kBegin;
            GameApp()->StopBgmEx(1, kRestartFadeMs);
        }
        Draw(BackSurface());
        break;
    case kAct:
        Act();
        break;
    case kQuitQuestion:
        GameApp()->ConfirmQuit();
        m_state = kIdle;
        break;
    case kNewGameStart: {
        CGameApp* app = GameApp();
        CGameMain* story = app->GetGameMain();
        // The script has to be named before the story task starts.
        story->StartScript("main.txt");
        story->Start();
        app->SetSceneReplay(0);
        story->SetSceneMode(0, 0);
        m_state = kDormant;
        // Keeps the title listed but at rest while the story runs; MenuLoad checks the same flag
        // and turns requests down.
        m_link.SetStopped(1);
        EnableScreenMenus(1);
        break;
    }
    case kLoadedStart:
        if (m_loadResult) {
            CGameApp* app = GameApp();
            app->GetGameMain()->Start();
            app->SetSceneReplay(0);
            app->GetGameMain()->SetSceneMode(0, 0);
            m_state = kDormant;
            m_link.SetStopped(1);
        } else {
            m_state = kLoadDormant;
        }
        break;
    default:
        // Dormant until Restart.
        break;
    }
    return 0;
}

void CTitle::BeginOpening() {
    // A movie player's skipped mark, once there are movies, would stop the title here for good;
    // the opening goes on instead, so the title stays usable.
    CDirectDrawSurface* black = WorkSurface(2);
    FillBlack(black);
    CDirectDrawSurface* old = WorkSurface(1);
    // Takes what is on screen now, so the fade to black starts from there, whether that is the
    // first frame or the idle title.
    CopyBack(old);
    m_step = 0;
    FadeTo(Fade(), kOpeningFadeMs, old, black, 1, kOpeningStep);
}

// Each call starts either a step's fade (m_holdPhase 0) or its hold (1). Step 1, with 1000 ms
// each, takes two calls: the first starts the fade and sets the phase to 1, the second starts the
// wait, clears the phase and moves to step 2. Step 0 has no hold and takes one call.
void CTitle::OpeningFrame() {
    CGameApp* app = GameApp();
    CCrossEffect* fade = Fade();
    if (fade->WasSkippedByUser()) {
        // The music normally starts with step 1. A skip of the first fade to black finds m_step at
        // 0, and one of step 0's fade finds it already at 1, so without this the title would stay
        // silent.
        if (m_step == 0 || m_step == 1) app->PlayBgm(kTitleMusic, 0, 0);
        // Also makes the check below go idle in this same call, once the fade to the title picture
        // has been started.
        m_step = kSkipStep;
        CDirectDrawSurface* title = StepPicture(kOpening[kSkipStep].file);
        CDirectDrawSurface* old = WorkSurface(1);
        CopyBack(old);
        FadeTo(fade, static_cast<uint32_t>(kOpening[kSkipStep].fadeMs), old, title, 1, kOpeningStep);
        // A mark left set would make the next OpeningFrame, such as the one after Restart, skip
        // again.
        fade->ClearSkipped();
        m_holdPhase = 0;
    }
    if (m_step >= kSkipStep) {
        m_shownTime = GetTime();
        m_state = kIdle;
        return;
    }
    const OpeningStep& step = kOpening[m_step];
    if (m_holdPhase == 0) {
        if (m_step == 1) app->PlayBgm(kTitleMusic, 0, 0);
        CDirectDrawSurface* picture = StepPicture(step.file);
        CDirectDrawSurface* old = WorkSurface(1);
        CopyBack(old);
        // Every step of the table cross-fades; the scroll kinds start nothing until the scroll
        // effects exist, and the sequence goes on at the next frame.
        if (step.kind == 0) FadeTo(fade, static_cast<uint32_t>(step.fadeMs), old, picture, 1, kOpeningStep);
    } else {
        CWaitTask* wait = app->GetWaitTask();
        wait->Start(static_cast<uint32_t>(step.holdMs));
        wait->SetClickSkip(1);
        WaitOn(wait->GetWaitLink());
    }
    // A step with a hold keeps m_step through its first call, since the second still needs its
    // holdMs.
    if (step.holdMs > 0) {
        if (m_holdPhase == 0) {
            m_holdPhase = 1;
            return;
        }
        m_holdPhase = 0;
    }
    ++m_step;
}

void CTitle::Act() {
    switch (m_hover) {
    case kNewGame:
        NewGame();
        break;
    case kLoad:
        Load();
        break;
    case kExtras: {
        // The title waits on the extras menu in its idle state.
        m_hover = kNone;
        m_state = kIdle;
        CModeAdd* extras = GameApp()->GetModeAdd();
        extras->Start();
        WaitOn(extras->GetWaitLink());
        break;
    }
    case kExit:
        m_state = kQuitQuestion;
        m_hover = kNone;
        break;
    default:
        m_state = kIdle;
        break;
    }
}

void CTitle::NewGame() {
    CGameApp* app = GameApp();
    app->GetScript()->GetGameData().GetSystemData().newGameStarted = 1;
    app->StopBgmEx(1, kLeaveFadeMs);
    app->PlaySystemSe("ok.ogg");
    CDirectDrawSurface* title = WorkSurface(2);
    Draw(title);
    CDirectDrawSurface* black = WorkSurface(1);
    FillBlack(black);
    FadeTo(Fade(), kLeaveFadeMs, title, black, 0, kNewGameStart);
    // The menus stay off during the fade; kNewGameStart turns them on once the story runs.
    EnableScreenMenus(0);
}

void CTitle::Load() {
    m_loadResult = RunLoadDialog();
    if (m_loadResult != 1) {
        m_state = kIdle;
        m_hover = kNone;
        return;
    }
    CGameApp* app = GameApp();
    app->StopBgmEx(1, kLeaveFadeMs);
    CDirectDrawSurface* old = WorkSurface(2);
    CopyBack(old);
    CDirectDrawSurface* scene = WorkSurface(1);
    // Draws the loaded game's layers off screen, so the fade leads straight into its scene. This
    // relies on the dialog having answered 1 above.
    app->GetGameMain()->ComposeLayers(scene, app->GetScript()->GetGameData().GetState()->currentLayers);
    // The fade can be skipped once newGameStarted is set, which NewGame does.
    const uint32_t skippable = app->GetScript()->GetGameData().GetSystemData().newGameStarted == 1 ? 1 : 0;
    FadeTo(Fade(), kLeaveFadeMs, old, scene, skippable, kLoadedStart);
}
