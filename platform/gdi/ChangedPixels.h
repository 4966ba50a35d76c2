// Copying a picture onto a window's client image so that only what changed is presented.
#pragma once

#include "platform/Win32.h"
#include "platform/gdi/PixelAccess.h"

namespace nuv::gdi {

// Copies `src` (rectangle `from`) onto the client image `dst` (x8r8g8b8, rectangle `to` of the
// same size, which may reach outside `clip`), converting, writing only inside `clip`; rows that
// come out as they were are left alone. Returns the smallest rectangle whose pixels changed, empty
// (left >= right) when none did, so a frame that draws the same picture again shows nothing new.
RECT CopyChangedPixels(const PixelBuffer& dst, const RECT& to, const RECT& clip, const PixelBuffer& src,
                       const RECT& from);

}  // namespace nuv::gdi
