/*
 * Fades one rectangle from an old picture to a new one. Start fixes the rectangle and the timing,
 * EventProc turns clicks and the Return key into a skip request, and Update draws the level for
 * the elapsed time. The last level and a skip both lead to End, which lays the plain new picture
 * over the rectangle.
 */
#include "screens/effects/CrossEffect.h"

#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"

CCrossEffect::CCrossEffect() { SetHandler(0, &CCrossEffect::Update); }

CCrossEffect::~CCrossEffect() = default;

uint32_t CCrossEffect::Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* oldPicture,
                             CDirectDrawSurface* newPicture, uint32_t notify, const EffectRect* rect) {
    m_startTime = GetTime();
    m_duration = duration ? duration : 1;
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    m_rect = rect ? *rect : EffectRect{0, 0, target->GetWidth(), target->GetHeight()};
    m_timing = ComputeLevelTiming(m_duration, kLevels);
    Begin(notify);
    // Each Start clears the right-button permission, so a caller must set it again afterwards.
    m_rightSkip = 0;
    m_skipped = 0;
    return 1;
}

LRESULT CCrossEffect::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (GetWaitLink()->IsStopped() || !IsClickSkippable()) return 0;
    if ((message == WM_KEYUP && wParam == VK_RETURN) || message == WM_LBUTTONUP ||
        (message == WM_RBUTTONUP && m_rightSkip)) {
        RequestSkip();
        // Kept past the finish, so the caller can still ask whether the user skipped.
        m_skipped = 1;
    }
    return 0;
}

uint32_t CCrossEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    if (elapsed / m_timing.msPerStep == 0) {
        // Covers the whole target, while the later steps touch only the rectangle.
        m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_old, 0, 0, 0);
        return 0;
    }
    const uint32_t level = LevelAt(m_timing, elapsed, kLevels);
    int out[4];
    m_target->CrossFade(out, m_old, m_rect.x, m_rect.y, m_rect.width, m_rect.height, m_new, m_rect.x, m_rect.y,
                        static_cast<int>(level));
    if (level == kLevels - 1) End();
    return 0;
}

void CCrossEffect::End() {
    m_target->Blt(m_rect.x, m_rect.y, m_rect.width, m_rect.height, m_new, m_rect.x, m_rect.y, 0);
    Finish();
}
