// The program's one top-level window. Its procedure does no work of its own: every message goes
// to the receiver list.
#pragma once

#include <cstdint>

#include "engine/window/EventReceiver.h"
#include "engine/window/EventReceiverList.h"
#include "platform/Win32.h"

class CNUVWindow : public CEventReceiver {
public:
    // The window property that holds the owning object.
    static constexpr const char* kPropertyName = "NUV_CLASS";
    // Caption, system menu and minimise box: no sizing frame, no maximise box.
    static constexpr DWORD kStyle = 0x00CA0000;

    CNUVWindow();
    ~CNUVWindow() override;
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // 1 when the class is registered and the window created; 0 otherwise.
    uint32_t Create();
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Destroy();
    void Show(int command);
    void Move(int x, int y, int width, int height, BOOL repaint);
    void CenterOnScreen();
    void SetClientSize(int width, int height);
    HMENU SetMenu(HMENU menu);

    CEventReceiverList* GetReceiverList() { return &m_receivers; }
    void SetIgnoredMessage(UINT message) { m_ignoredMessage = message; }
    UINT GetIgnoredMessage() const { return m_ignoredMessage; }
    HWND GetHandle() const { return m_hWnd; }

private:
    UINT m_ignoredMessage = 0;
    CEventReceiverList m_receivers;
    WNDCLASSA m_wndClass{};
    HWND m_hWnd = nullptr;
};
