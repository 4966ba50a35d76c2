// The main window's receivers in registration order (at most 256), dispatched under a lock.
#pragma once

#include <cstdint>
#include <list>

#include "engine/time/CriticalSection.h"
#include "engine/window/EventReceiver.h"

class CEventReceiverList {
public:
    static constexpr uint32_t kMaxReceivers = 256;

    CEventReceiverList() = default;
    virtual ~CEventReceiverList();
    CEventReceiverList(const CEventReceiverList&) = delete;
    CEventReceiverList& operator=(const CEventReceiverList&) = delete;

    // 1 listed (a receiver already listed keeps its place and kind and loses a pending removal);
    // 0 when the list is full.
    uint32_t Add(CEventReceiver* receiver, uint32_t kind);
    // The first receiver that returns non-zero consumes the message; otherwise the default
    // window procedure answers (0 for a window with a dialog procedure).
    LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Purge();
    uint32_t SetDisabledRange(uint32_t low, uint32_t high, uint32_t value);

    uint32_t GetCount() const { return m_count; }
    const std::list<CEventReceiver*>& GetReceivers() const { return m_receivers; }

private:
    CCriticalSection m_lock;
    uint32_t m_count = 0;
    std::list<CEventReceiver*> m_receivers;
    // Nesting of Dispatch (a receiver may open a modal loop); purged only at the outermost level,
    // so an outer walk never stands on an unlinked node.
    uint32_t m_depth = 0;
};
