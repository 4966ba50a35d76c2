// The yes/no question before quitting or going back: a message box whose answer stays in the
// object (2 OK, 1 Cancel) for the caller to act on after the frame.
#pragma once

#include <cstdint>

#include "engine/task/Task.h"
#include "engine/task/WaitLink.h"
#include "engine/window/EventReceiver.h"

class CConfirmDialog : public CTask, public CEventReceiver {
public:
    static constexpr uint32_t kYes = 2;
    static constexpr uint32_t kNo = 1;

    CConfirmDialog();
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Only the question is used. Modal: no frame runs until it is answered. Returns 1.
    uint32_t Show(uint32_t unused1, uint32_t unused2, const char* question, uint32_t unused3);
    uint32_t GetAnswer() const { return m_answer; }
    // A return that the story itself asks for is answered without a question.
    void SetAnswer(uint32_t answer) { m_answer = answer; }
    CWaitLink* GetWaitLink() { return &m_link; }

private:
    CWaitLink m_link;
    uint32_t m_answer = 0;
};
