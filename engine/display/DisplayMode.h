// Window placement for window and full-screen modes: the full-screen rectangle pushes caption,
// menu and frame off the screen; in full screen the menu comes back while the pointer touches the
// top edge.
#pragma once

#include <cstdint>

#include "engine/window/EventReceiver.h"
#include "platform/Win32.h"

// 1 while the full-screen menu is hidden; starts 0.
extern uint32_t g_menuHidden;

class CDisplayMode : public CEventReceiver {
public:
    CDisplayMode();
    ~CDisplayMode() override;

    // WM_GETMINMAXINFO: 1024 x 1024 at most; WM_MOUSEMOVE without buttons or keys: the top-edge
    // menu. Never consumes a message.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Keeps the window, the sizes and the desktop's present size.
    void Setup(HWND hwnd, int width, int height, uint32_t fullScreen);
    uint32_t IsFullScreen() const { return m_fullScreen; }
    // The window rectangle that puts the client area at the screen's top-left corner.
    void CalcFullScreenRect(RECT* rect) const;
    // The window, sized to the full-screen rectangle, in the middle of the screen.
    void CenterWindow();
    void OnMouseMove(int x, int y);

    int GetMenuOffset() const { return m_menuOffset; }
    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }

protected:
    int32_t m_menuOffset = 0;
    int32_t m_screenWidth = 0;
    int32_t m_screenHeight = 0;
    int32_t m_clientWidth = 0;
    int32_t m_clientHeight = 0;
    HWND m_hwnd = nullptr;
    uint32_t m_fullScreen = 0;

private:
    void MoveKeepingClientValid(int shift);
};
