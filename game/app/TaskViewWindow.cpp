/*
 * Keeps the registered task viewer in one file-level pointer, which SetInstance sets, Instance
 * returns and the destructor clears only while it still names the dying object.
 */
#include "game/app/TaskViewWindow.h"

#include "platform/Window.h"

namespace {
CTaskViewWindow* g_taskView = nullptr;
}

CTaskViewWindow::~CTaskViewWindow() {
    if (g_taskView == this) g_taskView = nullptr;
}

void CTaskViewWindow::MoveTo(int x, int y) {
    RECT r{};
    if (!m_window || !GetWindowRect(m_window, &r)) return;
    MoveWindow(m_window, x, y, r.right - r.left, r.bottom - r.top, TRUE);
}

uint32_t CTaskViewWindow::SetInstance() {
    g_taskView = this;
    return 0;
}

CTaskViewWindow* CTaskViewWindow::Instance() { return g_taskView; }
