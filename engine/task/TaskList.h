// Tasks sorted by priority between two sentinels, run one phase at a time. Removal is
// cooperative: a killed task is unlinked after the phase run; auto-delete tasks are deleted at an
// end of frame whose last run queued nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/task/Task.h"

class CTaskList {
public:
    static constexpr uint32_t kHeadPriority = 0;
    static constexpr uint32_t kTailPriority = 0xFFFFFFFF;

    CTaskList();
    virtual ~CTaskList();
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;

    // 0 linked; 1 refused (the sentinels' priorities 0 and 0xFFFFFFFF); 2 already linked here.
    // Among equal priorities the newest runs first.
    uint32_t Add(CTask* task, uint32_t priority);
    uint32_t AddAutoDelete(CTask* task, uint32_t priority, uint32_t flag);
    uint32_t Contains(const CTask* task) const;
    // The tasks between the sentinels, first to last (null after the last), and their number.
    CTask* GetFirst() const;
    CTask* GetNextOf(const CTask* task) const;
    uint32_t GetCount() const;
    void SetSleepRange(uint32_t low, uint32_t high, uint32_t value);

    void BeginFrame() {}
    void Run(uint32_t phase);
    void EndFrame();
    void RemoveAll();

    void Reap();
    // 0 unlinked; 3 unlinked and queued for deletion; 1 or 2 for a node without neighbours.
    uint32_t Unlink(CTask* task);
    void DeleteDeferred();

private:
    CTask m_head;
    CTask m_tail;
    std::vector<CTask*> m_deferred;
    uint32_t m_queuedThisRun = 0;
};
