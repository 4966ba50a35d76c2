// What the in-game save screen and the in-game option screen share: they would be drawn over the
// story, which they put to sleep, so their one finishing body wakes the screens, effects and the
// story's receivers again. The application makes both, but nothing starts them.
#pragma once

#include <cstdint>

#include "screens/ScreenTask.h"

class CInGameScreen : public CScreenTask {
public:
    enum State : int32_t { kBegin = 1, kIdle = 2, kLeaving = 3 };

    // The shared end of a screen, then every task of priority 0x70000000..0x90000000 awake and
    // every receiver of priority 0x80000000 enabled.
    void Finish();

protected:
    CInGameScreen(CDirectDrawSurface* surfaces, int32_t count);

private:
    // Only the answer to the return question: a yes stops the story and goes back to the title.
    uint32_t Update();
};
