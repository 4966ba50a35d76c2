// The cross-fade from an old to a new picture, in a rectangle or over the whole target.
#pragma once

#include <cstdint>

#include "screens/effects/Transition.h"

class CDirectDrawSurface;

// The area that fades.
struct EffectRect {
    int32_t x, y, width, height;
};

class CCrossEffect : public CTransition {
public:
    static constexpr uint32_t kLevels = 256;

    CCrossEffect();
    ~CCrossEffect() override;

    // 256 levels over `duration` ms; a null rectangle is the whole target. Always runs: 1.
    uint32_t Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                   CDirectDrawSurface* newPicture, uint32_t notify, const EffectRect* rect);
    // The shared skips, and the right-button release when the caller allowed it.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // Set after Start by callers that let the right button skip too; read after the finish.
    void SetRightSkip(uint32_t value) { m_rightSkip = value; }
    uint32_t WasSkippedByUser() const { return m_skipped; }
    // The title takes a skip once: the mark is cleared after it acted on it.
    void ClearSkipped() { m_skipped = 0; }

private:
    uint32_t Update();
    void End();

    uint32_t m_startTime = 0;
    uint32_t m_duration = 0;
    LevelTiming m_timing{1, 1};
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_old = nullptr;
    CDirectDrawSurface* m_new = nullptr;
    EffectRect m_rect{0, 0, 0, 0};
    uint32_t m_rightSkip = 0;
    uint32_t m_skipped = 0;
};
