/*
 * Wakes the story's tasks and receivers when an in-game screen ends, and carries a yes to the
 * return question through to the title.
 */
#include "screens/modes/InGameScreen.h"

#include "engine/task/TaskList.h"
#include "engine/window/EventReceiverList.h"
#include "game/app/GameApp.h"
#include "screens/modes/Title.h"

CInGameScreen::CInGameScreen(CDirectDrawSurface* surfaces, int32_t count) : CScreenTask(surfaces, count, 0, kIdle) {
    SetHandler(0, &CInGameScreen::Update);
}

void CInGameScreen::Finish() {
    CScreenTask::Finish();
    CGameApp* app = GameApp();
    app->GetTaskList()->SetSleepRange(0x70000000, 0x90000000, 0);
    app->GetWindow()->GetReceiverList()->SetDisabledRange(0x80000000, 0x80000000, 0);
}

uint32_t CInGameScreen::Update() {
    if (!Prologue()) return 0;
    // A taken answer ends this frame; the leaving state is acted on in a later one.
    if (TakeReturnAnswer(kLeaving)) return 0;
    if (m_state == kLeaving) {
        Finish();
        GameApp()->GetTitle()->Restart();
    }
    return 0;
}
