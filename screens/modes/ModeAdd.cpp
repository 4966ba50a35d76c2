/*
 * Runs the extras menu as a small state machine around the galleries. A release only sets kAct;
 * the next frame starts the gallery under the pointer and makes the menu wait on that gallery's
 * link. When the wait is over the menu fades in again, or, if the gallery called RequestClose
 * meanwhile, finishes and fades to the title.
 */
#include "screens/modes/ModeAdd.h"

#include "game/app/GameApp.h"
#include "screens/effects/CrossEffect.h"
#include "screens/modes/ModeBgm.h"
#include "screens/modes/ModeCg.h"
#include "screens/modes/ModeScene.h"
#include "screens/modes/Title.h"

namespace {

// The gallery buttons are 368 x 88, the close button 168 x 56; every look at the button's place.
const ScreenButton kButtons[] = {
    {CModeAdd::kCg, {216, 186, 584, 274}, {368, 0}, {216, 186}, {0, 0}, {216, 186}},
    {CModeAdd::kScene, {216, 286, 584, 374}, {368, 100}, {216, 286}, {0, 100}, {216, 286}},
    {CModeAdd::kBgm, {216, 386, 584, 474}, {368, 200}, {216, 386}, {0, 200}, {216, 386}},
    {CModeAdd::kClose, {632, 0, 800, 56}, {0, 288}, {632, 0}, {0, 344}, {632, 0}},
};

}  // namespace

// The base constructor runs before m_pictures is built, so it may keep the pointer but not use the
// surfaces yet.
CModeAdd::CModeAdd() : CScreenTask(m_pictures, 2, kNone, kIdle) { SetHandler(0, &CModeAdd::Update); }

CModeAdd::~CModeAdd() = default;

CCrossEffect* CModeAdd::Fade() { return GameApp()->GetCrossEffect(2); }

void CModeAdd::Start() {
    GameApp()->PlayBgm("bgm012.ogg", 1, 0);
    EnableScreenMenus(0);
    Open();
    LoadPicture(m_pictures[0], "addmode_01.bmp");
    LoadPicture(m_pictures[1], "addmode_parts.bmp");
    ResetWords(kFadeIn);
    // A request left standing would close the menu at its first frame.
    m_closeRequest = 0;
}

void CModeAdd::Finish() {
    CScreenTask::Finish();
    CGameApp* app = GameApp();
    app->StopBgm();
    app->PlayBgm("bgm001.ogg", 0, 0);
    CDirectDrawSurface* title = WorkSurface(2);
    app->GetTitle()->Draw(title);
    CDirectDrawSurface* old = WorkSurface(1);
    CopyBack(old);
    CCrossEffect* fade = Fade();
    fade->Start(kFadeMs, BackSurface(), old, title, 1, nullptr);
    fade->SetClickSkip(1);
    fade->GetWaitLink()->SetWaiter(&m_link);
}

int32_t CModeAdd::HitTest(int32_t x, int32_t y) const {
    for (const ScreenButton& b : kButtons)
        if (Contains(b.rect, x, y)) return b.code;
    return kNone;
}

void CModeAdd::Draw(CDirectDrawSurface* target) {
    target->Blt(0, 0, kWidth, kHeight, &m_pictures[0], 0, 0, 0);
    for (const ScreenButton& b : kButtons) DrawButton(target, &m_pictures[0], &m_pictures[1], b, m_pressed, 1);
}

void CModeAdd::FadeIn() {
    CDirectDrawSurface* menu = WorkSurface(2);
    // The buttons are left out here and appear with the first idle Draw after the fade.
    menu->Blt(0, 0, kWidth, kHeight, &m_pictures[0], 0, 0, 0);
    CDirectDrawSurface* old = WorkSurface(1);
    CopyBack(old);
    FadeTo(Fade(), kFadeMs, old, menu, 1, kIdle);
}

uint32_t CModeAdd::Update() {
    if (!Prologue()) return 0;
    // Tested before the states: in kGalleryRuns the menu would otherwise fade in once more before
    // it closed.
    if (m_closeRequest) {
        Finish();
        m_closeRequest = 0;
        return 0;
    }
    switch (m_state) {
    case kFadeIn:
        FadeIn();
        break;
    case kIdle:
        Draw(BackSurface());
        break;
    case kAct:
        Act();
        break;
    case kGalleryRuns: {
        // Act cleared the hover and the pointer may have moved during the gallery; without a fresh
        // test a button under a resting pointer would stay unlit until the next move.
        const POINT at = MousePosition();
        m_hover = HitTest(at.x, at.y);
        FadeIn();
        break;
    }
    default:
        break;
    }
    return 0;
}

void CModeAdd::Act() {
    CGameApp* app = GameApp();
    CScreenTask* gallery = nullptr;
    switch (m_hover) {
    case kClose:
        Finish();
        // Returns instead of breaking, since there is no gallery to wait on and the pointer below
        // would be null.
        return;
    case kCg:
        m_hover = kNone;
        app->GetModeCg()->Start(BackSurface());
        gallery = app->GetModeCg();
        break;
    case kScene:
        m_hover = kNone;
        // The scene gallery is given its first page from here, while the CG gallery sets its own
        // in Start.
        app->GetModeScene()->SetPage(1);
        app->GetModeScene()->Start(BackSurface());
        gallery = app->GetModeScene();
        break;
    case kBgm:
        m_hover = kNone;
        app->GetModeBgm()->Start(BackSurface());
        gallery = app->GetModeBgm();
        break;
    default:
        // A release beside the buttons does nothing but go back to idle.
        m_state = kIdle;
        return;
    }
    m_state = kGalleryRuns;
    WaitOn(gallery->GetWaitLink());
}
