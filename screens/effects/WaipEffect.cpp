/*
 * Wipes from the old picture to the new one by composing bands in m_work and copying the result to
 * the target each frame. Start turns the duration into a pace of fronts, Update converts elapsed
 * time into the current front, and DrawFront brings the 16 bands at and behind it up to date. The
 * three surfaces passed to Start are borrowed and must stay valid until End.
 */
#include "screens/effects/WaipEffect.h"

#include <algorithm>

#include "engine/time/Clock.h"

CWaipEffect::CWaipEffect() { SetHandler(0, &CWaipEffect::Update); }

CWaipEffect::~CWaipEffect() { m_work.Release(); }

uint32_t CWaipEffect::Start(uint32_t duration, uint32_t vertical, uint32_t louver, CDirectDrawSurface* target,
                            CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify) {
    m_duration = duration ? duration : 1;
    m_startTime = GetTime();
    m_vertical = vertical;
    m_louver = louver;
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    const int32_t size = vertical ? target->GetHeight() : target->GetWidth();
    // The 16 extra fronts let the last bands complete.
    m_bandCount = (size + 256) / kBand;
    const uint32_t bands = static_cast<uint32_t>(m_bandCount);
    // A height of 600 gives (600 + 256) / 16 = 53 fronts; over 1000 ms that is 18 ms each, so the
    // wipe ends at 954 ms.
    m_msPerBand = std::max<uint32_t>(1, m_duration / bands);
    m_bandsPerMs = std::max<uint32_t>(1, bands / m_duration);
    m_lastFront = 0;
    Begin(notify);
    const int w = target->GetWidth(), h = target->GetHeight();
    m_work.Create(w, h, CDirectDrawSurface::kSystemMemory);
    m_work.Blt(0, 0, w, h, m_old, 0, 0, 0);
    return 1;
}

uint32_t CWaipEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t s = (GetTime() - m_startTime) / m_msPerBand;
    if (s == 0) {
        m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_old, 0, 0, 0);
        return 0;
    }
    const int32_t front =
        static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(m_bandsPerMs) * s, m_bandCount));
    // Fronts missed by a slow frame are drawn too: a band gets its final state only at the front
    // 15 past it, and skipping that front would leave it unfinished.
    for (int32_t f = m_lastFront + 1; f < front; ++f) DrawFront(f);
    DrawFront(front);
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), &m_work, 0, 0, 0);
    if (front == m_bandCount)
        End();
    else
        m_lastFront = front;
    return 0;
}

void CWaipEffect::DrawFront(int32_t front) {
    const int32_t size = m_vertical ? m_target->GetHeight() : m_target->GetWidth();
    const int32_t across = m_vertical ? m_target->GetWidth() : m_target->GetHeight();
    for (int32_t j = 0; j < kBand; ++j) {
        // j counts how many fronts ago the band was reached. At front 20, band 20 gets 1 line or
        // weight 15, while band 5 gets all 16 lines or weight 255.
        const int32_t p = (front - j) * kBand;
        if (p < 0 || p >= size) continue;
        const int32_t lines = std::min(m_louver ? j + 1 : kBand, size - p);
        const int32_t x = m_vertical ? 0 : p, y = m_vertical ? p : 0;
        const int32_t w = m_vertical ? across : lines, h = m_vertical ? lines : across;
        if (m_louver) {
            m_work.Blt(x, y, w, h, m_new, x, y, 0);
        } else {
            int out[4];
            m_work.CrossFade(out, m_old, x, y, w, h, m_new, x, y, 15 + 16 * j);
        }
    }
}

void CWaipEffect::End() {
    // The whole new picture is on the target before Finish signals the starter, also after a skip.
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_new, 0, 0, 0);
    Finish();
    m_work.Release();
}
