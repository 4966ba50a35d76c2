/*
 * Runs one modal dialog that is centred over its owner and closes on Esc, its close box or its
 * button. Show blocks inside DialogBoxParamA while DlgProc handles the messages. The procedure is
 * static, so it reaches the holder through g_openHolder, which must be set before the dialog
 * starts. CenterWindowOver then reads the owner window back from that holder.
 */
#include "screens/dialogs/CommandListDialog.h"

#include "platform/Window.h"

namespace {

constexpr int kCloseButton = 1080;
constexpr WORD kDialog = 119;

// The holder whose dialog is open, for the dialog procedure.
CCommandListDialog* g_openHolder = nullptr;

}  // namespace

uint32_t CCommandListDialog::Show(HINSTANCE instance, HWND owner) {
    m_owner = owner;
    g_openHolder = this;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(kDialog), owner, DlgProc, 0);
    g_openHolder = nullptr;
    m_owner = nullptr;
    return 1;
}

INT_PTR CCommandListDialog::DlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetFocus(GetDlgItem(dialog, kCloseButton));
        CenterWindowOver(g_openHolder, dialog);
        break;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        break;
    case WM_KEYUP:
        if (wParam == VK_ESCAPE) EndDialog(dialog, 0);
        break;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kCloseButton) EndDialog(dialog, 0);
        break;
    default:
        break;
    }
    // Returning 0 for WM_INITDIALOG also keeps the focus set there on the button.
    return 0;
}

void CenterWindowOver(const CCommandListDialog* holder, HWND window) {
    RECT owner{}, own{};
    if (!holder || !GetWindowRect(holder->GetOwner(), &owner) || !GetWindowRect(window, &own)) return;
    const int width = own.right - own.left, height = own.bottom - own.top;
    // An owner spanning 100 to 900 and a window 300 wide give 100 + 400 - 150 = 350.
    const int x = owner.left + (owner.right - owner.left) / 2 - width / 2;
    const int y = owner.top + (owner.bottom - owner.top) / 2 - height / 2;
    MoveWindow(window, x, y, width, height, TRUE);
}

LRESULT NullEventProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
