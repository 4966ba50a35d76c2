/*
 * Moves a window over a picture at a pace worked out once in Start. Update turns elapsed time into
 * pixels travelled, PositionAt turns those into a corner, and the virtual DrawWindow paints it.
 * End draws the final window before Finish.
 */
#include "screens/effects/ScrollEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"
#include "game/app/GameApp.h"
#include "game/scene/GameMain.h"

namespace {

// Script coordinates may be anything: the travel is reckoned in doubles and kept in range.
int32_t ToInt32(double v) { return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0)); }

}  // namespace

CScrollEffect::CScrollEffect() { SetHandler(0, &CScrollEffect::Update); }

CScrollEffect::~CScrollEffect() = default;

uint32_t CScrollEffect::Start(uint32_t duration, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                              CDirectDrawSurface* target, CDirectDrawSurface* image, uint32_t notify) {
    const double dx = std::fabs(static_cast<double>(x0) - x1), dy = std::fabs(static_cast<double>(y0) - y1);
    // Fractions are cut: (0, 0) to (300, 400) gives 500, while a travel under one pixel gives 0
    // and is refused, which also protects the division by distance below.
    m_distance = ToInt32(std::sqrt(dx * dx + dy * dy));
    if (m_distance == 0) return Refuse();
    m_x0 = x0;
    m_y0 = y0;
    m_x1 = x1;
    m_y1 = y1;
    m_duration = duration ? duration : 1;
    m_startTime = GetTime();
    const uint32_t distance = static_cast<uint32_t>(m_distance);
    // 500 pixels in 2000 ms give 4 ms per step of 1 pixel; in 100 ms, 1 ms per step of 5 pixels.
    // Both quotients round down, so the real running time can differ from the duration.
    m_msPerPixel = std::max<uint32_t>(1, m_duration / distance);
    m_pixelsPerStep = std::max<uint32_t>(1, distance / m_duration);
    // Measured from the y axis, so sine gives the x share and cosine the y share. The differences
    // are absolute; m_xSign and m_ySign carry the direction.
    m_angle = std::atan2(dx, dy);
    m_xSign = x0 <= x1 ? 1 : -1;
    m_ySign = y0 <= y1 ? 1 : -1;
    m_target = target;
    m_image = image;
    Begin(notify);
    // Start clears this, so a caller that wants the right button to skip must call SetRightSkip
    // afterwards.
    m_rightSkip = 0;
    m_skipped = 0;
    return 1;
}

LRESULT CScrollEffect::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (GetWaitLink()->IsStopped() || !IsClickSkippable()) return 0;
    if ((message == WM_KEYUP && wParam == VK_RETURN) || message == WM_LBUTTONUP ||
        (message == WM_RBUTTONUP && m_rightSkip)) {
        RequestSkip();
        m_skipped = 1;
    }
    return 0;
}

void CScrollEffect::PositionAt(int64_t d, int32_t* x, int32_t* y) const {
    // Returning the end point itself makes the window land exactly, although m_distance was
    // truncated.
    if (d >= m_distance) {
        *x = m_x1;
        *y = m_y1;
        return;
    }
    // Each product truncated toward zero, as the travel is drawn.
    *x = ToInt32(m_x0 + std::trunc(std::sin(m_angle) * static_cast<double>(d) * m_xSign));
    *y = ToInt32(m_y0 + std::trunc(std::cos(m_angle) * static_cast<double>(d) * m_ySign));
}

uint32_t CScrollEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t s = (GetTime() - m_startTime) / m_msPerPixel;
    int32_t x = m_x0, y = m_y0;
    // Multiplied in 64 bits, as steps times pixels can exceed 32, then capped so the equality test
    // below ends the scroll.
    const int64_t d = std::min<int64_t>(int64_t{m_pixelsPerStep} * s, m_distance);
    if (s != 0) PositionAt(d, &x, &y);
    DrawWindow(x, y, m_target);
    if (d == m_distance) End();
    return 0;
}

void CScrollEffect::DrawWindow(int32_t x, int32_t y, CDirectDrawSurface* onto) {
    onto->Blt(0, 0, onto->GetWidth(), onto->GetHeight(), m_image, x, y, 0);
}

void CScrollEffect::DrawFinal() {
    DrawWindow(m_x1, m_y1, m_target);
    if (g_pApp)
        if (CDirectDrawSurface* work = GameApp()->GetGameMain()->GetWorkSurface(); work->GetWidth() > 0)
            DrawWindow(m_x1, m_y1, work);
}

void CScrollEffect::End() {
    DrawFinal();
    Finish();
}
