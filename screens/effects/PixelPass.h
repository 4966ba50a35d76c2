// The one frame of a per-pixel effect: the target marked wholly dirty, target and source locked
// once, the renderer for the target's pixel size (2 bytes for 555 and 565, 3 for 888 and the DIB
// form, 4 for 8888) run over plain views, both unlocked. Other codes draw nothing.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "engine/image/blit/PixelView.h"

// The screen the effect tables are built for; smaller pictures are not drawn.
inline constexpr int kWarpWidth = 800, kWarpHeight = 600;

// Renderer has Run<N>(dst, src) for N = 2, 3, 4. False when nothing was drawn.
template <class Renderer>
bool RunPixelPass(CDirectDrawSurface* target, CDirectDrawSurface* source, const Renderer& renderer) {
    const uint32_t code = target->GetPixelFormat() == 0 ? 888 : target->GetPixelFormat();
    const int bytes = PixelBytes(code);
    if (bytes == 0 || !source) return false;
    target->AddDirtyRect(0, 0, target->GetWidth(), target->GetHeight());
    if (target->GetWidth() < kWarpWidth || target->GetHeight() < kWarpHeight || source->GetWidth() < kWarpWidth ||
        source->GetHeight() < kWarpHeight)
        return false;
    uint8_t* d = target->Lock();
    uint8_t* s = source->Lock();
    if (d && s) {
        const PixelView dst{d, target->GetPitch(), kWarpWidth, kWarpHeight, code};
        const PixelView src{s, source->GetPitch(), kWarpWidth, kWarpHeight, code};
        if (bytes == 2) renderer.template Run<2>(dst, src);
        else if (bytes == 3) renderer.template Run<3>(dst, src);
        else renderer.template Run<4>(dst, src);
    }
    if (s) source->Unlock();
    if (d) target->Unlock();
    return d && s;
}
