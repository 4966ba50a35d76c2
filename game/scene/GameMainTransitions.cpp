// The transitions the story starts: UpDate's scene changes and the message-window fades. The
// task stops on its link while one runs; the effect's finish wakes it at the next frame.
#include "engine/display/Draw.h"
#include "game/app/GameApp.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/effects/CircleEffect.h"
#include "screens/effects/Cross2Effect.h"
#include "screens/effects/CrossEffect.h"
#include "screens/effects/InstantChangeEffect.h"
#include "screens/effects/RasterEffect.h"
#include "screens/effects/WaipEffect.h"
#include "screens/effects/WaterEffect.h"
#include "screens/effects/WhirlEffect.h"
#include "screens/effects/ZoomEffect.h"
#include "screens/effects/ZoomREffect.h"
#include "screens/modes/ModeScene.h"
#include "screens/modes/Title.h"

namespace {

using command::Is;

// Starts the effect a command asks for and stops the game task until it is over.
// StartSceneTransition matches the kind and turns to StartScroll or StartMaskTransition for the
// kinds it does not start itself; FadeWindows crosses between the scene with and without its
// windows. WaitFor ties the effect to the task and is called only after a successful Start, since
// a task stopped without a running effect would have nothing to wake it. LeaveStory hands over to
// the title or the scene gallery.
constexpr uint32_t kWindowFadeMs = 100;

}  // namespace

void CGameMain::WaitFor(CTransition* effect, int32_t taskState) {
    // Tells the effect whose link to release; without this the stop set below would not end with
    // the effect.
    effect->GetWaitLink()->SetWaiter(&m_waitLink);
    effect->SetClickSkip(1);
    // While the link is stopped, EventProc ignores all input to the game task.
    m_waitLink.SetStopped(1);
    // kStopped or kWindowFade records which sort of wait this is.
    m_taskState = taskState;
}

