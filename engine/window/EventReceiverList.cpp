/*
 * Offers a window message to the listed receivers in turn until one consumes it. Removal takes two
 * steps: a marked receiver is skipped by Dispatch, and Purge erases it once the outermost dispatch
 * ends. The list holds plain pointers and does not delete its receivers.
 */
#include "engine/window/EventReceiverList.h"

#include <algorithm>

#include "platform/Window.h"

CEventReceiverList::~CEventReceiverList() {
    CLockGuard guard(m_lock);
    m_receivers.clear();
    m_count = 0;
}

uint32_t CEventReceiverList::Add(CEventReceiver* receiver, uint32_t kind) {
    if (m_count >= kMaxReceivers) return 0;
    auto it = std::find(m_receivers.begin(), m_receivers.end(), receiver);
    if (it != m_receivers.end()) {
        receiver->m_removeRequest = 0;
        return 1;
    }
    CLockGuard guard(m_lock);
    receiver->m_kind = kind;
    m_receivers.push_back(receiver);
    ++m_count;
    return 1;
}

LRESULT CEventReceiverList::Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    bool consumed = false;
    {
        // Held while the handlers run; the section is re-entrant, so a handler may dispatch again
        // on the same thread.
        CLockGuard guard(m_lock);
        ++m_depth;
        // Receivers appended during the walk are offered the message too.
        for (auto it = m_receivers.begin(); it != m_receivers.end(); ++it) {
            CEventReceiver* r = *it;
            if (r->m_removeRequest || r->m_disabled) continue;
            result = r->EventProc(hwnd, message, wParam, lParam);
            if (result) {
                consumed = true;
                break;
            }
        }
        if (--m_depth == 0) Purge();
    }
    if (consumed) return result;
    // A dialog procedure returns 0 to leave the default work to the dialog manager, so
    // DefWindowProcA is not called for it.
    if (GetWindowLongA(hwnd, DWL_DLGPROC) != 0) return 0;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void CEventReceiverList::Purge() {
    for (auto it = m_receivers.begin(); it != m_receivers.end();) {
        CEventReceiver* r = *it;
        if (!r->m_removeRequest) {
            ++it;
            continue;
        }
        r->m_removeRequest = 0;
        // Engine receivers keep their disabled flag; others are enabled again if added later.
        if (r->m_kind != CEventReceiver::kKindEngine) r->m_disabled = 0;
        it = m_receivers.erase(it);
        --m_count;
    }
}

uint32_t CEventReceiverList::SetDisabledRange(uint32_t low, uint32_t high, uint32_t value) {
    // Engine receivers, such as the window and the mouse, are left out and keep getting messages.
    for (CEventReceiver* r : m_receivers)
        if (r->m_kind == CEventReceiver::kKindGame && r->m_priority >= low && r->m_priority <= high)
            r->m_disabled = value;
    return 0;
}
