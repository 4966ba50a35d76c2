// The yes/no question before quitting or going back: a message box whose answer stays in the
// object (2 OK, 1 Cancel) for the caller to act on after the frame. The object also carries a
// drawn two-button panel over the screen; the game always asks with the box, so nothing in the
// game starts the panel.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "engine/task/Task.h"
#include "engine/task/WaitLink.h"
#include "engine/window/EventReceiver.h"

class CConfirmDialog : public CTask, public CEventReceiver {
public:
    static constexpr uint32_t kYes = 2;
    static constexpr uint32_t kNo = 1;
    static constexpr uint32_t kPriority = 0x80000000;
    static constexpr uint32_t kFadeMs = 500;
    // The panel's place and its two buttons' rectangles (the pointer strictly inside).
    static constexpr int32_t kPanelX = 124, kPanelY = 172, kPanelWidth = 392, kPanelHeight = 136;
    static constexpr int32_t kButtonWidth = 88, kButtonHeight = 43, kButtonRow = 137;
    static constexpr RECT kYesButton = {193, 237, 281, 280};
    static constexpr RECT kNoButton = {369, 238, 457, 281};

    CConfirmDialog();
    ~CConfirmDialog() override;

    // Only the question is used. Modal: no frame runs until it is answered. Returns 1.
    uint32_t Show(uint32_t unused1, uint32_t unused2, const char* question, uint32_t unused3);
    uint32_t GetAnswer() const { return m_answer; }
    // A return that the story itself asks for is answered without a question.
    void SetAnswer(uint32_t answer) { m_answer = answer; }
    CWaitLink* GetWaitLink() { return &m_link; }

    // The drawn panel: the answer follows the pointer over its buttons; a release over one
    // ends it (consumed). Nothing while it waits.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Lists the panel over the back surface as it is, at state 1; `fadeOut` 1 fades back to that
    // picture at the end.
    void BeginPanel(int32_t fadeOut);
    int32_t GetState() const { return m_state; }
    CDirectDrawSurface* GetPanelPicture() { return &m_panel; }

private:
    uint32_t Update();
    void DrawPanel(CDirectDrawSurface* target);
    // Surfaces released, task and receiver gone, the tasks and receivers put aside for the panel
    // woken, the waiter signalled.
    void FinishPanel();

    CWaitLink m_link;
    CDirectDrawSurface m_screen;
    CDirectDrawSurface m_screen2;
    CDirectDrawSurface m_panel;
    int32_t m_state = 0;
    uint32_t m_answer = 0;
    int32_t m_fadeOut = 0;
};
