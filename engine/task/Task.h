// Everything that works each frame is a task: up to sixteen phase handlers and a priority.
#pragma once

#include <cstdint>
#include <string>

class CTaskList;

class CTask {
public:
    using Handler = uint32_t (CTask::*)();
    static constexpr int kPhases = 16;

    CTask();
    // Calls the handler of `phase` unless the task is killed or asleep (their flag is returned).
    virtual uint32_t Run(uint32_t phase);
    virtual ~CTask();

    // A derived class fills the phases it uses with its own member functions.
    template <class T>
    void SetHandler(uint32_t phase, uint32_t (T::*handler)()) {
        m_handlers[phase] = static_cast<Handler>(handler);
    }
    void SetName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }

    // Links `task` right after this one.
    void InsertAfter(CTask* task);

    void SetSleep(uint32_t value) { m_sleep = value; }
    uint32_t GetSleep() const { return m_sleep; }
    // The list unlinks a killed task after the current phase run.
    void SetKill(uint32_t value) { m_kill = value; }
    uint32_t GetKill() const { return m_kill; }
    void SetAutoDelete(uint32_t value) { m_autoDelete = value; }
    uint32_t GetAutoDelete() const { return m_autoDelete; }
    uint32_t GetPriority() const { return m_priority; }
    CTask* GetNext() const { return m_next; }
    CTask* GetPrev() const { return m_prev; }

private:
    friend class CTaskList;
    uint32_t Nothing() { return 0; }

    uint32_t m_sleep = 0;
    uint32_t m_kill = 0;
    uint32_t m_autoDelete = 0;
    std::string m_name;
    Handler m_handlers[kPhases];
    uint32_t m_priority = 0;
    CTask* m_next = nullptr;
    CTask* m_prev = nullptr;
};
