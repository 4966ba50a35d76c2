// Base of everything that receives window messages through the main window's receiver list.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Win32.h"

class CEventReceiverList;

class CEventReceiver {
public:
    static constexpr uint32_t kKindGame = 0;
    static constexpr uint32_t kKindEngine = 1;
    static constexpr uint32_t kDefaultPriority = 0x80000000;

    CEventReceiver();
    virtual ~CEventReceiver();
    // Non-zero consumes the message: later receivers and the default procedure do not see it.
    virtual LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;

    // 1: skipped from now on and unlinked at the end of the dispatch.
    void SetRemoved(uint32_t value) { m_removeRequest = value; }
    uint32_t IsRemoved() const { return m_removeRequest; }
    void SetDisabled(uint32_t value) { m_disabled = value; }
    uint32_t IsDisabled() const { return m_disabled; }
    uint32_t GetKind() const { return m_kind; }
    uint32_t GetReceiverPriority() const { return m_priority; }
    void SetReceiverName(const std::string& name) { m_receiverName = name; }
    const std::string& GetReceiverName() const { return m_receiverName; }

private:
    friend class CEventReceiverList;
    std::string m_receiverName;
    uint32_t m_removeRequest = 0;
    uint32_t m_disabled = 0;
    uint32_t m_kind = kKindGame;
    uint32_t m_priority = kDefaultPriority;
};
