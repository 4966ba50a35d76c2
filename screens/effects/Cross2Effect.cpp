/*
 * Brightens an image step by step on the target until it is saturated. Start turns the duration
 * into 256 levels; each Update draws the level for the elapsed time, or the plain image before the
 * first step. The last level or a skip ends the run.
 */
#include "screens/effects/Cross2Effect.h"

#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"

CCross2Effect::CCross2Effect() { SetHandler(0, &CCross2Effect::Update); }

CCross2Effect::~CCross2Effect() = default;

uint32_t CCross2Effect::Start(uint32_t duration, CDirectDrawSurface* target, CDirectDrawSurface* image,
                              uint32_t notify, const EffectRect*) {
    m_startTime = GetTime();
    m_duration = duration ? duration : 1;
    m_target = target;
    m_image = image;
    m_timing = ComputeLevelTiming(m_duration, kLevels);
    Begin(notify);
    return 1;
}

LRESULT CCross2Effect::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (GetWaitLink()->IsStopped() || !IsClickSkippable()) return 0;
    if ((message == WM_KEYUP && wParam == VK_RETURN) || message == WM_LBUTTONUP) {
        // Update draws nothing after a skip, so the final picture must be put on the target here,
        // before the request.
        m_target->BrightCopy(m_image, kLevels - 1);
        RequestSkip();
    }
    return 0;
}

uint32_t CCross2Effect::Update() {
    if (!IsRunning()) return 0;
    // The skip has drawn its picture already.
    if (TakeSkip()) {
        Finish();
        return 0;
    }
    const uint32_t elapsed = GetTime() - m_startTime;
    if (elapsed / m_timing.msPerStep == 0) {
        m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_image, 0, 0, 0);
        return 0;
    }
    const uint32_t level = LevelAt(m_timing, elapsed, kLevels);
    m_target->BrightCopy(m_image, static_cast<uint8_t>(level));
    if (level == kLevels - 1) Finish();
    return 0;
}
