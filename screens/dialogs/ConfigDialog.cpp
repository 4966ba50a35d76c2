// The option dialog: opening, pages and the three buttons. The pages' procedures are in
// ConfigDialogPages.cpp.
#include "screens/dialogs/ConfigDialog.h"

#include <cstring>

#include "engine/app/NUVApp.h"
#include "game/app/GameApp.h"
#include "game/data/SystemDefaults.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/CommCtrl.h"
#include "platform/Window.h"

namespace {

constexpr WORD kDialog = 109;
constexpr int kApply = 1029, kCancel = 1030, kDefaults = 1031, kTab = 1032;

// The order fixes the tab numbers: entry i goes in at control index i and stands for tab i + 1, as
// in kPageIds and in the procs of ShowTab.
const char* const kTabNames[CConfigDialog::kTabs] = {"フォント", "メッセージ", "ウィンドウ", "サウンド"};
// Tab n shows page resource kPageIds[n - 1].
const WORD kPageIds[CConfigDialog::kTabs] = {110, 111, 113, 112};

SystemData& LiveSettings() { return GameApp()->GetScript()->GetGameData().GetSystemData(); }

void CentreOver(HWND window, HWND owner) {
    RECT o{}, w{};
    if (!GetWindowRect(owner, &o) || !GetWindowRect(window, &w)) return;
    const int width = w.right - w.left, height = w.bottom - w.top;
    MoveWindow(window, o.left + (o.right - o.left) / 2 - width / 2, o.top + (o.bottom - o.top) / 2 - height / 2, width,
               height, TRUE);
}

}  // namespace

CConfigDialog* CConfigDialog::s_open = nullptr;

CConfigDialog::CConfigDialog() = default;
CConfigDialog::~CConfigDialog() {
    if (s_open == this) s_open = nullptr;
}

// Blocks until the dialog ends. The copy, owner and tab must be set before DialogBoxParamA,
// because WM_INITDIALOG already reads all three.
uint32_t CConfigDialog::DoModal(int32_t tab) {
    s_open = this;
    std::memset(&m_copy, 0, sizeof m_copy);
    std::memcpy(&m_copy, &LiveSettings(), sizeof m_copy);
    m_owner = GameApp()->GetWindow()->GetHandle();
    m_tab = tab;
    DialogBoxParamA(g_hInstance, MAKEINTRESOURCEA(kDialog), m_owner, DialogProc, 0);
    // The page windows went down with the dialog that held them, so just their handles are
    // cleared.
    for (HWND& page : m_pages) page = nullptr;
    Reset();
    return 1;
}

// Pages are never kept hidden: the old one is destroyed and the new one filled from m_copy. Edits
// survive a tab change because the controls have already written them to the copy.
uint32_t CConfigDialog::ShowTab(HWND dialog, int32_t tab) {
    if (tab < 1 || tab > kTabs) return 0;
    for (HWND& page : m_pages) {
        if (!page) continue;
        ShowWindow(page, SW_HIDE);
        DestroyWindow(page);
        page = nullptr;
    }
    Reset();
    static const DLGPROC procs[kTabs] = {FontTabProc, MessageTabProc, WindowTabProc, SoundTabProc};
    HWND tabControl = GetDlgItem(dialog, kTab);
    HWND page = CreateDialogParamA(g_hInstance, MAKEINTRESOURCEA(kPageIds[tab - 1]), tabControl, procs[tab - 1], 0);
    if (!page) return 1;
    m_pages[tab - 1] = page;
    switch (tab) {
    case 1: FillFontPage(page); break;
    case 2: FillMessagePage(page); break;
    case 3: FillWindowPage(page); break;
    default: FillSoundPage(page); break;
    }
    // The tooltip comes before AddPageTools, which registers this page's controls with it.
    Create(page, g_hInstance);
    AddPageTools(page, tab);
    m_tab = tab;
    ShowWindow(page, SW_SHOW);
    InvalidateRect(page, nullptr, TRUE);
    UpdateWindow(page);
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so selecting the tab here does not call ShowTab again.
    SendMessageA(tabControl, TCM_SETCURSEL, static_cast<WPARAM>(tab - 1), 0);
    return 1;
}

// The live settings are replaced first, since the calls after that bring the menu, history and
// sound into line with them.
void CConfigDialog::Apply() {
    SystemData& live = LiveSettings();
    std::memset(&live, 0, sizeof live);
    std::memcpy(&live, &m_copy, sizeof live);
    GameApp()->SyncMenuChecks(live);
    CGameMain* main = GameApp()->GetGameMain();
    main->GetHistory().Refresh();
    main->ApplySoundSettingsAll();
    // Compared with the value taken when the dialog opened, so an unchanged word leaves a voice
    // wait running.
    if (static_cast<uint32_t>(live.reserved10736) != m_voiceWaitWord) main->EndVoiceWait();
}

INT_PTR CConfigDialog::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CConfigDialog* self = s_open;
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG: {
        CentreOver(dialog, self->m_owner);
        self->m_voiceWaitWord = static_cast<uint32_t>(self->m_copy.reserved10736);
        HWND tab = GetDlgItem(dialog, kTab);
        for (int i = 0; i < kTabs; ++i) {
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<char*>(kTabNames[i]);
            SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        ShowWindow(dialog, SW_SHOW);
        self->ShowTab(dialog, self->m_tab);
        return FALSE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        // The control counts from 0 and ShowTab from 1. With no selection, -1 becomes 0, which
        // ShowTab refuses.
        if (header->idFrom == kTab && header->code == TCN_SELCHANGE)
            self->ShowTab(dialog, static_cast<int32_t>(SendDlgItemMessageA(dialog, kTab, TCM_GETCURSEL, 0, 0)) + 1);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kApply:
            // EndDialog just marks the dialog to close, so Apply still runs before DoModal gets
            // control back and clears its state.
            EndDialog(dialog, 1);
            self->Apply();
            return TRUE;
        case kCancel:
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case kDefaults:
            // The defaults go into the copy alone, so Cancel still drops them. Building the page
            // again makes its controls show the new values.
            SetDefaultSystemData(self->m_copy, 1, GameApp()->GetNameTable());
            self->ShowTab(dialog, self->m_tab);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

// Gives 0 when there is no application or no dialog object, otherwise the 1 of DoModal after the
// dialog has closed.
uint32_t OpenConfigDialog() {
    CConfigDialog* dialog = GameApp() ? GameApp()->GetConfigDialog() : nullptr;
    return dialog ? dialog->DoModal(1) : 0;
}
