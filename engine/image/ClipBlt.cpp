/*
 * Clips in three steps: the source block to its image, the destination rectangle to its image,
 * then the block to that rectangle. Left and top cuts on one side shift the other; the outputs are
 * written only when pixels remain.
 */
#include "engine/image/ClipBlt.h"

#include <cstdint>

int ClipRect(int x, int y, int areaW, int areaH, int w, int h, CAlphaPlane::Clip* out) {
    return CAlphaPlane::ClipOne(x, y, areaW, areaH, w, h, out);
}

int ClipBlt(ClipBltRecord* r) {
    CAlphaPlane::Clip src, rect, block;
    if (!ClipRect(r->srcX, r->srcY, r->srcImageWidth, r->srcImageHeight, r->srcWidth, r->srcHeight, &src)) return 0;
    if (!ClipRect(r->rectX, r->rectY, r->dstImageWidth, r->dstImageHeight, r->rectWidth, r->rectHeight, &rect))
        return 0;
    // The source block, moved by what the source cut off, taken relative to the clipped rectangle.
    const int64_t bx = static_cast<int64_t>(r->dstX) + src.skipX - rect.x;
    const int64_t by = static_cast<int64_t>(r->dstY) + src.skipY - rect.y;
    if (bx > INT32_MAX || by > INT32_MAX || bx < INT32_MIN || by < INT32_MIN) return 0;
    if (!ClipRect(static_cast<int>(bx), static_cast<int>(by), rect.width, rect.height, src.width, src.height, &block))
        return 0;
    // With rect.x 10, dstX 6 and an uncut source from 0, bx is -4, so the block starts at 0 with
    // skipX 4: outDstX 10, outSrcX 4.
    r->outDstX = block.x + rect.x;
    r->outDstY = block.y + rect.y;
    r->outSrcX = src.x + block.skipX;
    r->outSrcY = src.y + block.skipY;
    r->outWidth = block.width;
    r->outHeight = block.height;
    return 1;
}
