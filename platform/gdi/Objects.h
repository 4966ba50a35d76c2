// The table of GDI objects: bitmaps and device contexts. Window DCs draw into the window's client
// image (platform/Display.h).
// Handles are numbers that are never reused, so a stale handle stays invalid.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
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

struct FontFace;  // platform/gdi/FontFace.h

struct DeviceContext {
    HWND window = nullptr;  // set for window DCs, which draw into the window's client image
    uintptr_t bitmap = 0;   // memory DCs: the selected bitmap
    bool screen = false;    // GetDC(NULL): the virtual screen, composed anew for every use
    uintptr_t font = 0;     // 0: the stock font
    COLORREF textColor = 0;
    int bkMode = OPAQUE;
};

struct Font {
    std::shared_ptr<FontFace> face;
    int cellHeight = 0;
    bool embolden = false;
    int selections = 0;  // DCs holding it
};

struct Objects {
    std::mutex lock;
    std::map<uintptr_t, Bitmap> bitmaps;
    std::map<uintptr_t, DeviceContext> dcs;
    std::map<uintptr_t, Font> fonts;
    std::map<uintptr_t, COLORREF> brushes;
    uintptr_t stockFont = 0;
    uintptr_t nextId = 0x2000;
    uintptr_t stockBitmap = 0;
    std::vector<uint32_t> screen;  // what the screen DC shows, 0x00RRGGBB
};

// The table; callers hold its lock while they use what they find in it.
Objects& Table();

// The id of the stock font (a 16-pixel cell of the best Japanese face), made on first use.
uintptr_t StockFontId(Objects& t);
// Lets go of the font a DC holds, before the DC is freed.
void ReleaseFont(Objects& t, DeviceContext& dc);
// The font a DC draws with (the stock font when it holds none); null when none can be found.
const Font* FontOf(Objects& t, HDC dc);

// The image a DC draws into (the client image for window DCs); false when there is none.
bool ImageOf(Objects& t, HDC dc, PixelBuffer* out);
// The window a DC draws on, or null for memory DCs.
HWND WindowOf(Objects& t, HDC dc);

}  // namespace nuv::gdi
