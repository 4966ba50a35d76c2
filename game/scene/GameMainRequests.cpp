// What the menu and the other screens ask of the story: save, load and options through the
// command queue, the question before leaving for the title, the route chart and the scene-replay
// mode.
#include "game/app/GameApp.h"
#include "game/app/MenuItems.h"
#include "game/scene/GameMain.h"
#include "game/scene/MesWinDraw.h"
#include "game/script/Script.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "screens/dialogs/ConfirmDialog.h"
#include "screens/modes/ConfigScreen.h"
#include "screens/modes/FlowChart.h"
#include "screens/modes/ModeSaveLoad.h"

// Guards what other screens ask of the story. Save, load and options are queued as commands 8, 9
// and 7, and only in scene mode 0 with neither the save/load screen nor the options screen in the
// task list. The route chart and the question about leaving open at once instead.
bool CGameMain::RequestRefused() const {
    if (m_sceneMode != 0) return true;
    if (!g_pApp) return false;
    const CTaskList* tasks = GameApp()->GetTaskList();
    return tasks->Contains(GameApp()->GetModeSaveLoad()) || tasks->Contains(GameApp()->GetConfigScreen());
}

void CGameMain::RequestSave() {
    if (!RequestRefused()) QueueSystemCommand(8);
}

void CGameMain::RequestLoad() {
    if (!RequestRefused()) QueueSystemCommand(9);
}

void CGameMain::RequestOptions() {
    if (!RequestRefused()) QueueSystemCommand(7);
}

void CGameMain::OpenRouteChart() {
    if (!g_pApp || !CFlowChart::IsAnyRouteOpen()) return;
    CFlowChart* chart = GameApp()->GetFlowChart();
    chart->SetOpenedFromGame(1);
    chart->Start();
    // The game task waits on the chart's link, and the message-window drawer is suspended along
    // with it.
    m_waitLink.WaitOn(chart->GetWaitLink());
    GameApp()->GetMesWinDraw()->SetSuspended(1);
}

void CGameMain::ConfirmReturnToTitle() {
    if (!g_pApp || !IsActiveTask()) return;
    CConfirmDialog* confirm = GameApp()->GetConfirmDialog();
    // A question already in the task list is not shown a second time.
    if (!confirm || GameApp()->GetTaskList()->Contains(confirm)) return;
    const char* question = m_sceneMode == 1 ? "回想モードに戻ります、宜しいですか？" : "タイトルに戻ります、宜しいですか？";
    if (confirm->Show(0, 0, question, 0)) m_returnToTitle = 1;
}

void CGameMain::SetSceneMode(int32_t mode, int32_t number) {
    if (mode >= 0 && mode <= 2 && m_script) {
        CVariableTable& variables = m_script->GetVariables();
        // The script sees only 0 or 1: modes 1 and 2 both store 1.
        variables.Set("g_scene_mode", mode == 0 ? 0 : 1);
        variables.Set("g_scene_no", number);
        if (g_pApp) {
            // Save and load are enabled in the menu for mode 0 only, matching what RequestRefused
            // lets through.
            GameApp()->EnableMenuItem(menu::kSave, mode == 0 ? 1 : 0);
            GameApp()->EnableMenuItem(menu::kLoad, mode == 0 ? 1 : 0);
            GameApp()->SetMenuItemText(menu::kReturnToTitle, mode == 0 ? "ﾀｲﾄﾙへ戻る(&R)" : "回想ﾓｰﾄﾞへ戻る(&R)");
        }
    }
    // Set even when no script is present, when the variables and the menu are left alone.
    m_sceneMode = mode;
}
