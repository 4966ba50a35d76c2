// A screen-size window travels in a straight line over a larger picture. Also used by the
// picture viewer and the title, which may let the right button skip and read whether the player
// skipped.
#pragma once

#include <cstdint>

#include "screens/effects/Transition.h"

class CDirectDrawSurface;

class CScrollEffect : public CTransition {
public:
    CScrollEffect();
    ~CScrollEffect() override;

    // The window's top-left corner goes from (x0, y0) to (x1, y1) of `image`. 1 when it runs;
    // 0 when the two points are less than a pixel apart.
    uint32_t Start(uint32_t duration, int32_t x0, int32_t y0, int32_t x1, int32_t y1, CDirectDrawSurface* target,
                   CDirectDrawSurface* image, uint32_t notify);
    // The shared skips, and the right-button release when the caller allowed it.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    void SetRightSkip(uint32_t value) { m_rightSkip = value; }
    uint32_t WasSkippedByUser() const { return m_skipped; }
    void ClearSkipped() { m_skipped = 0; }
    int32_t GetDistance() const { return m_distance; }
    // The window's corner after d pixels of travel.
    void PositionAt(int64_t d, int32_t* x, int32_t* y) const;

protected:
    // The window at (x, y) onto `onto`.
    virtual void DrawWindow(int32_t x, int32_t y, CDirectDrawSurface* onto);
    // The window at the end onto the target and the game main's work picture, which the scene
    // it redraws afterwards starts from.
    void DrawFinal();
    virtual void End();
    CDirectDrawSurface* Target() { return m_target; }
    CDirectDrawSurface* Image() { return m_image; }

private:
    uint32_t Update();

    int32_t m_x0 = 0, m_y0 = 0, m_x1 = 0, m_y1 = 0;
    uint32_t m_duration = 0;
    uint32_t m_startTime = 0;
    uint32_t m_msPerPixel = 1;
    uint32_t m_pixelsPerStep = 1;
    int32_t m_distance = 0;
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_image = nullptr;
    double m_angle = 0;
    int32_t m_xSign = 1, m_ySign = 1;
    uint32_t m_rightSkip = 0;
    uint32_t m_skipped = 0;
};
