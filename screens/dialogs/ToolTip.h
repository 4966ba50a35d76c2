// The tooltip window of a dialog page: each control added gets its text shown under the pointer.
#pragma once

#include "platform/CommCtrl.h"
#include "platform/Win32.h"

class CToolTip {
public:
    CToolTip() = default;
    virtual ~CToolTip();
    CToolTip(const CToolTip&) = delete;
    CToolTip& operator=(const CToolTip&) = delete;

    // A tooltip window owned by `owner` (it goes with it) and the tool record prepared.
    void Create(HWND owner, HINSTANCE instance);
    // The control `id` of `owner` shows `text` (copied by the tooltip window).
    void AddTool(HWND owner, int id, const char* text);
    // The window went with its page: the handle is forgotten.
    void Reset() { m_tip = nullptr; }
    HWND GetWindow() const { return m_tip; }

private:
    HWND m_tip = nullptr;
    TOOLINFOA m_info{};
};
