/*
 * Common behaviour of the full-screen screens that run as tasks. Open enters the screen in the
 * window's receiver list and the task list; from then on EventProc turns mouse messages into the
 * hover and pressed fields and, in the idle state, into calls of OnRelease or OnRightRelease.
 * Longer steps such as fades set the next state and wait on a child's link. Finish releases the
 * pictures, marks the task for removal and signals its own link.
 */
#include "screens/ScreenTask.h"

#include "engine/display/Draw.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/task/TaskList.h"
#include "engine/window/EventReceiverList.h"
#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "game/app/MenuItems.h"
#include "game/scene/GameMain.h"
#include "screens/dialogs/ConfirmDialog.h"
#include "screens/effects/CrossEffect.h"

// The surfaces are kept by pointer and must outlive the task's use of them. "none" is the hover
// value for no button, and "idle" the one state in which releases are acted on.
CScreenTask::CScreenTask(CDirectDrawSurface* surfaces, int32_t count, int32_t none, int32_t idle)
    : m_surfaces(surfaces), m_surfaceCount(count), m_hover(none), m_none(none), m_idle(idle) {
    m_link.Reset();
}

CScreenTask::~CScreenTask() = default;

uint32_t CScreenTask::IsListed() const { return GameApp()->GetTaskList()->Contains(this); }

POINT CScreenTask::MousePosition() {
    uint32_t x = 0, y = 0;
    CMouse::GetPosition(&x, &y);
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

void CScreenTask::EnableScreenMenus(uint32_t enable) {
    CGameApp* app = GameApp();
    for (UINT id : {menu::kReturnToTitle, menu::kSave, menu::kLoad, menu::kOptionPages}) app->EnableMenuItem(id, enable);
}

// Made anew only when the size differs, so earlier drawing may still be on the surface; paint all
// of it before use.
CDirectDrawSurface* CScreenTask::WorkSurface(int n) {
    CDirectDrawSurface* work = GameApp()->GetWorkSurface(n);
    if (work->GetWidth() != kWidth || work->GetHeight() != kHeight) {
        work->Release();
        work->Create(kWidth, kHeight, CDirectDrawSurface::kSystemMemory);
    }
    return work;
}

CDirectDrawSurface* CScreenTask::BackSurface() { return GameApp()->GetDraw()->GetSecondarySurface(); }

void CScreenTask::DrawButton(CDirectDrawSurface* target, CDirectDrawSurface* background, CDirectDrawSurface* sheet,
                             const ScreenButton& b, int32_t pressed, int32_t mode) {
    const int w = b.rect.right - b.rect.left, h = b.rect.bottom - b.rect.top;
    const POINT at = MousePosition();
    // The mouse is read afresh here, not taken from m_hover. Off the button, the same area is
    // restored from the background, which wipes an earlier highlight.
    if (!StrictlyInside(b.rect, at.x, at.y)) {
        target->Blt(b.rect.left, b.rect.top, w, h, background, b.rect.left, b.rect.top, mode);
    } else if (pressed == 1) {
        target->Blt(b.pressedAt.x, b.pressedAt.y, w, h, sheet, b.pressedCell.x, b.pressedCell.y, mode);
    } else {
        target->Blt(b.hoverAt.x, b.hoverAt.y, w, h, sheet, b.hoverCell.x, b.hoverCell.y, mode);
    }
}

void CScreenTask::Open(uint32_t priority) {
    CGameApp* app = GameApp();
    app->GetWindow()->GetReceiverList()->Add(this, kKindGame);
    app->GetTaskList()->Add(this, priority);
    // EventProc ignores messages while the link is stopped, so this is what lets input through.
    m_link.SetStopped(0);
}

void CScreenTask::ResetWords(int32_t state) {
    m_state = state;
    // The hover value stays at none until the next mouse move, even if the pointer already rests
    // on a button.
    m_hover = m_none;
    m_pressed = 0;
}

void CScreenTask::LoadPicture(CDirectDrawSurface& surface, const char* name) {
    surface.Release();
    surface.Load(name, GameApp()->GetPictArchive());
}

void CScreenTask::ReleasePictures() {
    for (int32_t i = 0; i < m_surfaceCount; ++i) m_surfaces[i].Release();
}

bool CScreenTask::Prologue() {
    return m_link.Wake();
}

// Asks only while this screen is listed and the dialog is not already up; returns 1 if it asked.
// The answer is fetched later by TakeReturnAnswer.
uint32_t CScreenTask::ConfirmReturnToTitle() {
    CGameApp* app = GameApp();
    CConfirmDialog* confirm = app->GetConfirmDialog();
    if (!IsListed() || app->GetTaskList()->Contains(confirm)) return 0;
    confirm->Show(0, 1, "タイトルに戻ります、宜しいですか？", 0);
    m_confirmPending = 1;
    return 1;
}

// Uses up the pending question on its first call, so call it only after the dialog has been
// answered; anything but yes leads back to idle. True means that m_state was set here.
bool CScreenTask::TakeReturnAnswer(int32_t leaving) {
    if (!m_confirmPending) return false;
    m_confirmPending = 0;
    CGameApp* app = GameApp();
    if (app->GetConfirmDialog()->GetAnswer() == CConfirmDialog::kYes) {
        CGameMain* story = app->GetGameMain();
        if (app->GetTaskList()->Contains(story)) story->Stop();
        m_state = leaving;
    } else {
        m_state = m_idle;
    }
    return true;
}

void CScreenTask::CopyBack(CDirectDrawSurface* into) { into->Blt(0, 0, kWidth, kHeight, BackSurface(), 0, 0, 0); }

void CScreenTask::FillBlack(CDirectDrawSurface* into) { into->FillRect(0, 0, kWidth, kHeight, 0, 0, 0); }

void CScreenTask::FadeTo(CCrossEffect* fade, uint32_t ms, CDirectDrawSurface* from, CDirectDrawSurface* to,
                         uint32_t clickSkip, int32_t next) {
    fade->Start(ms, BackSurface(), from, to, 1, nullptr);
    fade->SetClickSkip(clickSkip);
    // Set at once, not when the fade ends; the wait on the fade's link is what holds the next
    // state back.
    m_state = next;
    WaitOn(fade->GetWaitLink());
}

void CScreenTask::WaitOn(CWaitLink* child) {
    m_link.WaitOn(child);
}

void CScreenTask::Finish() {
    ReleasePictures();
    SetKill(1);
    SetRemoved(1);
    m_link.SetStopped(1);
    // Signalled last, so that whoever waits on the link finds the pictures released and the flags
    // set.
    m_link.Signal();
}

LRESULT CScreenTask::EventProc(HWND, UINT message, WPARAM, LPARAM) {
    if (m_link.IsStopped()) return 0;
    switch (message) {
    case WM_MOUSEMOVE: {
        const POINT at = MousePosition();
        m_hover = HitTest(at.x, at.y);
        break;
    }
    case WM_LBUTTONDOWN:
        m_pressed = 1;
        break;
    case WM_LBUTTONUP:
        // Cleared in any state, so a button does not stay pressed when the release comes during a
        // fade; only OnRelease depends on idle.
        m_pressed = 0;
        if (m_state == m_idle) OnRelease();
        break;
    case WM_RBUTTONUP:
        if (m_state == m_idle) OnRightRelease();
        break;
    default:
        break;
    }
    return 0;
}
