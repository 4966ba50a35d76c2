/*
 * Creates one tooltip window for an owner and registers controls through a single reused record;
 * Create must come before AddTool, which does nothing without a window.
 */
#include "screens/dialogs/ToolTip.h"

#include "platform/Window.h"

CToolTip::~CToolTip() { m_tip = nullptr; }

void CToolTip::Create(HWND owner, HINSTANCE instance) {
    m_tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, owner, nullptr, instance, nullptr);
    m_info = TOOLINFOA{};
    m_info.cbSize = 44;
    // TTF_IDISHWND makes uId a window handle; TTF_SUBCLASS lets the tooltip watch the control's
    // mouse messages itself.
    m_info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    m_info.hwnd = owner;
    m_info.hinst = instance;
}

void CToolTip::AddTool(HWND owner, int id, const char* text) {
    if (!m_tip) return;
    m_info.hwnd = owner;
    m_info.uId = reinterpret_cast<uintptr_t>(GetDlgItem(owner, id));
    m_info.lpszText = const_cast<char*>(text);
    SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&m_info));
}
