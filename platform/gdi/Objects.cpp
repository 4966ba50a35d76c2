/*
 * Keeps GDI objects in one locked table and gives callers numeric handles to them. A DC draws on a
 * selected bitmap, a window's client image or a composed screen, and ImageOf turns each of these
 * into the same PixelBuffer. Selecting an object marks it as held, and DeleteObject refuses it
 * until the DC lets go. The entry points take the lock themselves, while the helpers that receive
 * the table rely on their caller holding it.
 */
#include "platform/gdi/Objects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Display.h"
#include "platform/Window.h"
#include "platform/core/WindowData.h"

namespace nuv::gdi {
namespace {

constexpr uint64_t kMaxSectionBytes = 1ull << 30;

uintptr_t IdOf(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

// One shared 1x1 bitmap that fresh memory DCs start with. Its pixel is static storage, which must
// never reach std::free; the stock flag makes DeleteObject refuse it.
uintptr_t StockBitmap(Objects& t) {
    if (!t.stockBitmap) {
        static uint8_t pixel[4];
        Bitmap b;
        b.pixels = {pixel, 1, 1, 4, PixelFormat::Bgr888};
        b.stock = true;
        t.stockBitmap = t.nextId++;
        t.bitmaps[t.stockBitmap] = b;
    }
    return t.stockBitmap;
}

HDC NewDc(Objects& t, HWND window, uintptr_t bitmap) {
    uintptr_t id = t.nextId++;
    t.dcs[id] = DeviceContext{window, bitmap};
    // The stock bitmap is never marked as held, since many DCs have it selected at once.
    if (bitmap) t.bitmaps[bitmap].selectedInto = t.bitmaps[bitmap].stock ? 0 : id;
    return reinterpret_cast<HDC>(id);
}

// The virtual desktop, black, with each top-level window's client image at its place.
void ComposeScreen(Objects& t, PixelBuffer* out) {
    const int width = std::max(GetSystemMetrics(SM_CXSCREEN), 1), height = std::max(GetSystemMetrics(SM_CYSCREEN), 1);
    // The buffer belongs to the table, so an image composed earlier is overwritten by the next
    // composition.
    t.screen.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Windows are copied in list order, so a later one covers an earlier one where they overlap.
    for (HWND h : nuv::core::TopLevelWindows()) {
        nuv::core::WindowData* w = nuv::core::Find(h);
        nuv::WindowImage img{};
        if (!w || !w->visible || !nuv::LockWindowImage(h, &img)) continue;
        RECT c = nuv::core::ClientRectOnScreen(*w);
        for (int y = std::max<int>(0, -c.top); y < img.height && c.top + y < height; ++y) {
            // Clips the row to the screen. A 100-pixel image at left 600 on a 640-wide screen
            // copies columns 0 to 39; at left -10 it starts from column 10. Offsets and stride
            // count 32-bit pixels here, not bytes.
            int x0 = std::max<int>(0, -c.left), x1 = std::min<int>(img.width, width - c.left);
            if (x0 >= x1) continue;
            std::memcpy(&t.screen[static_cast<size_t>(c.top + y) * width + c.left + x0],
                        img.pixels + static_cast<size_t>(y) * img.stride + x0, static_cast<size_t>(x1 - x0) * 4);
        }
    }
    *out = {reinterpret_cast<uint8_t*>(t.screen.data()), width, height, static_cast<ptrdiff_t>(width) * 4,
            PixelFormat::Bgrx8888};
}

}  // namespace

void ReleaseFont(Objects& t, DeviceContext& dc) {
    // A DC on the default font holds 0, which matches no entry, so no count is lowered.
    if (auto font = t.fonts.find(dc.font); font != t.fonts.end()) --font->second.selections;
    dc.font = 0;
}

HWND WindowOf(Objects& t, HDC dc) {
    auto it = t.dcs.find(IdOf(dc));
    return it == t.dcs.end() ? nullptr : it->second.window;
}

Objects& Table() {
    static Objects t;
    return t;
}

// The buffer only borrows its pixels: use it under the same lock that covered this call.
bool ImageOf(Objects& t, HDC dc, PixelBuffer* out) {
    auto it = t.dcs.find(IdOf(dc));
    if (it == t.dcs.end()) return false;
    if (it->second.screen) {
        ComposeScreen(t, out);
        return true;
    }
    if (it->second.window) {
        // 0x00RRGGBB words are the bytes B, G, R, 0.
        nuv::WindowImage img{};
        if (!nuv::LockWindowImage(it->second.window, &img)) return false;
        *out = {reinterpret_cast<uint8_t*>(img.pixels), img.width, img.height,
                static_cast<ptrdiff_t>(img.stride) * 4, PixelFormat::Bgrx8888};
        return true;
    }
    auto b = t.bitmaps.find(it->second.bitmap);
    if (b == t.bitmaps.end()) return false;
    *out = b->second.pixels;
    return true;
}

}  // namespace nuv::gdi

using namespace nuv::gdi;

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    // Cleared first, so every failure below leaves the caller with null.
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS) return nullptr;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1 ||
        h.biBitCount != 24 || h.biCompression != BI_RGB)
        return nullptr;
    // Widened before negating, because the most negative 32-bit height has no positive 32-bit
    // counterpart.
    int64_t rows = h.biHeight < 0 ? -static_cast<int64_t>(h.biHeight) : h.biHeight;
    // DIB rows are padded to four bytes: a width of 5 needs 15 bytes and takes 16.
    int64_t stride = (static_cast<int64_t>(h.biWidth) * 3 + 3) & ~int64_t{3};
    if (static_cast<uint64_t>(stride * rows) > kMaxSectionBytes) return nullptr;
    auto* memory = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(stride * rows), 1));
    if (!memory) return nullptr;

    Bitmap b;
    b.memory = memory;
    b.pixels.width = h.biWidth;
    b.pixels.height = static_cast<int>(rows);
    b.pixels.format = PixelFormat::Bgr888;
    if (h.biHeight < 0) {
        b.pixels.top = memory;
        b.pixels.pitch = stride;
    } else {
        // A positive height means bottom-up memory, so the top row is the last one. With 4 rows of
        // 16 bytes, top is memory + 48 and the pitch is -16. The caller's `bits` still gets the
        // start of the memory, which is the bottom row.
        b.pixels.top = memory + stride * (rows - 1);
        b.pixels.pitch = -stride;
    }
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    uintptr_t id = t.nextId++;
    t.bitmaps[id] = b;
    if (bits) *bits = memory;
    return reinterpret_cast<HBITMAP>(id);
}

