// The title screen that the program shows first and returns to: the opening (full-screen
// pictures with fades and holds over the title music), then the title picture with its buttons
// (new game, load, extras while the game has been cleared, exit). After 109 s on the title
// without a game the opening plays again. The title never finishes: while the story runs it
// stays listed, waiting, until Restart.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/ScreenTask.h"

class CCrossEffect;

class CTitle : public CScreenTask {
public:
    // The opening's pictures; the last step is shown only when the opening is skipped.
    struct OpeningStep {
        char file[260];
        int32_t fadeMs;
        int32_t holdMs;
        int32_t kind;  // 0 cross-fade; 1 and 2 scroll in from the right or the left
    };
    static constexpr int32_t kSteps = 21;
    static constexpr int32_t kSkipStep = 20;
    static const OpeningStep kOpening[kSteps + 1];

    enum State : int32_t {
        kBegin = 1,
        kOpeningStart = 2,
        kOpeningStep = 3,
        kLoadDormant = 8,
        kIdle = 9,
        kDormant = 14,
        kAct = 16,
        kQuitQuestion = 17,
        kNewGameStart = 19,
        kLoadedStart = 20,
    };
    enum Button : int32_t { kNone = -1, kNewGame = 0, kLoad = 1, kExtras = 4, kExit = 5 };
    static constexpr uint32_t kIdleLimitMs = 109000;
    static constexpr uint32_t kLeaveFadeMs = 1500;

    CTitle();
    ~CTitle() override;

    // Once after start-up: the opening from its beginning.
    void Start();
    // Back from the story: the title at once, with its music.
    void Restart();
    // The menu's and the key's load: while the title runs and waits for nothing it acts as its
    // load button at its next frame and takes the request (1); otherwise 0.
    uint32_t MenuLoad();

    // The whole title picture with its buttons onto `target`.
    void Draw(CDirectDrawSurface* target);
    void DrawButtons(CDirectDrawSurface* target);
    // The button under the mouse position, in the order new game, load, extras, exit.
    int32_t HitTestButtons() const;

    int32_t GetStep() const { return m_step; }
    int32_t GetHoldPhase() const { return m_holdPhase; }
    uint32_t GetShownTime() const { return m_shownTime; }

protected:
    int32_t HitTest(int32_t x, int32_t y) const override;
    void OnRelease() override { m_state = kAct; }

private:
    uint32_t Update();
    void BeginOpening();
    void OpeningFrame();
    void Act();
    void NewGame();
    void Load();
    // The save and load dialog in its load mode, modal: 1 when a game was loaded.
    static uint32_t RunLoadDialog();
    // The picture into work surface 2 by name; a missing one leaves it empty.
    static CDirectDrawSurface* StepPicture(const char* file);
    static CCrossEffect* Fade();
    bool ExtrasShown() const;

    CDirectDrawSurface m_pictures[5];  // background, button sheet, three unused
    uint32_t m_shownTime = 0;
    int32_t m_step = 0;
    // 1 between a step's fade and its hold.
    int32_t m_holdPhase = 0;
    // What the load dialog answered: 1 when a game was loaded.
    uint32_t m_loadResult = 0;
};
