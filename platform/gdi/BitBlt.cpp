/*
 * Copies a rectangle of pixels between the images behind two device contexts, either replacing the
 * destination or combining with it by OR or AND. BitBlt takes the table lock, finds both images
 * and clips the rectangle to them. It then hands a plain copy onto a window of the expected format
 * to CopyChangedPixels, or walks the rows itself through CopyRow. CopyRow picks the cheapest way
 * that gives the right pixels for the two formats and the operation. A window is presented after
 * its pixels are written, with the table lock still held.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Display.h"
#include "platform/gdi/ChangedPixels.h"
#include "platform/gdi/ConvertRow.h"
#include "platform/gdi/Objects.h"

namespace nuv::gdi {
namespace {

uint32_t Combine(DWORD rop, uint32_t d, uint32_t s) {
    // BitBlt has already turned away other codes, so the default case is SRCCOPY.
    switch (rop) {
    case SRCPAINT: return d | s;
    case SRCAND: return d & s;
    default: return s;
    }
}

void CopyRow(const PixelBuffer& dst, int dx, int dy, const PixelBuffer& src, const uint8_t* from, int width,
             DWORD rop) {
    uint8_t* to = dst.At(dx, dy);
    // Equal formats need no conversion, and memmove allows the two spans to overlap when a row is
    // shifted sideways within one image.
    if (dst.format == src.format && rop == SRCCOPY) {
        std::memmove(to, from, static_cast<size_t>(width) * BytesPerPixel(dst.format));
        return;
    }
    // ConvertRow forbids overlap, so it is used only between different images.
    if (rop == SRCCOPY && dst.top != src.top) {
        ConvertRow(src.format, from, dst.format, to, width);
        return;
    }
    const int sb = BytesPerPixel(src.format), db = BytesPerPixel(dst.format);
    for (int i = 0; i < width; ++i, from += sb, to += db) {
        // The source is brought to the destination's raw format first, so that OR and AND work on
        // bits of the same layout.
        uint32_t s = RgbToRaw(dst.format, RawToRgb(src.format, LoadRaw(src.format, from)));
        StoreRaw(dst.format, to, Combine(rop, LoadRaw(dst.format, to), s));
    }
}

}  // namespace
}  // namespace nuv::gdi

using namespace nuv::gdi;

BOOL BitBlt(HDC dstDc, int x, int y, int width, int height, HDC srcDc, int srcX, int srcY, DWORD rop) {
    if (rop != SRCCOPY && rop != SRCPAINT && rop != SRCAND) return FALSE;
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    PixelBuffer dst, src;
    if (!ImageOf(t, dstDc, &dst) || !ImageOf(t, srcDc, &src)) return FALSE;

    // Keep the pairs whose source and destination pixels both exist.
    int64_t x0 = std::max<int64_t>({0, -static_cast<int64_t>(x), -static_cast<int64_t>(srcX)});
    // The bounds are offsets into the requested rectangle, in 64 bits so that negating or
    // subtracting extreme coordinates cannot overflow. With y = -3, srcY = 0 and height 10, y0 is
    // 3: the first three rows have no destination.
    int64_t y0 = std::max<int64_t>({0, -static_cast<int64_t>(y), -static_cast<int64_t>(srcY)});
    int64_t x1 = std::min<int64_t>({width, static_cast<int64_t>(dst.width) - x, static_cast<int64_t>(src.width) - srcX});
    int64_t y1 = std::min<int64_t>({height, static_cast<int64_t>(dst.height) - y, static_cast<int64_t>(src.height) - srcY});
    // A rectangle clipped to nothing still counts as success.
    if (x0 >= x1 || y0 >= y1) return TRUE;
    const int w = static_cast<int>(x1 - x0);
    const RECT to{static_cast<LONG>(x + x0), static_cast<LONG>(y + y0), static_cast<LONG>(x + x1),
                  static_cast<LONG>(y + y1)};
    HWND window = WindowOf(t, dstDc);

    // A picture copied onto a window shows only what it changed there.
    if (window && rop == SRCCOPY && dst.top != src.top && dst.format == PixelFormat::Bgrx8888) {
        const RECT from{static_cast<LONG>(srcX + x0), static_cast<LONG>(srcY + y0), static_cast<LONG>(srcX + x1),
                        static_cast<LONG>(srcY + y1)};
        // The rectangle is already clipped, so it serves as both target and clip.
        const RECT changed = CopyChangedPixels(dst, to, to, src, from);
        if (changed.left < changed.right) nuv::PresentWindowImage(window, changed);
        return TRUE;
    }

    // The same image on both sides: rows go in the order that reads each one before it is written.
    bool same = dst.top == src.top;
    // Moving rows 0..4 down by 2 starts with row 4, so row 2 is read before row 0 lands on it.
    bool upward = same && y > srcY;
    std::vector<uint8_t> row;
    for (int64_t k = 0; k < y1 - y0; ++k) {
        int64_t j = upward ? y1 - 1 - k : y0 + k;
        const uint8_t* from = src.At(static_cast<int>(srcX + x0), static_cast<int>(srcY + j));
        if (same && rop != SRCCOPY) {
            // Combining goes pixel by pixel, so a sideways overlap would read pixels already
            // combined; a copy of the row prevents that.
            row.assign(from, from + static_cast<size_t>(w) * BytesPerPixel(src.format));
            from = row.data();
        }
        CopyRow(dst, static_cast<int>(x + x0), static_cast<int>(y + j), src, from, w, rop);
    }
    // Drawing on a window shows on the screen.
    if (window) nuv::PresentWindowImage(window, to);
    return TRUE;
}
