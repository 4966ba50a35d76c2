/*
 * Wipes from an old to a new picture by adding a time-driven level to precomputed table values and
 * turning the sums into blend weights. Start secures the shared weight buffer and refuses without
 * it or without large enough tables. Each Update computes the level, has BuildMap fill the buffer
 * and blends with it; level 1023 or a skip ends the run.
 */
#include "screens/effects/CircleEffect.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/image/DirectDrawSurface.h"
#include "engine/math/EffectTable.h"
#include "engine/time/Clock.h"

uint8_t* CCircleEffect::s_buffer = nullptr;
size_t CCircleEffect::s_bufferSize = 0;

CCircleEffect::CCircleEffect() { SetHandler(0, &CCircleEffect::Update); }

CCircleEffect::~CCircleEffect() {
    delete[] s_buffer;
    s_buffer = nullptr;
    s_bufferSize = 0;
}

uint32_t CCircleEffect::Start(uint32_t duration, uint32_t mode, CDirectDrawSurface* target,
                              CDirectDrawSurface* oldPicture, CDirectDrawSurface* newPicture, uint32_t notify) {
    const int w = target->GetWidth(), h = target->GetHeight();
    const size_t need = static_cast<size_t>(w) * static_cast<size_t>(h) * 4 + 8;
    if (need > s_bufferSize) {
        delete[] s_buffer;
        s_buffer = new (std::nothrow) uint8_t[need];
        s_bufferSize = s_buffer ? need : 0;
    }
    // BuildMap indexes the tables by target coordinates with no bounds check of its own, so they
    // must cover the target.
    const bool tables = g_effectTable.GetIrisMap() && g_effectTable.GetHalfTurnAngleMap() &&
                        g_effectTable.GetWidth() >= w && g_effectTable.GetHeight() >= h;
    if (!s_buffer || !tables) return Refuse();
    const uintptr_t raw = reinterpret_cast<uintptr_t>(s_buffer);
    // Rounds up to a multiple of 8: a remainder of 3 adds 5, which the 8 spare bytes cover.
    m_map = s_buffer + ((8 - raw % 8) % 8);
    m_duration = duration ? duration : 1;
    m_mode = mode == 1 ? 1 : 0;
    m_target = target;
    m_old = oldPicture;
    m_new = newPicture;
    m_startTime = GetTime();
    Begin(notify);
    return 1;
}

uint32_t CCircleEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        Finish();
        return 0;
    }
    // 32-bit unsigned arithmetic, as the level rule has it.
    const uint32_t scaled = (GetTime() - m_startTime) * 1024u / m_duration;
    // Mode 0 reaches 1023 at about the duration; mode 1 starts at -512 and needs a scaled time of
    // 1535, about one and a half durations.
    const int32_t level = m_mode == 0 ? static_cast<int32_t>(std::min<uint32_t>(1023, scaled))
                                      : std::min<int32_t>(1023, static_cast<int32_t>(scaled) - 512);
    BuildMap(level);
    m_target->BlendByMap(m_old, m_new, m_map);
    if (level == 1023) Finish();
    return 0;
}

void CCircleEffect::BuildMap(int32_t level) {
    const int w = m_target->GetWidth(), h = m_target->GetHeight();
    const int tableWidth = g_effectTable.GetWidth();
    const uint16_t* table = m_mode == 0 ? g_effectTable.GetIrisMap() : g_effectTable.GetHalfTurnAngleMap();
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            int32_t v = static_cast<int16_t>(table[static_cast<size_t>(y) * tableWidth + x]) + level;
            if (m_mode == 0) {
                // Only the top is clamped: a negative sum counts as large.
                if (static_cast<uint32_t>(v) >= 1024) v = 1023;
            } else {
                // A sum of -500 becomes 0 here and so weight 0, where mode 0 makes it 1023 and
                // weight 255.
                v = std::clamp(v, 0, 1023);
            }
            // The upper half of the range spreads over the byte: 512 gives 0, 767 gives 127 and
            // 1023 gives 255.
            const uint8_t alpha = v < 512 ? 0 : static_cast<uint8_t>((v - 512) / 2);
            for (int row = y; row < std::min(y + 4, h); ++row)
                std::memset(m_map + static_cast<size_t>(row) * w + x, alpha, static_cast<size_t>(std::min(4, w - x)));
        }
    }
}
