// The mask transitions' per-pixel pass: every byte of a screen-size map plane is worked out
// from the mask byte at the same place. Masks are expected at screen size; outside a smaller
// one the mask counts as 0.
#pragma once

#include <algorithm>
#include <cstdint>

#include "engine/image/AlphaPlane.h"

// f(map byte, mask byte) for every byte of the map.
template <class F>
void ForEachMaskByte(const CAlphaPlane& mask, CAlphaPlane* map, F f) {
    const int w = map->GetWidth(), h = map->GetHeight();
    const int inW = std::min(w, mask.GetWidth()), inH = std::min(h, mask.GetHeight());
    for (int y = 0; y < h; ++y) {
        uint8_t* out = map->GetRow(y);
        const uint8_t* in = y < inH ? mask.GetRow(y) : nullptr;
        const int covered = in ? inW : 0;
        for (int x = 0; x < covered; ++x) f(out[x], in[x]);
        for (int x = covered; x < w; ++x) f(out[x], uint8_t{0});
    }
}
