/*
 * Converts each source row into a scratch row, compares it with the destination and writes it only
 * if they differ, widening one bounding rectangle as it goes.
 */
#include "platform/gdi/ChangedPixels.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gdi/ConvertRow.h"

namespace nuv::gdi {

RECT CopyChangedPixels(const PixelBuffer& dst, const RECT& to, const RECT& clip, const PixelBuffer& src,
                       const RECT& from) {
    // The source column moves by as much as the clip cuts from the left of the target.
    const int w = clip.right - clip.left, sx = from.left + (clip.left - to.left);
    std::vector<uint32_t> row(static_cast<size_t>(std::max(w, 0)));
    // Starts inside out, so the first differing row sets each side and an untouched result reads
    // as empty.
    RECT changed{clip.right, clip.bottom, clip.left, clip.top};
    for (int y = clip.top; y < clip.bottom; ++y) {
        ConvertRow(src.format, src.At(sx, from.top + (y - to.top)), PixelFormat::Bgrx8888,
                   reinterpret_cast<uint8_t*>(row.data()), w);
        auto* d = reinterpret_cast<uint32_t*>(dst.At(clip.left, y));
        if (std::memcmp(d, row.data(), static_cast<size_t>(w) * 4) == 0) continue;
        // The row differs somewhere: each side is searched only as far as it can widen the result.
        int first = 0, last = w - 1;
        while (first < changed.left - clip.left && d[first] == row[first]) ++first;
        while (last >= changed.right - clip.left && d[last] == row[last]) --last;
        std::memcpy(d, row.data(), static_cast<size_t>(w) * 4);
        changed.left = std::min<LONG>(changed.left, clip.left + first);
        changed.right = std::max<LONG>(changed.right, clip.left + last + 1);
        changed.top = std::min<LONG>(changed.top, y);
        changed.bottom = y + 1;
    }
    return changed;
}

}  // namespace nuv::gdi
