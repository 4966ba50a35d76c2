// The pixel format of the software display, chosen by NUV_DISPLAY_BPP.
#pragma once

#include "platform/DDraw.h"
#include "platform/gdi/PixelAccess.h"

namespace nuv::ddraw {

struct DisplayFormat {
    gdi::PixelFormat pixels;
    DDPIXELFORMAT described;
};

// 15 (555), 16 (565), 24 (888) or 32 (8888); anything else, or nothing, is 32.
DisplayFormat ReadDisplayFormat();

}  // namespace nuv::ddraw
