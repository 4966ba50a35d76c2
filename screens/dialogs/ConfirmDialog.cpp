/*
 * Gets a yes/no answer in one of two ways, both leaving it in m_answer. Show blocks on a message
 * box. BeginPanel instead joins the receiver and task lists and copies the back surface. From then
 * on Update advances m_state and draws, while EventProc follows the pointer and moves to state 3
 * on a release over a button. State 3 may start a fade, and state 4 tears everything down through
 * FinishPanel.
 */
#include "screens/dialogs/ConfirmDialog.h"

#include "engine/display/Draw.h"
#include "engine/task/TaskList.h"
#include "engine/window/EventReceiverList.h"
#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "platform/Window.h"
#include "screens/effects/CrossEffect.h"

namespace {

constexpr int32_t kWidth = 800, kHeight = 600;

// The edges do not count: for kYesButton, x from 194 to 280 is inside, 193 and 281 are not. The
// casts let a negative position held in an unsigned value compare as negative.
bool StrictlyInside(const RECT& r, uint32_t x, uint32_t y) {
    const int32_t px = static_cast<int32_t>(x), py = static_cast<int32_t>(y);
    return r.left < px && px < r.right && r.top < py && py < r.bottom;
}

}  // namespace

CConfirmDialog::CConfirmDialog() {
    SetName("CConfirmDialog");
    SetReceiverName("CConfirmDialog");
    SetHandler(0, &CConfirmDialog::Update);
    m_link.Reset();
}

CConfirmDialog::~CConfirmDialog() = default;

uint32_t CConfirmDialog::Show(uint32_t, uint32_t, const char* question, uint32_t) {
    const char* title = g_pApp ? g_pApp->GetTitleString() : "";
    int chosen = MessageBoxA(GetMainWindow(), question, title, MB_OKCANCEL | MB_ICONINFORMATION);
    // Closing the box reports IDCANCEL, so anything but OK counts as no.
    m_answer = chosen == IDOK ? kYes : kNo;
    return 1;
}

void CConfirmDialog::BeginPanel(int32_t fadeOut) {
    CGameApp* app = GameApp();
    app->GetWindow()->GetReceiverList()->Add(this, kKindGame);
    app->GetTaskList()->Add(this, kPriority);
    m_link.SetStopped(0);
    CDirectDrawSurface* back = app->GetDraw()->GetSecondarySurface();
    for (CDirectDrawSurface* s : {&m_screen, &m_screen2}) {
        s->Create(kWidth, kHeight, CDirectDrawSurface::kSystemMemory);
        s->Blt(0, 0, kWidth, kHeight, back, 0, 0, 0);
    }
    m_fadeOut = fadeOut;
    m_answer = 0;
    m_state = 1;
}

LRESULT CConfirmDialog::EventProc(HWND, UINT message, WPARAM, LPARAM) {
    // State 1 ignores input, so no click is taken before the first Update.
    if (m_link.IsStopped() || m_state != 2) return 0;
    uint32_t x = 0, y = 0;
    CMouse::GetPosition(&x, &y);
    // Worked out anew on each message, so moving off both buttons puts the answer back to 0.
    m_answer = StrictlyInside(kYesButton, x, y) ? kYes : StrictlyInside(kNoButton, x, y) ? kNo : 0;
    if (message == WM_LBUTTONUP && m_answer != 0) {
        m_state = 3;
        return 1;
    }
    return 0;
}

void CConfirmDialog::DrawPanel(CDirectDrawSurface* target) {
    target->Blt(0, 0, kWidth, kHeight, &m_screen2, 0, 0, 0);
    target->Blt(kPanelX, kPanelY, kPanelWidth, kPanelHeight, &m_panel, 0, 0, 1);
    // The button row holds four cells 88 wide: Yes uses 0 or 176, No uses 88 or 264, the first of
    // each pair while chosen.
    target->Blt(kYesButton.left, kYesButton.top, kButtonWidth, kButtonHeight, &m_panel, m_answer == kYes ? 0 : 176,
                kButtonRow, 1);
    target->Blt(kNoButton.left, kNoButton.top, kButtonWidth, kButtonHeight, &m_panel, m_answer == kNo ? 88 : 264,
                kButtonRow, 1);
}

uint32_t CConfirmDialog::Update() {
    if (!m_link.Wake()) return 0;
    CDirectDrawSurface* back = GameApp()->GetDraw()->GetSecondarySurface();
    switch (m_state) {
    case 1:
        m_state = 2;
        break;
    case 2:
        DrawPanel(back);
        break;
    case 3:
        m_state = 4;
        if (m_fadeOut == 1) {
            // m_screen2 now takes the picture with the panel on it; m_screen still holds the one
            // without.
            m_screen2.Blt(0, 0, kWidth, kHeight, back, 0, 0, 0);
            CCrossEffect* fade = GameApp()->GetCrossEffect(1);
            fade->Start(kFadeMs, back, &m_screen2, &m_screen, 1, nullptr);
            fade->SetClickSkip(0);
            m_link.WaitOn(fade->GetWaitLink());
        }
        break;
    case 4:
        FinishPanel();
        break;
    default:
        break;
    }
    return 0;
}

void CConfirmDialog::FinishPanel() {
    // The fade was given these surfaces by address, so they are released only in state 4, after
    // the wait on it.
    for (CDirectDrawSurface* s : {&m_screen, &m_screen2, &m_panel}) s->Release();
    SetKill(1);
    SetRemoved(1);
    CGameApp* app = GameApp();
    app->GetTaskList()->SetSleepRange(0x70000000, 0x90000000, 0);
    app->GetWindow()->GetReceiverList()->SetDisabledRange(0x80000000, 0x80000000, 0);
    m_link.SetStopped(1);
    m_link.Signal();
}
