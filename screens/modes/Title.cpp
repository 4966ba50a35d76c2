/*
 * Opens the title screen, finds and draws its buttons, and supplies the pictures, fade and load
 * dialog that its frames use. Start begins with the opening, while Restart and MenuLoad steer the
 * same state machine by setting m_state for the next Update. One button table serves both hit test
 * and drawing, and both leave out the extras button by the same test.
 */
#include "screens/modes/Title.h"

#include "game/app/GameApp.h"
#include "game/script/Script.h"
#include "screens/dialogs/SaveLoadDlg.h"
#include "screens/effects/CrossEffect.h"

namespace {

// 120 x 40 buttons; their cells in "title_button.bmp" sit at x 120 (hover) and 240 (pressed).
const ScreenButton kButtons[] = {
    {CTitle::kNewGame, {135, 479, 255, 519}, {120, 0}, {132, 478}, {240, 0}, {135, 479}},
    {CTitle::kLoad, {280, 477, 400, 517}, {120, 40}, {277, 477}, {240, 40}, {280, 477}},
    {CTitle::kExtras, {438, 475, 558, 515}, {120, 80}, {435, 476}, {240, 80}, {438, 476}},
    {CTitle::kExit, {571, 476, 691, 516}, {120, 120}, {568, 475}, {240, 120}, {571, 477}},
};

}  // namespace

// A step with a hold of 0 runs straight into the next fade. Index 20 has to stay the kSkipStep
// picture and match the background that Start loads, so that a skipped opening ends on the picture
// Draw goes on showing.
const CTitle::OpeningStep CTitle::kOpening[kSteps + 1] = {
    {"black.bmp", 2000, 0, 0},       {"mrbc_logo01.bmp", 1000, 1000, 0}, {"mrbc_logo02.bmp", 1000, 1000, 0},
    {"black.bmp", 1000, 200, 0},     {"nuv_logo.bmp", 1000, 1000, 0},    {"black.bmp", 1000, 200, 0},
    {"pamiru_01.bmp", 2000, 0, 0},   {"pamiru_02.bmp", 500, 0, 0},       {"pamiru_03.bmp", 500, 0, 0},
    {"pamiru_04.bmp", 800, 800, 0},  {"black.bmp", 2000, 200, 0},        {"lisen_01.bmp", 2000, 0, 0},
    {"lisen_02.bmp", 500, 0, 0},     {"lisen_03.bmp", 500, 0, 0},        {"lisen_04.bmp", 800, 800, 0},
    {"black.bmp", 2000, 200, 0},     {"title_01.bmp", 2500, 0, 0},       {"title_02.bmp", 1000, 500, 0},
    {"title_03.bmp", 2000, 0, 0},    {"title_04.bmp", 500, 0, 0},        {"title_05.bmp", 800, 0, 0},
    {"", 0, 0, 0},
};

CTitle::CTitle() : CScreenTask(m_pictures, 5, kNone, kIdle) { SetHandler(0, &CTitle::Update); }

CTitle::~CTitle() = default;

void CTitle::Start() {
    EnableScreenMenus(0);
    Open();
    LoadPicture(m_pictures[0], "title_05.bmp");
    LoadPicture(m_pictures[1], "title_button.bmp");
    ResetWords(kBegin);
}

void CTitle::Restart() {
    // Has to come before the state is set, since it asks for kBegin. The next OpeningFrame then
    // finds m_step at 20, stamps m_shownTime and goes idle, so the idle limit counts from the
    // return.
    Start();
    // The step stays at the skip step after any opening, so the title shows without one.
    m_state = kOpeningStep;
    // OpeningFrame starts the music at the first steps, which are passed over here.
    GameApp()->PlayBgm("bgm001.ogg", 0, 0);
}

uint32_t CTitle::MenuLoad() {
    // The in-game option screen, once it exists, keeps the request from the title.
    if (!IsListed() || m_link.IsStopped()) return 0;
    m_state = kAct;
    // Act switches on this word, so the request takes the same path as a click on the button.
    m_hover = kLoad;
    return 1;
}

bool CTitle::ExtrasShown() const { return GameApp()->GetScript()->GetVariables().Get("g_clear_flg") == 1; }

int32_t CTitle::HitTest(int32_t x, int32_t y) const {
    for (const ScreenButton& b : kButtons) {
        if (b.code == kExtras && !ExtrasShown()) continue;
        if (Contains(b.rect, x, y)) return b.code;
    }
    return kNone;
}

int32_t CTitle::HitTestButtons() const {
    const POINT at = MousePosition();
    return HitTest(at.x, at.y);
}

void CTitle::Draw(CDirectDrawSurface* target) {
    target->Blt(0, 0, kWidth, kHeight, &m_pictures[0], 0, 0, 0);
    DrawButtons(target);
}

void CTitle::DrawButtons(CDirectDrawSurface* target) {
    for (const ScreenButton& b : kButtons) {
        if (b.code == kExtras && !ExtrasShown()) continue;
        DrawButton(target, &m_pictures[0], &m_pictures[1], b, m_pressed, 1);
    }
}

CCrossEffect* CTitle::Fade() { return GameApp()->GetCrossEffect(2); }

// The same work surface comes back from each call, so a step's picture lasts until the next one is
// loaded.
CDirectDrawSurface* CTitle::StepPicture(const char* file) {
    CDirectDrawSurface* work = GameApp()->GetWorkSurface(2);
    LoadPicture(*work, file);
    return work;
}

uint32_t CTitle::RunLoadDialog() {
    CGameApp* app = GameApp();
    CSaveLoadDlg* dialog = app->GetSaveLoadDlg();
    dialog->DoModal(g_hInstance, app->GetWindow()->GetHandle(), CSaveLoadDlg::kLoadMode);
    return dialog->GetResult();
}
