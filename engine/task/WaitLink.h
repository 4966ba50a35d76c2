// The handshake between a task that waits and the child it waits for: nothing blocks; the waiter
// stops itself and the child's finish sets the waiter's resume mark.
#pragma once

#include <cstdint>

class CWaitLink {
public:
    CWaitLink() { Reset(); }

    void Reset() {
        m_waiter = nullptr;
        m_stopped = 0;
        m_resume = 0;
    }
    // The link to notify when this link's owner finishes.
    void SetWaiter(CWaitLink* waiter) { m_waiter = waiter; }
    CWaitLink* GetWaiter() const { return m_waiter; }
    uint8_t SetStopped(uint8_t value) { return m_stopped = value; }
    uint8_t IsStopped() const { return m_stopped; }
    void SetResume(uint8_t value) { m_resume = value; }
    uint8_t IsResume() const { return m_resume; }
    // The waiter's check at the top of each step: a resume mark un-stops the link and is used
    // up. True when the owner may go on, false while it still waits.
    bool Wake() {
        if (m_resume) {
            m_stopped = 0;
            m_resume = 0;
        }
        return !m_stopped;
    }
    // Stops this link until `child`'s owner finishes and signals it.
    void WaitOn(CWaitLink* child) {
        child->SetWaiter(this);
        m_stopped = 1;
    }
    // Wakes the waiter once: its resume mark is set and the waiter forgotten.
    CWaitLink* Signal() {
        CWaitLink* waiter = m_waiter;
        if (waiter) {
            waiter->m_resume = 1;
            m_waiter = nullptr;
        }
        return waiter;
    }

private:
    CWaitLink* m_waiter;
    uint8_t m_stopped;
    uint8_t m_resume;
};
