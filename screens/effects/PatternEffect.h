// Pattern tiles: a strip of frames from the picture archive, drawn with its alpha over every cell
// of a grid laid on the new picture, one frame after the other; the last frame stays on screen.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/effects/Transition.h"

class CPatternEffect : public CTransition {
public:
    CPatternEffect();
    ~CPatternEffect() override;

    // The strip holds frame k at (k x tile width, 0). 1 when it runs; 0 for fewer than one frame
    // or a tile narrower or lower than a pixel.
    uint32_t Start(uint32_t duration, const char* patternName, int32_t frames, int32_t tileWidth, int32_t tileHeight,
                   CDirectDrawSurface* target, CDirectDrawSurface* newPicture, uint32_t notify);
    int32_t GetColumns() const { return m_columns; }
    int32_t GetRows() const { return m_rows; }

private:
    uint32_t Update();
    void DrawCells(int32_t frame);
    void End();

    uint32_t m_startTime = 0;
    uint32_t m_msPerStep = 1;
    uint32_t m_stepsPerMs = 1;
    int32_t m_frames = 0;
    int32_t m_tileWidth = 0;
    int32_t m_tileHeight = 0;
    int32_t m_columns = 0;
    int32_t m_rows = 0;
    CDirectDrawSurface m_pattern;
    CDirectDrawSurface* m_target = nullptr;
    CDirectDrawSurface* m_new = nullptr;
};
