// The page-wait icon: three 24 x 24 cells of WIN_PARTS.BMP, each held for 10 calls, drawn at
// (732, 570). Its frame and call counter are program-wide.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"

class CWaitIcon {
public:
    static constexpr int32_t kX = 732, kY = 570, kSize = 24;
    static constexpr int32_t kFrames = 3, kCallsPerFrame = 10;
    static constexpr int32_t kCellX = 400, kCellStep = 24, kCellY = 200;

    // One call of the animation.
    static void Advance();
    static int32_t GetFrame() { return s_frame; }
    static void Reset() { s_frame = 0, s_calls = 0; }
    // The square restored from `composed`, then the current frame alpha-blitted from `parts`
    // (null pointers skip their step).
    static void Draw(CDirectDrawSurface* back, CDirectDrawSurface* composed, CDirectDrawSurface* parts);

private:
    static int32_t s_frame;
    static int32_t s_calls;
};
