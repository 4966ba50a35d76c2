#include "screens/effects/AlphaCEffect.h"

#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"
#include "game/app/GameApp.h"

CAlphaCEffect::CAlphaCEffect() { SetHandler(0, &CAlphaCEffect::Update); }

CAlphaCEffect::~CAlphaCEffect() { ReleasePlanes(); }

void CAlphaCEffect::ReleasePlanes() {
    m_mask.Release();
    m_work.Release();
}

uint32_t CAlphaCEffect::Start(uint32_t duration, const char* maskName, float from, float to,
                              CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                              CDirectDrawSurface* newPicture, uint32_t spin, uint32_t notify) {
    // A plane that holds data refuses Create, so the last run's mask would be kept.
    ReleasePlanes();
    m_startTime = GetTime();
    if (from == to) return Refuse();
    m_mask.LoadFromBmp(maskName, GameApp()->GetPictArchive());
    m_timing = ComputeScaleTiming(duration, from, to);
    m_spin = spin;
    m_target = target;
    m_new = newPicture;
    m_first = m_timing.growing ? oldPicture : newPicture;
    m_second = m_timing.growing ? newPicture : oldPicture;
    m_work.Create(target->GetWidth(), target->GetHeight());
    Begin(notify);
    return 1;
}

uint32_t CAlphaCEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    const int w = m_target->GetWidth(), h = m_target->GetHeight();
    if (elapsed / m_timing.msPerStep == 0) {
        m_target->Blt(0, 0, w, h, m_first, 0, 0, 0);
        return 0;
    }
    const float scale = ScaleAt(m_timing, elapsed);
    if (scale == m_timing.to) {
        End();
        return 0;
    }
    const int angle = m_spin ? static_cast<int>(elapsed & 1023) : 0;
    const int mw = m_mask.GetWidth(), mh = m_mask.GetHeight();
    m_work.Fill(0);
    if (m_mask.HasData()) m_work.RotateZoomBlt(w / 2 - mw / 2, h / 2 - mh / 2, mw / 2, mh / 2, m_mask, angle, scale);
    m_target->BlendByMap(m_first, m_second, m_work.GetData());
    return 0;
}

void CAlphaCEffect::End() {
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_new, 0, 0, 0);
    ReleasePlanes();
    Finish();
}
