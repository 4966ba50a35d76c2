/*
 * Shows the day's values and commands and turns the chosen button into a script variable. Start
 * takes the screen and loads the pictures; the date, background and values must follow before the
 * first Update, which composes them off screen and fades them in. Choosing then goes through idle
 * and a fade out to the end, while results blink and end without a fade out. EventProc only sets
 * words such as m_hover, m_chosen and m_skip, and Update and End act on them.
 */
#include "screens/modes/TrainingScreen.h"

#include "engine/time/Clock.h"
#include "game/app/GameApp.h"
#include "game/scene/TrainingValues.h"
#include "game/script/Script.h"
#include "screens/effects/CrossEffect.h"

namespace {

// The pictures by surface, from kValuePanel on.
constexpr const char* kPictureNames[] = {"パラメータ.BMP", "コマンドA.BMP", "コマンドB.BMP", "コマンドC.BMP",
                                         "Tavo体力.BMP",   "日付.BMP",     "調教終了A.BMP", "調教終了B.BMP"};

}  // namespace

CTrainingScreen::CTrainingScreen() : CScreenTask(m_pictures, kSurfaces, 0, kIdle) {
    SetHandler(0, &CTrainingScreen::Update);
    // State 0 has no case in Update, so nothing happens until Start sets kCompose.
    m_state = 0;
}

CTrainingScreen::~CTrainingScreen() = default;

void CTrainingScreen::Start() {
    Open(kPriority);
    ReleasePictures();
    for (int32_t n = kBackground; n <= kFadeTo; ++n) m_pictures[n].Create(kWidth, kHeight, CDirectDrawSurface::kSystemMemory);
    // Stands in as the background until SetBackground gives another; a call made before Start
    // would be overwritten here.
    CopyBack(&m_pictures[kBackground]);
    CopyBack(&m_pictures[kPanels]);
    // Surface 4 takes name 0 and surface 11 name 7, so the name list has to keep the order of the
    // Surface enum.
    for (int32_t n = kValuePanel; n < kSurfaces; ++n) LoadPicture(m_pictures[n], kPictureNames[n - kValuePanel]);
    m_hover = 0;
    m_pressed = 0;
    m_chosen = 0;
    m_state = kCompose;
}

void CTrainingScreen::SetDate(int32_t month, int32_t day, int32_t weekday) {
    m_month = month;
    m_day = day;
    m_weekday = weekday;
}

void CTrainingScreen::SetBackground(CDirectDrawSurface* surface) {
    if (surface) m_pictures[kBackground].Blt(0, 0, kWidth, kHeight, surface, 0, 0, 0);
}

void CTrainingScreen::SetValues(int32_t mode, const TrainingValues& values) {
    static_assert(TrainingValues::kCommands == kButtons && TrainingValues::kValues == kValues);
    m_mode = mode;
    for (int32_t k = 0; k < kButtons; ++k) m_available[k] = values.commands[k];
    for (int32_t k = 0; k < kValues; ++k) {
        m_before[k] = values.before[k];
        m_now[k] = values.now[k];
    }
}

int32_t CTrainingScreen::CommandNumber(int32_t button) {
    if (button == kEndButton) return 11;
    // Words 0 and 11 give -1, which End takes as no choice.
    if (button < 1 || button > 10) return -1;
    return button <= 2 ? button - 1 : button;  // there is no command 02
}

LRESULT CTrainingScreen::EventProc(HWND, UINT message, WPARAM, LPARAM) {
    if (m_link.IsStopped()) return 0;
    switch (message) {
    case WM_MOUSEMOVE:
        // After a choice the hover word is frozen, because End reads it when the fade out is over;
        // a mouse move in between would change the command.
        if (!m_chosen) {
            const POINT at = MousePosition();
            m_hover = HitTest(at.x, at.y);
        }
        return 0;
    case WM_LBUTTONDOWN:
        m_pressed = 1;
        return 0;
    case WM_LBUTTONUP:
        m_pressed = 0;
        if (m_state == kBlink) {
            m_skip = 1;
            return 0;
        }
        if (m_hover != 0) {
            m_chosen = 1;
            m_state = kFadeOut;
        }
        return 1;
    default:
        return 0;
    }
}

uint32_t CTrainingScreen::FadeMs() const {
    return GameApp()->GetScript()->GetGameData().GetSystemData().effectsOff == 1 ? 0 : kFadeMs;
}

// Callers fill kFadeFrom and kFadeTo first, as both ends of the fade are read from there.
void CTrainingScreen::Fade(int32_t next) {
    FadeTo(GameApp()->GetCrossEffect(2), FadeMs(), &m_pictures[kFadeFrom], &m_pictures[kFadeTo], 1, next);
}

uint32_t CTrainingScreen::Update() {
    if (!Prologue()) return 0;
    switch (m_state) {
    case kCompose:
        DrawPanels(&m_pictures[kPanels]);
        if (m_mode == kResults) m_blinkCounter = 0;
        DrawParameters(&m_pictures[kPanels], m_mode == kResults);
        m_state = kFadeIn;
        break;
    case kFadeIn:
        CopyBack(&m_pictures[kFadeFrom]);
        m_pictures[kFadeTo].Blt(0, 0, kWidth, kHeight, &m_pictures[kPanels], 0, 0, 0);
        if (m_mode == kResults) {
            m_blinkCounter = 0;
            m_blinkTime = GetTime();
        }
        Fade(m_mode == kResults ? kBlink : kIdle);
        break;
    case kBlink:
        // With effects off FadeMs is 0, so the blinking ends at once, just as it does on a click.
        if (m_skip == 1 || FadeMs() == 0) {
            m_skip = 0;
            m_state = kEnd;
            // Redraws the plain values, so a skip during an odd count doesn't leave the changes on
            // screen.
            DrawParameters(BackSurface(), false);
            break;
        }
        if (GetTime() - m_blinkTime > kBlinkMs) {
            // The counter rises at about 300, 600, 900 and 1200 ms and stands at 4 when the next
            // 300 ms run out, which ends the blinking at about 1500 ms. The changes show at counts
            // 1 and 3.
            if (m_blinkCounter > 3) {
                m_state = kEnd;
                break;
            }
            m_blinkTime = GetTime();
            ++m_blinkCounter;
        }
        DrawParameters(BackSurface(), true);
        break;
    case kIdle:
        DrawParameters(BackSurface(), false);
        break;
    case kFadeOut:
        CopyBack(&m_pictures[kFadeFrom]);
        m_pictures[kFadeTo].Blt(0, 0, kWidth, kHeight, &m_pictures[kBackground], 0, 0, 0);
        Fade(kEnd);
        break;
    case kEnd:
        End();
        break;
    default:
        break;
    }
    return 0;
}

void CTrainingScreen::End() {
    const int32_t number = CommandNumber(m_hover);
    // A negative number leaves "SEL_PID" with the value it had.
    if (number >= 0) GameApp()->GetScript()->GetVariables().Set("SEL_PID", number);
    Finish();
}