bool CGameMain::StartSceneTransition(const char* kind) {
    if (!g_pApp) return false;
    CGameApp* app = GameApp();
    CDirectDrawSurface* target = BackSurface();
    if (!target) return false;
    // The kind's own arguments follow it.
    auto value = [this](int32_t k) { return command::Duration(m_script, k); };
    // The same argument that value(2) reads as a time. "Cross" has its time there; "Waip" and
    // "Circle" have a word there and their time in argument 3.
    const char* word = command::Argument(m_script, 2);
    CTransition* effect = nullptr;
    uint32_t started = 0;
    if (Is(kind, "Cross")) {
        CCrossEffect* cross = app->GetCrossEffect(2);
        started = cross->Start(value(2), target, &m_oldScene, &m_newScene, 1, nullptr);
        effect = cross;
    } else if (Is(kind, "Cross2")) {
        CCross2Effect* cross2 = app->GetCross2Effect();
        // Cross2 is not given the old scene, unlike Cross.
        started = cross2->Start(value(2), target, &m_newScene, 1, nullptr);
        effect = cross2;
    } else if (Is(kind, "Waip") || Is(kind, "Blind")) {
        CWaipEffect* waip = app->GetWaipEffect();
        // Waip and Blind share one effect and differ only in the third value, 1 for Waip and 0 for
        // Blind. Any word but "x" gives 1 for the second.
        started = waip->Start(value(3), Is(word, "x") ? 0 : 1, Is(kind, "Waip") ? 1 : 0, target, &m_oldScene,
                              &m_newScene, 1);
        effect = waip;
    } else if (Is(kind, "Circle")) {
        CCircleEffect* circle = app->GetCircleEffect();
        started = circle->Start(value(3), Is(word, "Inside") ? 0 : 1, target, &m_oldScene, &m_newScene, 1);
        effect = circle;
    } else if (Is(kind, "Zoom") || Is(kind, "ZoomR")) {
        // The two zoom values take arguments 2 and 3, which moves the time to argument 4.
        const float from = static_cast<float>(command::Value(m_script, 2));
        const float to = static_cast<float>(command::Value(m_script, 3));
        if (Is(kind, "Zoom")) {
            CZoomEffect* zoom = app->GetZoomEffect();
            started = zoom->Start(value(4), from, to, target, &m_newScene, 1);
            effect = zoom;
        } else {
            CZoomREffect* zoom = app->GetZoomREffect();
            started = zoom->Start(value(4), from, to, target, &m_newScene, 1);
            effect = zoom;
        }
    } else if (Is(kind, "Raster")) {
        CRasterEffect* raster = app->GetRasterEffect();
        started = raster->Start(value(2), target, &m_oldScene, &m_newScene, 2, 1);
        effect = raster;
    } else if (Is(kind, "Whirl")) {
        CWhirlEffect* whirl = app->GetWhirlEffect();
        started = whirl->Start(value(2), target, &m_oldScene, &m_newScene, 1);
        effect = whirl;
    } else if (Is(kind, "Water")) {
        CWaterEffect* water = app->GetWaterEffect();
        started = water->StartTransition(value(2), target, &m_oldScene, &m_newScene, CWaterEffect::kTransitionMode, 1);
        effect = water;
    } else if (Is(kind, "Scroll") || Is(kind, "Scroll2")) {
        // Returns at once, because StartScroll has already called WaitFor; going on with no effect
        // set would lead to the mask transitions.
        return StartScroll(Is(kind, "Scroll2"));
    } else if (Is(kind, "InstantChange")) {
        // The frames come from the table read at start-up; the last one is committed here.
        CInstantChangeEffect* instant = app->GetInstantChangeEffect();
        // The sources have to be in place before Start.
        instant->SetSources(this, m_pictArchive);
        started = instant->Start(target, word, command::Value(m_script, 3));
        effect = instant;
    }
    // Reached without an effect only if no kind above matched. A matched kind whose Start failed
    // keeps its effect and ends at the check below.
    if (!effect) {
        effect = StartMaskTransition(kind, target);
        started = effect ? 1 : 0;
    }
    // On false the link has not been stopped, so the task goes on without a transition.
    if (!effect || !started) return false;
    WaitFor(effect, kStopped);
    return true;
}

void CGameMain::FadeWindows(bool show) {
    CMesWinDraw* drawer = g_pApp ? GameApp()->GetMesWinDraw() : nullptr;
    if (drawer) drawer->SetShown(show ? 1 : 0);
    m_windowsRedraw = 1;
    // Without the application only the redraw is requested; there is no effect to fade with.
    if (!g_pApp) return;
    if (m_windowsPicture.GetWidth() != kSceneWidth)
        m_windowsPicture.Create(kSceneWidth, kSceneHeight, CDirectDrawSurface::kSystemMemory);
    // This picture is scene surface 0 with the windows drawn on top; the bare surface serves as
    // the other end of the fade.
    m_windowsPicture.Blt(0, 0, kSceneWidth, kSceneHeight, &m_sceneSurfaces[0], 0, 0, 0);
    DrawWindows(&m_windowsPicture);
    // Showing runs from the bare scene to the one with windows, hiding the other way round.
    CDirectDrawSurface* from = show ? &m_sceneSurfaces[0] : &m_windowsPicture;
    CDirectDrawSurface* to = show ? &m_windowsPicture : &m_sceneSurfaces[0];
    CCrossEffect* fade = GameApp()->GetCrossEffect(2);
    // The fade is drawn into the work surface. If it cannot start, the task does not wait and the
    // windows change without a fade.
    if (fade->Start(kWindowFadeMs, &m_workSurface, from, to, 1, nullptr)) WaitFor(fade, kWindowFade);
}

void CGameMain::LeaveStory() {
    if (!g_pApp) return;
    CGameApp* app = GameApp();
    // A replay goes back to the scene gallery, which the extras menu still waits on.
    if (app->IsSceneReplay())
        app->GetModeScene()->Start(app->GetDraw()->GetSecondarySurface());
    else
        app->GetTitle()->Restart();
}
