#include "screens/dialogs/ConfirmDialog.h"

#include "engine/app/NUVApp.h"
#include "platform/Window.h"

CConfirmDialog::CConfirmDialog() {
    SetName("CConfirmDialog");
    SetReceiverName("CConfirmDialog");
}

LRESULT CConfirmDialog::EventProc(HWND, UINT, WPARAM, LPARAM) { return 0; }

uint32_t CConfirmDialog::Show(uint32_t, uint32_t, const char* question, uint32_t) {
    const char* title = g_pApp ? g_pApp->GetTitleString() : "";
    int chosen = MessageBoxA(GetMainWindow(), question, title, MB_OKCANCEL | MB_ICONINFORMATION);
    m_answer = chosen == IDOK ? kYes : kNo;
    return 1;
}
