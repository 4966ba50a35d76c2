/*
 * Supplies a task's default behaviour, with handlers that return 0 until replaced, and the link
 * step that CTaskList builds on.
 */
#include "engine/task/Task.h"

CTask::CTask() : m_name("DefaultName") {
    for (Handler& h : m_handlers) h = &CTask::Nothing;
}

CTask::~CTask() = default;

uint32_t CTask::Run(uint32_t phase) {
    // Kill wins over sleep when both are set.
    if (m_kill) return m_kill;
    if (m_sleep) return m_sleep;
    return (this->*m_handlers[phase])();
}

void CTask::InsertAfter(CTask* task) {
    task->m_next = m_next;
    if (m_next) m_next->m_prev = task;
    m_next = task;
    task->m_prev = this;
}
