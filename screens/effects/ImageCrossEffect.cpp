#include "screens/effects/ImageCrossEffect.h"

#include <algorithm>

#include "engine/image/BlendTables.h"
#include "engine/image/Mmx.h"
#include "screens/effects/MaskRows.h"

CImageCrossEffect::CImageCrossEffect() { SetHandler(0, &CImageCrossEffect::Update); }

CImageCrossEffect::~CImageCrossEffect() = default;

uint32_t CImageCrossEffect::Start(uint32_t duration, const char* maskName, CDirectDrawSurface* target,
                                  CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify) {
    ReleasePlanes();
    Prepare(maskName, target, oldPicture, newPicture);
    m_mmx = IsMmxAvailable();
    m_timing = ComputeLevelTiming(duration, kLevels);
    Begin(notify);
    return 1;
}

void CImageCrossEffect::BuildMap(uint32_t level) {
    // The weight depends on the mask byte alone, so each rule is worked out once per frame for
    // the 256 values.
    uint8_t weight[256];
    const bool first = level < 256;
    const uint32_t k = first ? level : level - 256;
    for (uint32_t v = 0; v < 256; ++v) {
        if (m_mmx) {
            // Mixed against a plane of 0s, then one of 255s: (mask x L + 0 x (256 - L)) >> 8,
            // then (255 x k + mask x (256 - k)) >> 8, saturated.
            const uint32_t sum = first ? v * k : 255 * k + v * (256 - k);
            weight[v] = static_cast<uint8_t>(std::min<uint32_t>(255, sum >> 8));
        } else {
            weight[v] = first ? BlendMulTable[(v << 8) | k]
                              : static_cast<uint8_t>(BlendInvTable[(v << 8) | k] + BlendMulTable[(255u << 8) | k]);
        }
    }
    ForEachMaskByte(m_mask, &m_map, [&weight](uint8_t& out, uint8_t mask) { out = weight[mask]; });
}

uint32_t CImageCrossEffect::Update() {
    return RunLevels(kLevels, [this](uint32_t level) { BuildMap(level); });
}
