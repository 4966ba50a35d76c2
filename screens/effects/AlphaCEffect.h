// The zooming mask: a grey picture, scaled (and optionally spun) about the screen centre, weighs
// the second picture over the first, so growing opens the new scene inside the mask's shape and
// shrinking closes the old one inside it.
#pragma once

#include <cstdint>

#include "engine/image/AlphaPlane.h"
#include "screens/effects/Transition.h"

class CDirectDrawSurface;

class CAlphaCEffect : public CTransition {
public:
    CAlphaCEffect();
    ~CAlphaCEffect() override;

    // Scales in the unit of the plane's zoom (1024.0 is the mask's own size); spin 1 turns one
    // full turn per 1024 ms. 1 when it runs; 0 for from equal to to.
    uint32_t Start(uint32_t duration, const char* maskName, float from, float to, CDirectDrawSurface* target,
                   CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t spin, uint32_t notify);
    const CAlphaPlane& GetMask() const { return m_mask; }
    const CAlphaPlane& GetWorkPlane() const { return m_work; }

private:
    uint32_t Update();
    void End();
    void ReleasePlanes();

    uint32_t m_startTime = 0;
    ScaleTiming m_timing{};
    uint32_t m_spin = 0;
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_new = nullptr;
    CDirectDrawSurface* m_first = nullptr;
    CDirectDrawSurface* m_second = nullptr;
    CAlphaPlane m_mask;
    CAlphaPlane m_work;
};
