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

// 888, 8888 and the DIB: each colour byte interpolated, then a table blend by the interpolated
// alpha; an 8888 pixel's fourth byte stays as it is. Skipped when the sample's own alpha is 0.
template <int Bytes>
struct ByteRule {
    static constexpr int kBytes = Bytes;
    static constexpr bool kFour = Bytes == 4;
#if defined(__SSE2__)
    static void Four(uint8_t* d, uint8_t* da, const zoom::Four& f) { zoom::Zoom8888(d, da, f); }
#endif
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

// Right of the last column and below the last row the edge pixel is repeated, so nothing past
// the picture is read. Rules with `kFour` draw four pixels a step (SmoothZoomGroups.h), the rest
// of each row one by one.
template <class Rule>
void ZoomRows(const SmoothZoomPlan& p, const PixelView& dst, CAlphaPlane& dstAlpha, const PixelView& src,
              const CAlphaPlane& srcAlpha) {
    constexpr int B = Rule::kBytes;
    std::vector<int> col0(p.width), col1(p.width), colFx(p.width);
    std::vector<uint16_t> colFx4(static_cast<size_t>(p.width) * 4);
    for (int i = 0; i < p.width; ++i) {
        const uint64_t u = static_cast<uint64_t>(p.skipX + i) * p.stepX;
        const int sx = static_cast<int>(u >> 16);
        col0[i] = sx;
        col1[i] = std::min(sx + 1, src.width - 1);
        colFx[i] = static_cast<int>((u >> 8) & 255);
        for (int k = 0; k < 4; ++k) colFx4[4 * i + k] = static_cast<uint16_t>(colFx[i]);
    }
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
            zoom::Four f{col0.data(), col1.data(), colFx.data(), colFx4.data(), s0, s1, a0, a1, s.fy};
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
    case 888: ZoomRows<ByteRule<3>>(plan, dst, dstAlpha, src, srcAlpha); break;
    case 8888: ZoomRows<ByteRule<4>>(plan, dst, dstAlpha, src, srcAlpha); break;
    case 555: ZoomRows<Rule555>(plan, dst, dstAlpha, src, srcAlpha); break;
    case 565: ZoomRows<Rule565>(plan, dst, dstAlpha, src, srcAlpha); break;
    default: break;
    }
}
