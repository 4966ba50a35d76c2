/*
 * Runs the date card as a state machine stepped by Update. Start enters it in the receiver and
 * task lists; CaptureScreen must follow Start, which creates the surface it copies into. Fade ties
 * the card's wait link to the fade's, so Update does nothing until the fade is over and then
 * carries on from the state set before it. States 1 and 4 start the fades in and out, 3 holds the
 * card, and 5 ends it.
 */
#include "screens/modes/DateWindow.h"

#include <cstdio>

#include "engine/display/Draw.h"
#include "engine/task/TaskList.h"
#include "engine/time/Clock.h"
#include "engine/window/EventReceiverList.h"
#include "game/app/GameApp.h"
#include "game/scene/GameMain.h"
#include "game/scene/StoryDate.h"
#include "game/script/Script.h"
#include "game/text/CellText.h"
#include "game/text/FontDraw.h"
#include "screens/effects/CrossEffect.h"

CDateWindow::CDateWindow() {
    SetHandler(0, &CDateWindow::Update);
    m_link.Reset();
}

CDateWindow::~CDateWindow() = default;

void CDateWindow::Start() {
    CGameApp* app = GameApp();
    app->GetWindow()->GetReceiverList()->Add(this, kKindGame);
    app->GetTaskList()->Add(this, kPriority);
    m_link.SetStopped(0);
    for (CDirectDrawSurface* s : {&m_screen, &m_source, &m_card}) s->Create(kWidth, kHeight, CDirectDrawSurface::kSystemMemory);
    m_state = 0;
    m_endHold = 0;
}

void CDateWindow::SetDate(int32_t month, int32_t day, int32_t weekday, int32_t style) {
    m_month = month;
    m_day = day;
    m_weekday = weekday;
    m_style = style;
}

void CDateWindow::CaptureScreen(CDirectDrawSurface* surface) {
    if (surface) m_screen.Blt(0, 0, kWidth, kHeight, surface, 0, 0, 0);
}

LRESULT CDateWindow::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (m_link.IsStopped()) return 0;
    if ((message == WM_KEYUP && wParam == VK_RETURN) || message == WM_LBUTTONUP) {
        // While a fade runs the state is already 2 or 5, so a click that cuts the fade short does
        // not end the hold as well.
        if (m_state == 3) m_endHold = 1;
        return 1;
    }
    return message == WM_KEYUP ? 1 : 0;
}

void CDateWindow::Render(CDirectDrawSurface* target) {
    const uint8_t ground = m_style == 1 ? 255 : 0;
    target->FillRect(0, 0, kWidth, kHeight, ground, ground, ground);
    CFontDraw* font = GameApp()->GetFontDraw();
    const int ink = m_style == 1 ? 0 : 255;
    font->SetColor(ink, ink, ink);
    font->SetSize(kCell, kCell);
    font->SetMode(2);
    HDC dc = nullptr;
    // Without a device context the card stays a plain ground with no text.
    if (target->GetDC(&dc) != 0 || !dc) return;
    char date[32];
    // The blank padding keeps the text the same length for one and two digits.
    std::snprintf(date, sizeof date, "%2d月%2d日", m_month, m_day);
    DrawCharacters(font, dc, kDateX, kDateY, date, kCell, kCell / 2);
    if (const char* name = WeekdayName(m_weekday)) DrawCharacters(font, dc, kWeekdayX, kWeekdayY, name, kCell, kCell / 2);
    target->ReleaseDC(dc);
}

// Asked afresh at each fade and on each update of the hold, so skipping that begins during the
// hold ends it.
bool CDateWindow::Instant() const {
    CGameApp* app = GameApp();
    return app->GetScript()->GetGameData().GetSystemData().effectsOff == 1 || app->GetGameMain()->GetSkip() != 0;
}

void CDateWindow::Fade(CDirectDrawSurface* from, CDirectDrawSurface* to) {
    CCrossEffect* fade = GameApp()->GetCrossEffect(2);
    fade->Start(Instant() ? 0 : kFadeMs, GameApp()->GetDraw()->GetSecondarySurface(), from, to, 1, nullptr);
    fade->SetClickSkip(1);
    m_link.WaitOn(fade->GetWaitLink());
}

uint32_t CDateWindow::Update() {
    if (!m_link.Wake()) return 0;
    CDirectDrawSurface* back = GameApp()->GetDraw()->GetSecondarySurface();
    switch (m_state) {
    case 0:
        m_state = 1;
        break;
    case 1:
        // The fade draws into this same back surface, so its starting picture has to be a copy.
        m_source.Blt(0, 0, kWidth, kHeight, back, 0, 0, 0);
        Render(&m_card);
        m_state = 2;
        Fade(&m_source, &m_card);
        break;
    case 2:
        m_holdStart = GetTime();
        m_state = 3;
        break;
    case 3:
        if (Instant() || m_endHold == 1 || GetTime() - m_holdStart >= kHoldMs) m_state = 4;
        break;
    case 4:
        m_source.Blt(0, 0, kWidth, kHeight, back, 0, 0, 0);
        // m_card can be reused for the scene, because the card as shown has just been copied into
        // m_source.
        m_card.Blt(0, 0, kWidth, kHeight, &m_screen, 0, 0, 0);
        m_state = 5;
        Fade(&m_source, &m_card);
        break;
    default:
        End();
        break;
    }
    return 0;
}

void CDateWindow::End() {
    SetKill(1);
    SetRemoved(1);
    m_link.SetStopped(1);
    m_link.Signal();
    for (CDirectDrawSurface* s : {&m_screen, &m_source, &m_card}) s->Release();
}
