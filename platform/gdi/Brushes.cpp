// Solid brushes, FillRect, and the resource module's bitmaps.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Dialog.h"
#include "platform/Display.h"
#include "platform/Resources.h"
#include "platform/gdi/Objects.h"

using namespace nuv::gdi;

// The handle is only a number from the table's shared counter, and the brush itself is the colour
// stored under it.
HBRUSH CreateSolidBrush(COLORREF color) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    uintptr_t id = t.nextId++;
    t.brushes[id] = color & 0xFFFFFF;
    return reinterpret_cast<HBRUSH>(id);
}

// Returns 0 for a missing rectangle, an unknown brush or a context without an image. A rectangle
// wholly outside the image returns 1 and presents nothing.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    if (!rect) return 0;
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    auto b = t.brushes.find(reinterpret_cast<uintptr_t>(brush));
    PixelBuffer image;
    if (b == t.brushes.end() || !ImageOf(t, hdc, &image)) return 0;
    const COLORREF c = b->second;
    // COLORREF keeps red in its low byte while RgbToRaw takes 0xRRGGBB, so red and blue change
    // places: 0x0000FF becomes 0xFF0000.
    const uint32_t raw = RgbToRaw(image.format, (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF));
    const int left = std::max<int>(rect->left, 0), top = std::max<int>(rect->top, 0);
    const int right = std::min<int>(rect->right, image.width), bottom = std::min<int>(rect->bottom, image.height);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) StoreRaw(image.format, image.At(x, y), raw);
    if (left < right && top < bottom)
        if (HWND window = WindowOf(t, hdc)) nuv::PresentWindowImage(window, RECT{left, top, right, bottom});
    return 1;
}

// Draws the resource into a 32-bit buffer, then packs it into a new 24-bit DIB section. Only
// integer ids are looked up; a string name gives null.
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name) {
    const nuv::ResourceModule* module = nuv::FromInstance(instance);
    if (!module || !IS_INTRESOURCE(name)) return nullptr;
    const WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    for (size_t i = 0; i < module->bitmapCount; ++i) {
        const nuv::BitmapResource& r = module->bitmaps[i];
        // An entry that cannot be drawn is passed over, so a later one with the same id can still
        // match.
        if (r.id != id || r.width <= 0 || r.height <= 0 || !r.draw) continue;
        // The buffer starts at zero, so pixels that draw leaves untouched come out black.
        std::vector<uint32_t> pixels(static_cast<size_t>(r.width) * static_cast<size_t>(r.height), 0);
        r.draw(pixels.data(), r.width, r.height);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = r.width;
        // A negative height makes the DIB top-down, matching the row order of the drawn buffer.
        info.bmiHeader.biHeight = -r.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) return nullptr;
        // DIB rows are padded to four bytes: a width of 5 takes 15 bytes and a stride of 16.
        const size_t stride = (static_cast<size_t>(r.width) * 3 + 3) & ~size_t{3};
        for (int y = 0; y < r.height; ++y) {
            uint8_t* row = static_cast<uint8_t*>(bits) + stride * static_cast<size_t>(y);
            for (int x = 0; x < r.width; ++x) {
                const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(r.width) + static_cast<size_t>(x)];
                // The bytes of a 24-bit DIB pixel run blue, green, red.
                row[x * 3] = p & 0xFF;
                row[x * 3 + 1] = (p >> 8) & 0xFF;
                row[x * 3 + 2] = (p >> 16) & 0xFF;
            }
        }
        return bitmap;
    }
    return nullptr;
}
