// The scene grows or shrinks about the screen centre, drawn over a copy of what the screen
// showed at the start (the copy is never cleared, so a shrinking picture leaves its trail).
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/RotateZoomCanvas.h"
#include "screens/effects/Transition.h"

class CZoomEffect : public CTransition {
public:
    CZoomEffect();

    // Scales in 1024ths of the natural size. 1 when it runs; 0 when from equals to.
    uint32_t Start(uint32_t duration, float from, float to, CDirectDrawSurface* target, CDirectDrawSurface* image,
                   uint32_t notify);
    // A skip draws the end scale at once; the next frame finishes.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void JumpToEnd();
    float GetScale() const { return m_scale; }

private:
    uint32_t Update();
    void Draw(float scale);
    void End();

    uint32_t m_duration = 0;
    uint32_t m_startTime = 0;
    ScaleTiming m_timing{};
    float m_from = 0, m_to = 0, m_scale = 0;
    CRotateZoomCanvas m_canvas;
};
