/*
 * Keeps tasks in a doubly linked chain of ascending priority and walks it once per phase. Run
 * calls the nodes, then Reap passes killed tasks to Unlink, which moves those marked auto-delete
 * to m_deferred. EndFrame empties that queue, so it belongs after the frame's last Run. The
 * sentinels are real nodes and are run too, with handlers that do nothing.
 */
#include "engine/task/TaskList.h"

CTaskList::CTaskList() {
    m_head.SetName("HeadTask");
    m_head.m_priority = kHeadPriority;
    m_tail.SetName("TailTask");
    m_tail.m_priority = kTailPriority;
    m_head.InsertAfter(&m_tail);
}

CTaskList::~CTaskList() {
    // Tasks still linked belong to their owners.
    DeleteDeferred();
}

uint32_t CTaskList::Add(CTask* task, uint32_t priority) {
    // Priority 0 is refused like the tail's: the head must stay first.
    if (priority == kTailPriority || priority == kHeadPriority) return 1;
    if (Contains(task)) return 2;
    task->m_priority = priority;
    CTask* after = &m_head;
    // Finds the last node of lower priority: with 10, 20, 20 linked, a new 20 goes right after the
    // 10. The tail never matches, since no priority exceeds its own.
    for (CTask* node = &m_head; node; node = node->m_next)
        if (node->m_priority < priority) after = node;
    after->InsertAfter(task);
    return 0;
}

uint32_t CTaskList::AddAutoDelete(CTask* task, uint32_t priority, uint32_t flag) {
    uint32_t result = Add(task, priority);
    if (result == 0) task->m_autoDelete = flag;
    return result;
}

uint32_t CTaskList::Contains(const CTask* task) const {
    for (const CTask* node = &m_head; node; node = node->m_next)
        if (node == task) return 1;
    return 0;
}

CTask* CTaskList::GetFirst() const { return GetNextOf(&m_head); }

CTask* CTaskList::GetNextOf(const CTask* task) const {
    CTask* next = task ? task->m_next : nullptr;
    return next == &m_tail ? nullptr : next;
}

uint32_t CTaskList::GetCount() const {
    uint32_t n = 0;
    for (CTask* node = GetFirst(); node; node = GetNextOf(node)) ++n;
    return n;
}

void CTaskList::SetSleepRange(uint32_t low, uint32_t high, uint32_t value) {
    for (CTask* node = &m_head; node; node = node->m_next)
        if (node->m_priority >= low && node->m_priority <= high) node->m_sleep = value;
}

void CTaskList::Run(uint32_t phase) {
    m_queuedThisRun = 0;
    // The next node is read after the call: a handler may link tasks behind itself.
    for (CTask* node = &m_head; node;) {
        node->Run(phase);
        if (node == &m_tail) break;
        node = node->m_next;  // null only when the handler emptied the list under the walk
    }
    Reap();
}

void CTaskList::EndFrame() {
    // A task reaped in this frame's last Run outlives this call; if the next frame's last Run
    // queues nothing, its EndFrame deletes the task.
    if (m_queuedThisRun == 0) DeleteDeferred();
}

void CTaskList::RemoveAll() {
    for (CTask* node = m_head.m_next; node && node != &m_tail;) {
        // Read first, because Unlink clears the node's links.
        CTask* next = node->m_next;
        node->m_kill = 0;
        Unlink(node);
        node = next;
    }
    DeleteDeferred();
}

void CTaskList::Reap() {
    for (CTask* node = m_head.m_next; node && node != &m_tail;) {
        CTask* next = node->m_next;
        if (node->m_kill) {
            node->m_kill = 0;
            node->m_sleep = 0;
            Unlink(node);
        }
        node = next;
    }
}

uint32_t CTaskList::Unlink(CTask* task) {
    // These tests also keep the sentinels linked: the tail has no next (2) and the head no
    // previous (1).
    if (!task->m_next) return 2;
    if (!task->m_prev) return 1;
    task->m_prev->m_next = task->m_next;
    task->m_next->m_prev = task->m_prev;
    // Cleared, so that a second unlink of the same task cannot join stale neighbours.
    task->m_next = nullptr;
    task->m_prev = nullptr;
    if (task->m_autoDelete) {
        task->m_autoDelete = 0;
        m_deferred.push_back(task);
        m_queuedThisRun = 1;
        return 3;
    }
    return 0;
}

void CTaskList::DeleteDeferred() {
    // Swapped out first, so a destructor that queues another task appends to m_deferred and not to
    // the vector being walked.
    std::vector<CTask*> doomed;
    doomed.swap(m_deferred);
    for (CTask* task : doomed) delete task;
}
