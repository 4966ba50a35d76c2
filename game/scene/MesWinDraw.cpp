/*
 * Passes each draw on to the host, aiming at the set target or else the application's secondary
 * surface. Nothing is drawn until the task is shown and has a host.
 */
#include "game/scene/MesWinDraw.h"

#include "engine/app/NUVApp.h"
#include "engine/task/TaskList.h"

CMesWinDraw::CMesWinDraw() {
    SetName("CMesWinDraw::EventProc");
    SetHandler(0, &CMesWinDraw::Draw);
}

void CMesWinDraw::Start() {
    if (g_pApp) Start(g_pApp->GetTaskList());
}

void CMesWinDraw::Start(CTaskList* list) {
    if (list) list->Add(this, kPriority);
    m_shown = 1;
}

uint32_t CMesWinDraw::Draw() {
    if (m_suspended == 1 || m_shown != 1 || !m_host) return 0;
    CDirectDrawSurface* target = m_target ? m_target : (g_pApp ? g_pApp->GetDraw()->GetSecondarySurface() : nullptr);
    if (!target) return 0;
    if (m_host->GetTaskState() == 1 && m_host->GetWinDisplay() == 1) m_host->DrawWindows(target);
    // Outside the test above, so hiding the windows does not hide the icon.
    m_host->DrawWaitIcon(target);
    return 0;
}
