#include "screens/effects/ImageBlindEffect.h"

#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"
#include "game/app/GameApp.h"
#include "screens/effects/MaskRows.h"

CImageBlindEffect::CImageBlindEffect() { SetHandler(0, &CImageBlindEffect::Update); }

CImageBlindEffect::~CImageBlindEffect() { ReleasePlanes(); }

void CImageBlindEffect::ReleasePlanes() {
    m_mask.Release();
    m_map.Release();
}

uint32_t CImageBlindEffect::Start(uint32_t duration, const char* maskName, CDirectDrawSurface* target,
                                  CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify,
                                  uint32_t soft) {
    ReleasePlanes();
    m_mask.LoadFromBmp(maskName, GameApp()->GetPictArchive());
    m_map.Create(target->GetWidth(), target->GetHeight());
    m_timing = ComputeLevelTiming(duration, kLevels);
    m_soft = soft;
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    m_startTime = GetTime();
    Begin(notify);
    return 1;
}

void CImageBlindEffect::RaiseMap(uint32_t level) {
    // What each mask value turns its byte into at this level; -1 leaves the byte as it is.
    int16_t raised[256];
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
        RaiseMap(level);
        m_target->BlendByMap(m_old, m_new, m_map.GetData());
    }
    if (level == kLevels - 1) End();
    return 0;
}

void CImageBlindEffect::End() {
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_new, 0, 0, 0);
    ReleasePlanes();
    Finish();
}
