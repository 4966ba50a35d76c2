// ClipBlt as the blits call it: a destination rectangle and a source position of the same size.
#pragma once

#include "engine/image/ClipBlt.h"
#include "engine/image/blit/PixelFormats.h"

inline bool ClipTransfer(int dx, int dy, int w, int h, int sx, int sy, int dstW, int dstH, int srcW, int srcH,
                         BlitRect* out) {
    ClipBltRecord c;
    c.dstX = c.rectX = dx;
    c.dstY = c.rectY = dy;
    c.dstImageWidth = dstW;
    c.dstImageHeight = dstH;
    c.srcImageWidth = srcW;
    c.srcImageHeight = srcH;
    c.rectWidth = c.srcWidth = w;
    c.rectHeight = c.srcHeight = h;
    c.srcX = sx;
    c.srcY = sy;
    if (!ClipBlt(&c)) return false;
    *out = {c.outDstX, c.outDstY, c.outSrcX, c.outSrcY, c.outWidth, c.outHeight};
    return true;
}

// A rectangle without a source: the virtual source of w x h at (0, 0).
inline bool ClipFill(int x, int y, int w, int h, int dstW, int dstH, BlitRect* out) {
    return ClipTransfer(x, y, w, h, 0, 0, dstW, dstH, w, h, out);
}
