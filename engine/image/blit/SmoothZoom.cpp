#include "engine/image/blit/SmoothZoom.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/image/ClipBlt.h"
#include "engine/image/blit/SmoothZoomGroups.h"

namespace {

// floor(c * w / 255) for c, w <= 255: the value of every entry of the weight and blend tables.
inline int Mul255(int c, int w) {
    const int t = c * w;
    return (t + 1 + (t >> 8)) >> 8;
}

// M(c, 255) = c and M(c, 0) = 0 exactly, so a zero fraction skips its half of the work.
inline int Bilinear(int fx, int fy, int s00, int s10, int s01, int s11) {
    const int top = fx == 0 ? s00 : Mul255(s00, 255 - fx) + Mul255(s10, fx);
    if (fy == 0) return top;
    const int bottom = fx == 0 ? s01 : Mul255(s01, 255 - fx) + Mul255(s11, fx);
    return Mul255(top, 255 - fy) + Mul255(bottom, fy);
}

inline uint16_t Load16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

inline void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// The four neighbours of one sample, colour and alpha.
struct Sample {
    const uint8_t *p00, *p10, *p01, *p11;
    int a00, a10, a01, a11;
    int fx, fy;
};

// 888 and the DIB: each colour byte interpolated, then a table blend by the interpolated alpha.
// Skipped when the sample's own alpha is 0. (8888 has its own two passes below.)
struct Rule888 {
    static constexpr int kBytes = 3;
    static constexpr bool kFour = false;
    static int Pixel(uint8_t* d, const Sample& s) {
        if (s.a00 == 0) return -1;
        const int a = Bilinear(s.fx, s.fy, s.a00, s.a10, s.a01, s.a11);
        for (int k = 0; k < 3; ++k) {
            const int c = Bilinear(s.fx, s.fy, s.p00[k], s.p10[k], s.p01[k], s.p11[k]);
            d[k] = static_cast<uint8_t>(d[k] - Mul255(d[k], a) + Mul255(c, a));
        }
        return a;
    }
};

// 555: each field interpolated in place with >> 8 weights and blended by the alpha; bit 15 is
// not a field and keeps its value.
struct Rule555 {
    static constexpr int kBytes = 2;
    static constexpr bool kFour = false;
    static int Pixel(uint8_t* d, const Sample& s) {
        if (s.a00 == 0) return -1;
        const int a = Bilinear(s.fx, s.fy, s.a00, s.a10, s.a01, s.a11);
        const int fx = s.fx, fy = s.fy;
        const int s00 = Load16(s.p00), s10 = Load16(s.p10), s01 = Load16(s.p01), s11 = Load16(s.p11);
        const int dv = Load16(d);
        int out = dv & 0x8000;
        for (int m : {0x7C00, 0x03E0, 0x001F}) {
            const int top = ((s00 & m) * (255 - fx) + (s10 & m) * fx) >> 8;
            const int bottom = ((s01 & m) * (255 - fx) + (s11 & m) * fx) >> 8;
            const int c = (top * (255 - fy) + bottom * fy) >> 8;
            out |= ((c * a + (dv & m) * (255 - a)) >> 8) & m;
        }
        Store16(d, static_cast<uint16_t>(out));
        return a;
    }
};

// 565: a linear step with its own rounding, ((b - a) * w + (a + 1) * 255) >> 8, for the alpha
// and for each field in place. Skipped only when all four alphas are 0.
struct Rule565 {
    static constexpr int kBytes = 2;
    static constexpr bool kFour = true;
#if defined(__SSE2__)
    static void Four(uint8_t* d, uint8_t* da, const zoom::Four& f) { zoom::Zoom565(d, da, f); }
#endif
    static int L(int a, int b, int w) { return ((b - a) * w + (a + 1) * 255) >> 8; }
    static int Pixel(uint8_t* d, const Sample& s) {
        if (s.a00 + s.a10 + s.a01 + s.a11 == 0) return -1;
        const int fx = s.fx, fy = s.fy;
        const int a = L(L(s.a00, s.a10, fx) & 255, L(s.a01, s.a11, fx) & 255, fy) & 255;
        const int s00 = Load16(s.p00), s10 = Load16(s.p10), s01 = Load16(s.p01), s11 = Load16(s.p11);
        const int dv = Load16(d);
        auto field = [&](int m) {
            const int c = L(L(s00 & m, s10 & m, fx), L(s01 & m, s11 & m, fx), fy);
            return L(dv & m, c, a) & m;
        };
        Store16(d, static_cast<uint16_t>(field(0xF800) | field(0x07E0) | field(0x001F)));
        return a;
    }
};

// Each destination column's two source columns (the second held at the last column) and its
// weight, the weight also four times over for the groups of four.
struct ZoomColumns {
    ZoomColumns(const SmoothZoomPlan& p, int srcWidth)
        : col0(p.width), col1(p.width), fx(p.width), fx4(static_cast<size_t>(p.width) * 4) {
        for (int i = 0; i < p.width; ++i) {
            const uint64_t u = static_cast<uint64_t>(p.skipX + i) * p.stepX;
            const int sx = static_cast<int>(u >> 16);
            col0[i] = sx;
            col1[i] = std::min(sx + 1, srcWidth - 1);
            fx[i] = static_cast<int>((u >> 8) & 255);
            for (int k = 0; k < 4; ++k) fx4[4 * i + k] = static_cast<uint16_t>(fx[i]);
        }
    }
    std::vector<int> col0, col1, fx;
    std::vector<uint16_t> fx4;
};

// Right of the last column and below the last row the edge pixel is repeated, so nothing past
// the picture is read. Rules with `kFour` draw four pixels a step (SmoothZoomGroups.h), the rest
// of each row one by one.
template <class Rule>
void ZoomRows(const SmoothZoomPlan& p, const PixelView& dst, CAlphaPlane& dstAlpha, const PixelView& src,
              const CAlphaPlane& srcAlpha) {
    constexpr int B = Rule::kBytes;
    const ZoomColumns columns(p, src.width);
    const int* col0 = columns.col0.data();
    const int* col1 = columns.col1.data();
    const int* colFx = columns.fx.data();
    const uint16_t* colFx4 = columns.fx4.data();
    for (int j = 0; j < p.height; ++j) {
        const uint64_t v = static_cast<uint64_t>(p.skipY + j) * p.stepY;
        const int sy = static_cast<int>(v >> 16), sy1 = std::min(sy + 1, src.height - 1);
        Sample s;
        s.fy = static_cast<int>((v >> 8) & 255);
        const uint8_t* s0 = src.Row(sy);
        const uint8_t* s1 = src.Row(sy1);
        const uint8_t* a0 = srcAlpha.GetRow(sy);
        const uint8_t* a1 = srcAlpha.GetRow(sy1);
        uint8_t* d = dst.Row(p.dstY + j) + static_cast<intptr_t>(p.dstX) * B;
        uint8_t* da = dstAlpha.GetRow(p.dstY + j) + p.dstX;
        int i = 0;
#if defined(__SSE2__)
        if constexpr (Rule::kFour) {
            zoom::Four f{col0, col1, colFx, colFx4, s0, s1, a0, a1, s.fy};
            for (; i + 4 <= p.width; i += 4, f.col0 += 4, f.col1 += 4, f.fx += 4, f.fx4 += 16)
                Rule::Four(d + i * B, da + i, f);
        }
#endif
        for (; i < p.width; ++i) {
            const int x0 = col0[i], x1 = col1[i];
            s.a00 = a0[x0];
            s.a10 = a0[x1];
            s.a01 = a1[x0];
            s.a11 = a1[x1];
            s.fx = colFx[i];
            s.p00 = s0 + x0 * B;
            s.p10 = s0 + x1 * B;
            s.p01 = s1 + x0 * B;
            s.p11 = s1 + x1 * B;
            const int a = Rule::Pixel(d + i * B, s);
            if (a >= 0) da[i] = static_cast<uint8_t>(std::min(255, da[i] + a));
        }
    }
}

// 8888 in two passes (Horizontal8888 and Vertical8888): each source row's first step once, then
// every destination row from two stepped rows; each pixel as Rule888 gives it, its fourth byte kept
// (the source alpha rides there through the interpolation). The pixels after the
// last step of four go one by one through the same two passes.
void ZoomRows8888(const SmoothZoomPlan& p, const PixelView& dst, CAlphaPlane& dstAlpha, const PixelView& src,
                  const CAlphaPlane& srcAlpha) {
    const ZoomColumns columns(p, src.width);
    const int* col0 = columns.col0.data();
    const int* col1 = columns.col1.data();
    const int* colFx = columns.fx.data();
    const uint16_t* colFx4 = columns.fx4.data();
    // Two stepped source rows, each with the source row it holds (-1: none yet).
    std::vector<uint8_t> tops[2] = {std::vector<uint8_t>(static_cast<size_t>(p.width) * 4),
                                    std::vector<uint8_t>(static_cast<size_t>(p.width) * 4)};
    std::vector<uint8_t> firsts[2] = {std::vector<uint8_t>(p.width), std::vector<uint8_t>(p.width)};
    int held[2] = {-1, -1};
    auto step = [&](int sy, int k) {
        const uint8_t* row = src.Row(sy);
        const uint8_t* alpha = srcAlpha.GetRow(sy);
        uint8_t* top = tops[k].data();
        uint8_t* a00 = firsts[k].data();
        int i = 0;
#if defined(__SSE2__)
        zoom::Four f{col0, col1, colFx, colFx4, row, row, alpha, alpha, 0};
        for (; i + 4 <= p.width; i += 4, f.col0 += 4, f.col1 += 4, f.fx += 4, f.fx4 += 16)
            zoom::Horizontal8888(top + 4 * i, a00 + i, f);
#endif
        for (; i < p.width; ++i) {
            const uint8_t* l = row + col0[i] * 4;
            const uint8_t* r = row + col1[i] * 4;
            const int fx = colFx[i];
            for (int c = 0; c < 3; ++c) top[4 * i + c] = static_cast<uint8_t>(Mul255(l[c], 255 - fx) + Mul255(r[c], fx));
            top[4 * i + 3] = static_cast<uint8_t>(Mul255(alpha[col0[i]], 255 - fx) + Mul255(alpha[col1[i]], fx));
            a00[i] = alpha[col0[i]];
        }
        held[k] = sy;
    };
    // The buffer holding source row sy, stepping it into the one that does not hold `keep`.
    auto rowFor = [&](int sy, int keep) {
        for (int k = 0; k < 2; ++k)
            if (held[k] == sy) return k;
        const int k = held[0] == keep ? 1 : 0;
        step(sy, k);
        return k;
    };
    for (int j = 0; j < p.height; ++j) {
        const uint64_t v = static_cast<uint64_t>(p.skipY + j) * p.stepY;
        const int sy = static_cast<int>(v >> 16), sy1 = std::min(sy + 1, src.height - 1);
        const int fy = static_cast<int>((v >> 8) & 255);
        const int t = rowFor(sy, fy ? sy1 : -1);
        const int b = fy ? rowFor(sy1, sy) : t;
        const uint8_t* top = tops[t].data();
        const uint8_t* bottom = tops[b].data();
        const uint8_t* a00 = firsts[t].data();
        uint8_t* d = dst.Row(p.dstY + j) + static_cast<intptr_t>(p.dstX) * 4;
        uint8_t* da = dstAlpha.GetRow(p.dstY + j) + p.dstX;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= p.width; i += 4) zoom::Vertical8888(d + 4 * i, da + i, top + 4 * i, bottom + 4 * i, a00 + i, fy);
#endif
        for (; i < p.width; ++i) {
            if (a00[i] == 0) continue;
            int c[4];
            for (int k = 0; k < 4; ++k) {
                const int up = top[4 * i + k];
                c[k] = fy == 0 ? up : Mul255(up, 255 - fy) + Mul255(bottom[4 * i + k], fy);
            }
            const int a = c[3];
            uint8_t* px = d + 4 * i;
            for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(px[k] - Mul255(px[k], a) + Mul255(c[k], a));
            da[i] = static_cast<uint8_t>(std::min(255, da[i] + a));
        }
    }
}

}  // namespace

