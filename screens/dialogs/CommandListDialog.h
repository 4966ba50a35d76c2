// The help menu's command list: dialog 119, modal over the main window, listing the controls.
#pragma once

#include <cstdint>

#include "platform/Dialog.h"

class CCommandListDialog {
public:
    void Reset() { m_owner = nullptr; }
    // Shows the dialog until Esc, its close box or its button; 1 when it has closed.
    uint32_t Show(HINSTANCE instance, HWND owner);
    static INT_PTR DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    HWND GetOwner() const { return m_owner; }

private:
    HWND m_owner = nullptr;  // the main window while the dialog is shown
};

// Moves `window` (size kept) so that its centre lies on the centre of the holder's owner window.
void CenterWindowOver(const CCommandListDialog* holder, HWND window);

// The receiver body that handles nothing: 0.
LRESULT NullEventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
