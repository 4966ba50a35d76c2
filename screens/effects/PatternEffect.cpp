/*
 * Shows the new picture at once and plays an animated pattern over it in a grid of tiles. Start
 * loads the strip and derives the grid and the step rate; Update picks a frame from the elapsed
 * time and DrawCells paints it into the grid. End paints the last frame again and leaves it on the
 * target, over the new picture.
 */
#include "screens/effects/PatternEffect.h"

#include <algorithm>

#include "engine/time/Clock.h"
#include "game/app/GameApp.h"

CPatternEffect::CPatternEffect() { SetHandler(0, &CPatternEffect::Update); }

CPatternEffect::~CPatternEffect() { m_pattern.Release(); }

uint32_t CPatternEffect::Start(uint32_t duration, const char* patternName, int32_t frames, int32_t tileWidth,
                               int32_t tileHeight, CDirectDrawSurface* target, CDirectDrawSurface* newPicture,
                               uint32_t notify) {
    m_pattern.Release();
    // No frames or no tile would divide by zero below.
    if (frames < 1 || tileWidth < 1 || tileHeight < 1) return Refuse();
    m_pattern.Load(patternName, GameApp()->GetPictArchive());
    m_frames = frames;
    m_tileWidth = tileWidth;
    m_tileHeight = tileHeight;
    // The nearest whole number of tiles: rounding down leaves a strip at the right or bottom
    // edge without tiles (800 / 350 gives 2 columns, 100 pixels plain).
    m_columns = static_cast<int32_t>(static_cast<double>(target->GetWidth()) / tileWidth + 0.5);
    m_rows = static_cast<int32_t>(static_cast<double>(target->GetHeight()) / tileHeight + 0.5);
    const uint32_t d = duration ? duration : 1;
    const uint32_t f = static_cast<uint32_t>(frames);
    // At most one of the two rates is above 1: 10 frames in 1000 ms take 100 ms each, while 20
    // frames in 5 ms go by at 4 per ms.
    m_msPerStep = std::max<uint32_t>(1, d / f);
    m_stepsPerMs = std::max<uint32_t>(1, f / d);
    m_target = target;
    m_new = newPicture;
    m_startTime = GetTime();
    Begin(notify);
    return 1;
}

void CPatternEffect::DrawCells(int32_t frame) {
    const int32_t w = m_target->GetWidth(), h = m_target->GetHeight();
    // Frames lie side by side in the strip: frame 3 of 100-wide tiles starts at 300. The product
    // is formed in 64 bits and capped, so it cannot overflow.
    const int32_t sx = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, int64_t{frame} * m_tileWidth));
    for (int32_t r = 0; r < m_rows; ++r) {
        const int64_t y = int64_t{r} * m_tileHeight;
        if (y >= h) break;
        const int32_t ch = static_cast<int32_t>(std::min<int64_t>(m_tileHeight, h - y));
        for (int32_t c = 0; c < m_columns; ++c) {
            const int64_t x = int64_t{c} * m_tileWidth;
            if (x >= w) break;
            // Rounding up can push the last column past the edge: 800 / 300 gives 3 columns, the
            // third cut to 200 pixels.
            const int32_t cw = static_cast<int32_t>(std::min<int64_t>(m_tileWidth, w - x));
            const int32_t cx = static_cast<int32_t>(x), cy = static_cast<int32_t>(y);
            // The new picture is put back first, so that the pattern is laid over it and not over
            // the previous frame's pattern.
            m_target->Blt(cx, cy, cw, ch, m_new, cx, cy, 0);
            m_target->Blt(cx, cy, cw, ch, &m_pattern, sx, 0, 2);
        }
    }
}

uint32_t CPatternEffect::Update() {
    if (!IsRunning()) return 0;
    if (TakeSkip()) {
        End();
        return 0;
    }
    const uint32_t s = (GetTime() - m_startTime) / m_msPerStep;
    if (s == 0) {
        m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_new, 0, 0, 0);
        return 0;
    }
    const int32_t frame = static_cast<int32_t>(std::min<uint64_t>(static_cast<uint64_t>(m_stepsPerMs) * s,
                                                                  static_cast<uint64_t>(m_frames - 1)));
    DrawCells(frame);
    // A pattern of a single frame ends here on its first step.
    if (frame == m_frames - 1) End();
    return 0;
}

void CPatternEffect::End() {
    // A skip before the first frame finds the old picture, also beyond the grid.
    m_target->Blt(0, 0, m_target->GetWidth(), m_target->GetHeight(), m_new, 0, 0, 0);
    DrawCells(m_frames - 1);
    Finish();
    m_pattern.Release();
}
