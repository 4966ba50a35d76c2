// The option dialog (109): four pages in a tab control edit a private copy of the settings;
// 更新 writes the copy back and applies it, 取り消し and the close box drop it, 初期値 resets it.
#pragma once

#include <cstdint>

#include "game/data/SystemData.h"
#include "platform/Dialog.h"
#include "screens/dialogs/ToolTip.h"

class CConfigDialog : public CToolTip {
public:
    static constexpr int32_t kTabs = 4;

    CConfigDialog();
    ~CConfigDialog() override;

    // Modal on tab 1 (font) to 4 (sound); 1 when it has closed.
    uint32_t DoModal(int32_t tab);
    // Page `tab` in place of the open one, its controls set from the copy; 0 for tab < 1.
    uint32_t ShowTab(HWND dialog, int32_t tab);

    static INT_PTR DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR FontTabProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR MessageTabProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR WindowTabProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static INT_PTR SoundTabProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
    static int EnumFontProc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM parameter);

    // What the pages edit (tests read it while the dialog is open).
    SystemData& GetCopy() { return m_copy; }
    int32_t GetCurrentTab() const { return m_tab; }

private:
    // Each page's controls from the copy, when the page is made.
    void FillFontPage(HWND page);
    void FillMessagePage(HWND page);
    void FillWindowPage(HWND page);
    void FillSoundPage(HWND page);
    void AddPageTools(HWND page, int32_t tab);
    // 更新: the copy becomes the live settings and is applied.
    void Apply();
    // The commands of each page.
    void FontCommand(HWND page, int id, int code);
    void MessageCommand(HWND page, int id);
    void WindowCommand(HWND page, int id, int code);
    void SoundCommand(HWND page, int id);
    void PaintFontSample(HWND page);
    void PaintSoundPicture(HWND page);

    // The dialog being shown, for the procedures (set by DoModal).
    static CConfigDialog* s_open;

    HWND m_pages[kTabs] = {};
    int32_t m_tab = 1;
    int32_t m_fontCounter = 0;
    SystemData m_copy{};
    uint32_t m_voiceWaitWord = 0;
    HWND m_owner = nullptr;
};

// The option dialog on its first page.
uint32_t OpenConfigDialog();
