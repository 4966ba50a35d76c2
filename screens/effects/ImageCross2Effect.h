// The sliding mask: a mask travels across the screen in 8-pixel steps; behind it the new
// picture shows, ahead of it the old one, and the mask's own weights blend its edge.
#pragma once

#include <cstdint>

#include "screens/effects/MaskTransition.h"

class CImageCross2Effect : public CMaskTransition {
public:
    static constexpr int kStep = 8;

    CImageCross2Effect();
    ~CImageCross2Effect() override;

    // direction 0 from the left, 1 from the top, 2 from the right, 3 from the bottom. 1 when it
    // runs; 0 for a direction outside 0 ... 3.
    uint32_t Start(uint32_t duration, const char* maskName, CDirectDrawSurface* target,
                   CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t direction,
                   uint32_t notify);
    // The map with the mask n steps along its path.
    void PlaceMask(int32_t n);
    int32_t GetTravel() const { return m_travel; }

private:
    uint32_t Update();

    uint32_t m_direction = 0;
    int32_t m_travel = 0;
};