void BilinearPixel(uint8_t* out, int fx, int fy, uint8_t s00, uint8_t s10, uint8_t s01, uint8_t s11,
                   const uint8_t* weightTable) {
    auto m = [weightTable](int c, int w) { return weightTable[(w << 8) | c]; };
    const int top = m(s00, 255 - fx) + m(s10, fx);
    const int bottom = m(s01, 255 - fx) + m(s11, fx);
    *out = static_cast<uint8_t>(m(top, 255 - fy) + m(bottom, fy));
}

int PlanSmoothZoom(int dstWidth, int dstHeight, int srcWidth, int srcHeight, int x, int y, int scale,
                   SmoothZoomPlan* plan) {
    *plan = SmoothZoomPlan{};
    const int64_t dw = static_cast<int64_t>(srcWidth) * scale / 1024;
    const int64_t dh = static_cast<int64_t>(srcHeight) * scale / 1024;
    if (dw == 0) return 1;
    if (dh == 0) return 2;
    if (dw > INT32_MAX || dh > INT32_MAX) return 3;  // no destination is that large
    ClipBltRecord r;
    r.dstX = r.rectX = x;
    r.dstY = r.rectY = y;
    r.dstImageWidth = dstWidth;
    r.dstImageHeight = dstHeight;
    r.srcImageWidth = r.rectWidth = r.srcWidth = static_cast<int>(dw);
    r.srcImageHeight = r.rectHeight = r.srcHeight = static_cast<int>(dh);
    if (!ClipBlt(&r)) return 3;
    plan->dstX = r.outDstX;
    plan->dstY = r.outDstY;
    plan->skipX = r.outSrcX;
    plan->skipY = r.outSrcY;
    plan->width = r.outWidth;
    plan->height = r.outHeight;
    plan->stepX = static_cast<uint32_t>(static_cast<uint64_t>(srcWidth) * 65536 / static_cast<uint64_t>(dw));
    plan->stepY = static_cast<uint32_t>(static_cast<uint64_t>(srcHeight) * 65536 / static_cast<uint64_t>(dh));
    return 0;
}

void RunSmoothZoom(const SmoothZoomPlan& plan, const PixelView& dst, CAlphaPlane& dstAlpha,
                   const PixelView& src, const CAlphaPlane& srcAlpha) {
    switch (dst.format) {
    case 888: ZoomRows<Rule888>(plan, dst, dstAlpha, src, srcAlpha); break;
    case 8888: ZoomRows8888(plan, dst, dstAlpha, src, srcAlpha); break;
    case 555: ZoomRows<Rule555>(plan, dst, dstAlpha, src, srcAlpha); break;
    case 565: ZoomRows<Rule565>(plan, dst, dstAlpha, src, srcAlpha); break;
    default: break;
    }
}
