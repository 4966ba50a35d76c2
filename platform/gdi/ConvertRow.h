// Whole rows between pixel formats, by the accessor's rules (PixelAccess.h), fast enough to run
// over a full 800x600 frame every frame.
#pragma once

#include <cstdint>

#include "platform/gdi/PixelAccess.h"

namespace nuv::gdi {

// `count` pixels from `src` in `from` to `dst` in `to`; the two must not overlap. Every pixel goes
// through RawToRgb and RgbToRaw, so 8888 to 8888 clears the fourth byte.
void ConvertRow(PixelFormat from, const uint8_t* src, PixelFormat to, uint8_t* dst, int count);

}  // namespace nuv::gdi
