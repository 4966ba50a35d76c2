// The threshold blind: a rising level lifts each mask pixel over a threshold, where the new
// picture appears at once (hard) or through a short soft band; the map keeps its values, so
// a pixel never turns back.
#pragma once

#include <cstdint>

#include "screens/effects/MaskTransition.h"

class CImageBlindEffect : public CMaskTransition {
public:
    static constexpr uint32_t kLevels = 256;

    CImageBlindEffect();
    ~CImageBlindEffect() override;

    // Always runs: 1.
    uint32_t Start(uint32_t duration, const char* maskName, CDirectDrawSurface* target,
                   CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify, uint32_t soft);
    // The map after level L: v = mask + L; hard: v >= 255 gives 255; soft: v > 255 gives 255 and
    // 236 <= v <= 255 gives (v x 11 + 10) mod 256; other bytes keep their value.
    void RaiseMap(uint32_t level);

private:
    uint32_t Update();

    uint32_t m_soft = 0;
};
