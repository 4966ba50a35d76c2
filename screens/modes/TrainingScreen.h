// The parameter screen of the story's simulation days: the heroine's six values and one more,
// the date, up to ten commands and an end button over the scene. PlayStart fades it in, waits for
// a choice, fades back and leaves the choice in "SEL_PID"; PlayEnd fades it in and blinks the
// day's changes for 1.5 s (a click ends it), leaving the panels on screen.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/ScreenTask.h"

struct TrainingValues;

class CTrainingScreen : public CScreenTask {
public:
    static constexpr uint32_t kPriority = 0x80000000;
    static constexpr uint32_t kFadeMs = 500;
    static constexpr uint32_t kBlinkMs = 300;
    enum Mode : int32_t { kChoose = 0, kResults = 1 };
    enum State : int32_t { kCompose = 1, kFadeIn = 2, kBlink = 3, kIdle = 4, kFadeOut = 5, kEnd = 6 };
    // The button word: 0 none, 1..10 a command, 12 the end button (11 is never a button).
    static constexpr int32_t kEndButton = 12;
    static constexpr int32_t kButtons = 13;
    static constexpr int32_t kValues = 7;
    // Surfaces: the background, the composed panels, the fade's two ends, then the pictures.
    enum Surface : int32_t {
        kBackground = 0, kPanels = 1, kFadeFrom = 2, kFadeTo = 3, kValuePanel = 4, kCommandsUp = 5,
        kCommandsDown = 6, kCommandPanel = 7, kExtraPanel = 8, kDatePanel = 9, kEndUp = 10, kEndDown = 11,
        kSurfaces = 12
    };

    CTrainingScreen();
    ~CTrainingScreen() override;

    // Lists the screen at 0x80000000 over a copy of the back surface, with its pictures, at state 1.
    void Start();
    // Weekday 0 Sunday .. 6 Saturday; another weekday draws no name.
    void SetDate(int32_t month, int32_t day, int32_t weekday);
    // The picture the panels stand on and the fade out returns to.
    void SetBackground(CDirectDrawSurface* surface);
    // The mode and what the story hands over: the buttons' availability and the values.
    void SetValues(int32_t mode, const TrainingValues& values);

    // The button word follows the mouse until a choice; a release on a button chooses it (a
    // release on none is swallowed); while the changes blink a release ends them.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The background with the translucent grounds, the panel pictures and the date.
    void DrawPanels(CDirectDrawSurface* target);
    // The values (or, blinking, the changes while the counter is odd) and the buttons in their looks.
    void DrawParameters(CDirectDrawSurface* target, bool blinking);
    // The button under a client point, every edge excluded; 0 when none.
    int32_t HitTest(int32_t x, int32_t y) const override;
    // The number "SEL_PID" takes for a button word: 0, 1, 3..10 for the commands, 11 for the end.
    static int32_t CommandNumber(int32_t button);

    int32_t GetMode() const { return m_mode; }
    int32_t GetBlinkCounter() const { return m_blinkCounter; }
    CDirectDrawSurface* GetSurface(int32_t n) { return &m_pictures[n]; }

private:
    uint32_t Update();
    uint32_t FadeMs() const;
    void Fade(int32_t next);
    void End();

    CDirectDrawSurface m_pictures[kSurfaces];
    int32_t m_available[kButtons] = {};
    int32_t m_chosen = 0;
    int32_t m_before[kValues] = {};
    int32_t m_now[kValues] = {};
    int32_t m_mode = kChoose;
    int32_t m_blinkCounter = 0;
    uint32_t m_blinkTime = 0;
    int32_t m_month = 0, m_day = 0, m_weekday = 0;
    int32_t m_skip = 0;
};
