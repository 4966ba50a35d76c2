// Device contexts over pixel memory that someone else owns (DirectDraw surfaces), so that BitBlt
// converts between a DIB and a surface with the same rules as between any two images.
#pragma once

#include "platform/Gdi.h"
#include "platform/gdi/PixelAccess.h"

namespace nuv::gdi {

// A DC drawing into `pixels` in their own format; the memory must outlive the DC.
HDC CreateSurfaceDc(const PixelBuffer& pixels);
// Frees a DC from CreateSurfaceDc; false for any other handle.
bool DeleteSurfaceDc(HDC dc);

}  // namespace nuv::gdi
