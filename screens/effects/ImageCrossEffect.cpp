#include "screens/effects/ImageCrossEffect.h"

#include <algorithm>

#include "engine/image/BlendTables.h"
#include "engine/image/DirectDrawSurface.h"
#include "engine/image/Mmx.h"
#include "engine/time/Clock.h"
#include "game/app/GameApp.h"
#include "screens/effects/MaskRows.h"

CImageCrossEffect::CImageCrossEffect() { SetHandler(0, &CImageCrossEffect::Update); }

CImageCrossEffect::~CImageCrossEffect() { ReleasePlanes(); }

void CImageCrossEffect::ReleasePlanes() {
    m_mask.Release();
    m_map.Release();
}

uint32_t CImageCrossEffect::Start(uint32_t duration, const char* maskName, CDirectDrawSurface* target,
                                  CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify) {
    ReleasePlanes();
    m_mask.LoadFromBmp(maskName, GameApp()->GetPictArchive());
    const int w = target->GetWidth(), h = target->GetHeight();
    m_map.Create(w, h);
    m_mmx = IsMmxAvailable();
    m_timing = ComputeLevelTiming(duration, kLevels);
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    m_startTime = GetTime();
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
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    if (elapsed / m_timing.msPerStep == 0) {
        m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_old, 0, 0, 0);
        return 0;
    }
    const uint32_t level = LevelAt(m_timing, elapsed, kLevels);
    // Without its mask the effect only keeps its time; the finish shows the new picture.
    if (m_mask.HasData()) {
        BuildMap(level);
        m_target->BlendByMap(m_old, m_new, m_map.GetData());
    }
    if (level == kLevels - 1) End();
    return 0;
}

void CImageCrossEffect::End() {
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_new, 0, 0, 0);
    ReleasePlanes();
    Finish();
}
