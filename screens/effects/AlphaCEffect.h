// The zooming mask: a grey picture, scaled (and optionally spun) about the screen centre, weighs
// the second picture over the first, so growing opens the new scene inside the mask's shape and
// shrinking closes the old one inside it.
#pragma once

#include <cstdint>

#include "screens/effects/MaskTransition.h"

class CAlphaCEffect : public CMaskTransition {
public:
    CAlphaCEffect();
    ~CAlphaCEffect() override;

    // Scales in the unit of the plane's zoom (1024.0 is the mask's own size); spin 1 turns one
    // full turn per 1024 ms. The map is the screen-size work plane the mask is zoomed into.
    // 1 when it runs; 0 for from equal to to.
    uint32_t Start(uint32_t duration, const char* maskName, float from, float to, CDirectDrawSurface* target,
                   CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t spin, uint32_t notify);

private:
    uint32_t Update();

    ScaleTiming m_scale{};
    uint32_t m_spin = 0;
    CDirectDrawSurface* m_first = nullptr;
    CDirectDrawSurface* m_second = nullptr;
};