BOOL DeleteObject(HGDIOBJ object) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    if (auto font = t.fonts.find(IdOf(object)); font != t.fonts.end()) {
        // A font held by any DC must stay, as the DC knows it only by id. The stock font stays
        // even when unselected.
        if (font->second.selections || font->first == t.stockFont) return FALSE;
        t.fonts.erase(font);
        return TRUE;
    }
    if (t.brushes.erase(IdOf(object))) return TRUE;
    auto it = t.bitmaps.find(IdOf(object));
    // The memory is freed only once no DC holds the bitmap; the `bits` pointer given out at
    // creation dies with it.
    if (it == t.bitmaps.end() || it->second.stock || it->second.selectedInto) return FALSE;
    std::free(it->second.memory);
    t.bitmaps.erase(it);
    return TRUE;
}

HDC CreateCompatibleDC(HDC) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    return NewDc(t, nullptr, StockBitmap(t));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    auto dc = t.dcs.find(IdOf(hdc));
    // Fonts can go into any kind of DC; bitmaps, further down, only into memory DCs.
    if (auto font = t.fonts.find(IdOf(object)); font != t.fonts.end() && dc != t.dcs.end()) {
        uintptr_t old = dc->second.font;
        if (old == font->first) return object;
        if (auto previous = t.fonts.find(old); previous != t.fonts.end()) --previous->second.selections;
        ++font->second.selections;
        dc->second.font = font->first;
        // A DC that held 0 answers with the stock font's real id, so the caller can select it back
        // later like any other font.
        return reinterpret_cast<HGDIOBJ>(old ? old : StockFontId(t));
    }
    auto bm = t.bitmaps.find(IdOf(object));
    if (dc == t.dcs.end() || dc->second.window || dc->second.screen || bm == t.bitmaps.end()) return nullptr;
    uintptr_t old = dc->second.bitmap;
    if (old == bm->first) return object;
    // A bitmap can be in one DC at a time. The stock bitmap passes because its mark stays 0.
    if (bm->second.selectedInto) return nullptr;
    auto previous = t.bitmaps.find(old);
    if (previous != t.bitmaps.end()) previous->second.selectedInto = 0;
    if (!bm->second.stock) bm->second.selectedInto = dc->first;
    dc->second.bitmap = bm->first;
    return reinterpret_cast<HGDIOBJ>(old);
}

BOOL DeleteDC(HDC hdc) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    auto dc = t.dcs.find(IdOf(hdc));
    if (dc == t.dcs.end() || dc->second.window || dc->second.screen) return FALSE;
    auto bm = t.bitmaps.find(dc->second.bitmap);
    // The bitmap is let go, not deleted: its owner can now pass it to DeleteObject.
    if (bm != t.bitmaps.end()) bm->second.selectedInto = 0;
    ReleaseFont(t, dc->second);
    t.dcs.erase(dc);
    return TRUE;
}

// Each call makes a new DC with default font and colours, which stays in the table until
// ReleaseDC.
HDC GetDC(HWND hwnd) {
    Objects& t = Table();
    if (!hwnd) {
        std::lock_guard guard(t.lock);
        HDC dc = NewDc(t, nullptr, 0);
        t.dcs[IdOf(dc)].screen = true;
        return dc;
    }
    if (!IsWindow(hwnd)) return nullptr;
    std::lock_guard guard(t.lock);
    return NewDc(t, hwnd, 0);
}

// Only the DC handle matters; the window is ignored. Memory DCs are refused, as they belong to
// DeleteDC.
int ReleaseDC(HWND, HDC hdc) {
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    auto dc = t.dcs.find(IdOf(hdc));
    if (dc == t.dcs.end() || (!dc->second.window && !dc->second.screen)) return 0;
    ReleaseFont(t, dc->second);
    t.dcs.erase(dc);
    return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    HDC dc = GetDC(hwnd);
    if (paint) {
        // Zeroed first, so when GetDC fails hdc stays null and EndPaint has nothing to release.
        std::memset(paint, 0, sizeof *paint);
        paint->hdc = dc;
        // The paint rectangle is the whole client area, not just the part that was invalid.
        if (dc) GetClientRect(hwnd, &paint->rcPaint);
    }
    // Marks the window as painted; otherwise it would keep being asked to paint.
    if (dc) ValidateRect(hwnd, nullptr);
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (paint && paint->hdc) ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}
