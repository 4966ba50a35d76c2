/*
 * Reveals the new picture through a threshold that moves down the mask's brightness as time
 * passes. Start gets a zeroed map from Prepare and sets the timing; Update then has RunLevels call
 * RaiseMap and blend by the result.
 */
#include "screens/effects/ImageBlindEffect.h"

#include "screens/effects/MaskRows.h"

CImageBlindEffect::CImageBlindEffect() { SetHandler(0, &CImageBlindEffect::Update); }

CImageBlindEffect::~CImageBlindEffect() = default;

uint32_t CImageBlindEffect::Start(uint32_t duration, const char* maskName, CDirectDrawSurface* target,
                                  CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify,
                                  uint32_t soft) {
    ReleasePlanes();
    Prepare(maskName, target, oldPicture, newPicture);
    m_timing = ComputeLevelTiming(duration, kLevels);
    m_soft = soft;
    Begin(notify);
    return 1;
}

void CImageBlindEffect::RaiseMap(uint32_t level) {
    // What each mask value turns its byte into at this level; -1 leaves the byte as it is.
    int16_t raised[256];
    // In hard mode a mask byte of 200 turns at level 55, and byte 0 at 255, the last level. The
    // soft band climbs by 11 a step, from 46 at v = 236 to 255 at v = 255.
    for (uint32_t m = 0; m < 256; ++m) {
        const uint32_t v = m + level;
        if (!m_soft)
            raised[m] = v >= 255 ? 255 : -1;
        else
            raised[m] = v > 255 ? 255 : v >= 236 ? static_cast<int16_t>((v * 11 + 10) % 256) : -1;
    }
    ForEachMaskByte(m_mask, &m_map, [&raised](uint8_t& out, uint8_t mask) {
        if (raised[mask] >= 0) out = static_cast<uint8_t>(raised[mask]);
    });
}

uint32_t CImageBlindEffect::Update() {
    return RunLevels(kLevels, [this](uint32_t level) { RaiseMap(level); });
}
