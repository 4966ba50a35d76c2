// The extras menu that the title's extras button opens: one button for each gallery (CG, scene
// replay, music) and one back to the title. It plays its own music, waits on each gallery while
// that runs, and fades back to the title with the title's music when it closes.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/ScreenTask.h"

class CCrossEffect;

class CModeAdd : public CScreenTask {
public:
    enum State : int32_t { kFadeIn = 1, kIdle = 2, kAct = 3, kGalleryRuns = 4 };
    enum Button : int32_t { kNone = -1, kCg = 0, kScene = 1, kBgm = 2, kClose = 3 };
    static constexpr uint32_t kFadeMs = 500;

    CModeAdd();
    ~CModeAdd() override;

    void Start();
    // A gallery's back-to-title button: the menu closes at its first frame after the gallery.
    void RequestClose() { m_closeRequest = 1; }
    // Ends the menu and fades to the title, whose music starts again.
    void Finish();
    // The background with the buttons in their looks.
    void Draw(CDirectDrawSurface* target);
    int32_t GetCloseRequest() const { return m_closeRequest; }

protected:
    int32_t HitTest(int32_t x, int32_t y) const override;
    void OnRelease() override { m_state = kAct; }
    void OnRightRelease() override { Finish(); }

private:
    uint32_t Update();
    // The background alone fades in over what the screen shows.
    void FadeIn();
    void Act();
    static CCrossEffect* Fade();

    CDirectDrawSurface m_pictures[2];  // background, parts sheet
    int32_t m_closeRequest = 0;
};
