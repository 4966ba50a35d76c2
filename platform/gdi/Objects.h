// The table of GDI objects: bitmaps and device contexts. Window DCs draw into the window's client
// image (platform/Display.h).
// Handles are numbers that are never reused, so a stale handle stays invalid.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/Gdi.h"
#include "platform/gdi/PixelAccess.h"

namespace nuv::gdi {

struct Bitmap {
    PixelBuffer pixels;
    uint8_t* memory = nullptr;  // owned, allocated once
    bool stock = false;
    uintptr_t selectedInto = 0;  // the DC holding it, 0 when free
};

struct DeviceContext {
    HWND window = nullptr;  // set for window DCs, which draw into the window's client image
    uintptr_t bitmap = 0;   // memory DCs: the selected bitmap
    bool screen = false;    // GetDC(NULL): the virtual screen, composed anew for every use
};

struct Objects {
    std::mutex lock;
    std::map<uintptr_t, Bitmap> bitmaps;
    std::map<uintptr_t, DeviceContext> dcs;
    uintptr_t nextId = 0x2000;
    uintptr_t stockBitmap = 0;
    std::vector<uint32_t> screen;  // what the screen DC shows, 0x00RRGGBB
};

// The table; callers hold its lock while they use what they find in it.
Objects& Table();

// The image a DC draws into (the client image for window DCs); false when there is none.
bool ImageOf(Objects& t, HDC dc, PixelBuffer* out);
// The window a DC draws on, or null for memory DCs.
HWND WindowOf(Objects& t, HDC dc);

}  // namespace nuv::gdi
