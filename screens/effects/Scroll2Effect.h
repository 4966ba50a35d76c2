// The scroll with a picture held still over the travelling window (a character walking along),
// composed through a work surface each frame.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/ScrollEffect.h"

class CScroll2Effect : public CScrollEffect {
public:
    CScroll2Effect();
    ~CScroll2Effect() override;

    // The overlay is drawn with its alpha at (overlayX, overlayY) of the window. 1 when it runs;
    // 0 when the two points are less than a pixel apart.
    uint32_t Start(uint32_t duration, int32_t x0, int32_t y0, int32_t x1, int32_t y1, CDirectDrawSurface* target,
                   CDirectDrawSurface* image, uint32_t notify, int32_t overlayX, int32_t overlayY,
                   CDirectDrawSurface* overlay);

protected:
    void DrawWindow(int32_t x, int32_t y, CDirectDrawSurface* onto) override;
    void End() override;

private:
    CDirectDrawSurface* m_overlay = nullptr;
    int32_t m_overlayX = 0, m_overlayY = 0;
    CDirectDrawSurface m_work;
};
