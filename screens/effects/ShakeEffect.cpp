/*
 * Jolts a picture by a table of shrinking offsets. Each Update draws the current step first and
 * advances it only once the interval has passed, so a step may be drawn several times.
 */
#include "screens/effects/ShakeEffect.h"

#include <cstdlib>

#include "engine/image/DirectDrawSurface.h"
#include "platform/Random.h"
#include "platform/Time.h"

CShakeEffect::CShakeEffect() {
    SetHandler(0, &CShakeEffect::Update);
    m_interval = 45;
}

CShakeEffect::~CShakeEffect() = default;

int32_t CShakeEffect::ShakeAmplitude(int32_t step) {
    static constexpr int32_t kAmplitudes[kLastStep] = {20, 20, 15, 15, 10, 10, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1};
    return step >= 0 && step < kLastStep ? kAmplitudes[step] : 0;
}

uint32_t CShakeEffect::Start(uint32_t mode, int32_t repeats, CDirectDrawSurface* target, CDirectDrawSurface* image,
                             uint32_t notify) {
    m_mode = mode;
    m_repeats = repeats < 1 ? 1 : repeats;
    m_step = 0;
    // With the clock already past 45 ms, the first Update draws step 0 and moves straight on to
    // step 1.
    m_lastStepTime = 0;
    m_sign = 1;
    m_target = target;
    m_image = image;
    Begin(notify);
    return 1;
}

uint32_t CShakeEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        Finish();
        return 0;
    }
    Draw();
    const uint32_t now = timeGetTime();
    // A difference, so the clock's wrap cannot hold a step back.
    if (now - m_lastStepTime < m_interval) return 0;
    m_lastStepTime = now;
    // Step 16 has amplitude 0, so each repeat ends with the picture at rest before the next begins
    // or the effect finishes.
    if (m_step < kLastStep) {
        ++m_step;
    } else if (m_repeats > 1) {
        --m_repeats;
        m_step = 0;
    } else {
        Finish();
    }
    return 0;
}

void CShakeEffect::Draw() {
    const int32_t w = m_target->GetWidth(), h = m_target->GetHeight();
    const int32_t a = ShakeAmplitude(m_step);
    // Even steps push right or down, odd ones left or up: step 2 gives 15, step 3 gives -15.
    const int32_t toward = m_step % 2 == 0 ? 1 : -1;
    int32_t dx = 0, dy = 0;
    if (m_mode == kHorizontal) {
        dx = toward * a;
    } else if (m_mode == kVertical) {
        dy = toward * a;
    } else {
        // Picked on every draw, so the x side can change within one step.
        m_sign = nuv::Rand() % 2 ? -1 : 1;
        dx = toward * m_sign * a;
        dy = toward * a;
    }
    // With w = 800 and dx = -15, 785 columns from source x = 15 land at 0, and columns 785 to 799
    // are filled black.
    const int32_t ax = std::abs(dx), ay = std::abs(dy);
    m_target->Blt(dx > 0 ? dx : 0, dy > 0 ? dy : 0, w - ax, h - ay, m_image, dx < 0 ? ax : 0, dy < 0 ? ay : 0, 0);
    if (ax) m_target->FillRect(dx > 0 ? 0 : w - ax, 0, ax, h, 0, 0, 0);
    if (ay) m_target->FillRect(0, dy > 0 ? 0 : h - ay, w, ay, 0, 0, 0);
}
