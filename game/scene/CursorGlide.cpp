/*
 * Moves a point along a straight line by the clock: Start notes both ends and the time, and Step
 * works from those alone, so irregular calls add up no error.
 */
#include "game/scene/CursorGlide.h"

void CCursorGlide::Start(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, uint32_t now) {
    m_fromX = fromX, m_fromY = fromY, m_toX = toX, m_toY = toY;
    m_start = now;
    m_running = true;
}

bool CCursorGlide::Step(uint32_t now, int32_t* x, int32_t* y) {
    if (!m_running) return false;
    // Unsigned difference: the clock may wrap.
    const uint32_t elapsed = now - m_start;
    if (elapsed >= kDuration) {
        *x = m_toX, *y = m_toY;
        m_running = false;
        return true;
    }
    // Signed, because leftward or upward differences are negative. From 0 to 100 after 50 ms: 100
    // + 150 x -100 / 200 = 25.
    const int32_t left = static_cast<int32_t>(kDuration - elapsed);
    *x = m_toX + left * (m_fromX - m_toX) / static_cast<int32_t>(kDuration);
    *y = m_toY + left * (m_fromY - m_toY) / static_cast<int32_t>(kDuration);
    return true;
}
