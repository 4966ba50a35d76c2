// The two-stage mask cross-fade: over 512 levels the mask's bright pixels lead the new picture
// in (levels 0 to 255), then every pixel moves on to it (256 to 511).
#pragma once

#include <cstdint>

#include "screens/effects/MaskTransition.h"

class CImageCrossEffect : public CMaskTransition {
public:
    static constexpr uint32_t kLevels = 512;

    CImageCrossEffect();
    ~CImageCrossEffect() override;

    // Always runs: 1.
    uint32_t Start(uint32_t duration, const char* maskName, CDirectDrawSurface* target,
                   CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify);
    // The weights of level L (0 ... 511) from the mask: the table rule, or with MMX the rule
    // of a mix against all-0 and all-255 planes (uniform, so their values stand in for them).
    // Outside a smaller mask the mask counts as 0.
    void BuildMap(uint32_t level);

private:
    uint32_t Update();

    uint32_t m_mmx = 0;
};
