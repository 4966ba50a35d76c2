/*
 * Copies a rectangle between two DCs, scaling by picking the nearest earlier source pixel without
 * blending. Each pixel passes through 0x00RRGGBB, so the two images may differ in format. Pixels
 * outside either image are skipped one by one, which leaves the scale unchanged by clipping. A
 * window destination is then presented, limited to the area written.
 */
#include <algorithm>
#include <cstdint>
#include <mutex>

#include "platform/Display.h"
#include "platform/gdi/Objects.h"

using namespace nuv::gdi;

BOOL StretchBlt(HDC dstDc, int x, int y, int width, int height, HDC srcDc, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop) {
    if (rop != SRCCOPY || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) return FALSE;
    Objects& t = Table();
    std::lock_guard guard(t.lock);
    PixelBuffer dst, src;
    if (!ImageOf(t, dstDc, &dst) || !ImageOf(t, srcDc, &src)) return FALSE;
    // The same image on both sides would read what this call wrote; the game never asks for it.
    if (dst.top == src.top) return FALSE;
    // Starts inside out, so the first pixel written sets all four sides, and left stays at or
    // beyond right when none was.
    RECT touched{x + width, y + height, x, y};
    for (int j = 0; j < height; ++j) {
        int64_t dy = static_cast<int64_t>(y) + j;
        // Two source rows stretched over four give offsets 0, 0, 1, 1. The 64-bit product keeps
        // large sizes from overflowing before the division.
        int64_t sy = srcY + static_cast<int64_t>(j) * srcHeight / height;
        if (dy < 0 || dy >= dst.height || sy < 0 || sy >= src.height) continue;
        for (int i = 0; i < width; ++i) {
            int64_t dx = static_cast<int64_t>(x) + i;
            int64_t sx = srcX + static_cast<int64_t>(i) * srcWidth / width;
            if (dx < 0 || dx >= dst.width || sx < 0 || sx >= src.width) continue;
            const uint8_t* from = src.At(static_cast<int>(sx), static_cast<int>(sy));
            uint8_t* to = dst.At(static_cast<int>(dx), static_cast<int>(dy));
            StoreRaw(dst.format, to, RgbToRaw(dst.format, RawToRgb(src.format, LoadRaw(src.format, from))));
            touched.left = std::min<LONG>(touched.left, static_cast<LONG>(dx));
            touched.top = std::min<LONG>(touched.top, static_cast<LONG>(dy));
            touched.right = std::max<LONG>(touched.right, static_cast<LONG>(dx + 1));
            touched.bottom = std::max<LONG>(touched.bottom, static_cast<LONG>(dy + 1));
        }
    }
    if (HWND window = WindowOf(t, dstDc); window && touched.left < touched.right)
        nuv::PresentWindowImage(window, touched);
    return TRUE;
}
