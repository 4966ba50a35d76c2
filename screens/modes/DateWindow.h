// The date card of the script's Date command: the screen cross-fades to a card with the month,
// the day and the weekday, holds it for a second (Enter or a click ends the hold) and
// cross-fades back to the scene it was started over.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "engine/task/Task.h"
#include "engine/task/WaitLink.h"
#include "engine/window/EventReceiver.h"

class CDateWindow : public CTask, public CEventReceiver {
public:
    static constexpr uint32_t kPriority = 0x80000000;
    static constexpr uint32_t kFadeMs = 1000;
    static constexpr uint32_t kHoldMs = 1000;
    static constexpr int32_t kWidth = 800, kHeight = 600;
    // Where the date and the weekday begin, and a double-byte character's advance.
    static constexpr int32_t kDateX = 240, kDateY = 180, kWeekdayX = 264, kWeekdayY = 230, kCell = 48;

    CDateWindow();
    ~CDateWindow() override;

    // Lists the card (receiver, task) with its three surfaces made, at state 0.
    void Start();
    // Weekday 0 Sunday .. 6 Saturday; style 1 a white card with black text, 0 the reverse.
    void SetDate(int32_t month, int32_t day, int32_t weekday, int32_t style);
    // The scene to come back to; nothing for a null surface.
    void CaptureScreen(CDirectDrawSurface* surface);
    // Swallows key-ups; Enter and a left release end the hold. Nothing while a fade runs.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The card onto `target` through its device context; the renderer keeps the card's settings.
    void Render(CDirectDrawSurface* target);

    CWaitLink* GetWaitLink() { return &m_link; }
    int32_t GetState() const { return m_state; }

private:
    uint32_t Update();
    // 0 with the effects off or the story skipping.
    bool Instant() const;
    void Fade(CDirectDrawSurface* from, CDirectDrawSurface* to);
    void End();

    CDirectDrawSurface m_screen;
    CDirectDrawSurface m_source;
    CDirectDrawSurface m_card;
    int32_t m_endHold = 0;
    int32_t m_state = 0;
    int32_t m_month = 0, m_day = 0, m_weekday = 0, m_style = 0;
    uint32_t m_holdStart = 0;
    CWaitLink m_link;
};
