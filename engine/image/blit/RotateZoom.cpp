/*
 * Draws turned and scaled pictures by walking the destination and looking up one source pixel per
 * position, so enlarging leaves no holes. ComputeRotateSteps turns angle and zoom into a 16.16
 * start and steps, and the row loops then only add, test and copy. The plain path hands those
 * steps straight to RunRotateZoom or RunRotateZoomPlane. The keyed path needs PlanRotateZoomKeyed
 * first, which clips a bounding square and moves the start to its corner, and then
 * RunRotateZoomKeyed with the same cell size.
 */
#include "engine/image/blit/RotateZoom.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/math/EffectTable.h"

namespace {

// The mask wraps the angle into one turn, negative angles too: -1 reads entry 1023. SineEntry
// supplies the value when the table pointer is null.
int Sine(int angle) {
    const int16_t* t = g_effectTable.GetSine();
    return t ? t[angle & 1023] : CEffectTable::SineEntry(angle & 1023);
}

int Cosine(int angle) {
    const int16_t* t = g_effectTable.GetCosine();
    return t ? t[angle & 1023] : CEffectTable::CosineEntry(angle & 1023);
}

// Copies one whole pixel of N bytes.
template <int N>
inline void CopyPixel(uint8_t* d, const uint8_t* s) {
    std::memcpy(d, s, N);
}

// Each row restarts from rowU and rowV, so column steps do not carry into the next row. Pixels
// that map outside the source keep their old value.
template <int N>
void RotateRows(const PixelView& dst, const PixelView& src, const RotateSteps& st) {
    const uint64_t limitU = static_cast<uint64_t>(src.width) << 16;
    const uint64_t limitV = static_cast<uint64_t>(src.height) << 16;
    int64_t rowU = st.u0, rowV = st.v0;
    for (int y = 0; y < dst.height; ++y, rowU += st.duY, rowV += st.dvY) {
        uint8_t* d = dst.Row(y);
        int64_t u = rowU, v = rowV;
        for (int x = 0; x < dst.width; ++x, u += st.duX, v += st.dvX) {
            // Negative positions become huge unsigned values, so one compare tests both ends.
            if (static_cast<uint64_t>(u) < limitU && static_cast<uint64_t>(v) < limitV)
                CopyPixel<N>(d + x * N, src.Row(static_cast<int>(v >> 16)) + (u >> 16) * N);
        }
    }
}

// Key tests on the source pixel, one per layout.
struct Key555 {
    static constexpr int kBytes = 2;
    // Low byte first, so this is 0x03E0. All 16 bits count: 0x83E0, the same green with bit 15
    // set, is copied.
    static bool IsKey(const uint8_t* p) { return p[0] == 0xE0 && p[1] == 0x03; }
};
struct Key565 {
    static constexpr int kBytes = 2;
    static bool IsKey(const uint8_t* p) { return p[0] == 0xE0 && p[1] == 0x07; }
};
struct Key888 {
    static constexpr int kBytes = 3;
    static bool IsKey(const uint8_t* p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; }
};
// The fourth byte plays no part in the test.
struct Key8888 {
    static constexpr int kBytes = 4;
    static bool IsKey(const uint8_t* p) { return p[0] == 0 && p[1] == 255 && p[2] == 0; }
};

template <class Key>
void KeyedRows(const KeyedPlan& p, const PixelView& dst, const PixelView& sheet, int sx, int sy, int sw, int sh,
               const CAlphaPlane* mask) {
    constexpr int N = Key::kBytes;
    // The cell, cut to the part of it that lies on the sheet, in 16.16.
    const int64_t uLo = static_cast<int64_t>(std::max(0, -sx)) << 16;
    const int64_t vLo = static_cast<int64_t>(std::max(0, -sy)) << 16;
    // With sx = 90, sw = 16 and a sheet 100 wide, the end is cell column 10; with sx = -3 the
    // start is column 3. A cell wholly off the sheet ends at or before its start, so no pixel
    // passes the range test.
    const int64_t uHi = static_cast<int64_t>(std::min<int64_t>(sw, static_cast<int64_t>(sheet.width) - sx)) << 16;
    const int64_t vHi = static_cast<int64_t>(std::min<int64_t>(sh, static_cast<int64_t>(sheet.height) - sy)) << 16;
    const bool masked = mask && mask->HasData();
    int64_t rowU = p.steps.u0, rowV = p.steps.v0;
    for (int y = p.top; y < p.bottom; ++y, rowU += p.steps.duY, rowV += p.steps.dvY) {
        uint8_t* d = dst.Row(y);
        // The mask is indexed by destination position, not by cell position. Rows below it get a
        // width of 0, which keeps m[x] from being read through null.
        const uint8_t* m = masked && y < mask->GetHeight() ? mask->GetRow(y) : nullptr;
        const int maskWidth = m ? mask->GetWidth() : 0;
        int64_t u = rowU, v = rowV;
        for (int x = p.left; x < p.right; ++x, u += p.steps.duX, v += p.steps.dvX) {
            // Must come before s is formed, since Key::IsKey reads through it at once.
            if (u < uLo || u >= uHi || v < vLo || v >= vHi) continue;
            const uint8_t* s =
                sheet.Row(sy + static_cast<int>(v >> 16)) + (static_cast<int64_t>(sx) + (u >> 16)) * N;
            if (Key::IsKey(s)) continue;
            if (x < maskWidth && m[x] == 255) continue;
            CopyPixel<N>(d + static_cast<intptr_t>(x) * N, s);
        }
    }
}

}  // namespace

bool ComputeRotateSteps(int cx, int cy, int64_t pivotX, int64_t pivotY, int angle, float zoom, int span, RotateSteps* out) {
    *out = RotateSteps{};
    const int64_t s = Sine(angle), c = Cosine(angle);
    const float kf = 1024.0f / zoom;
    if (!std::isfinite(kf) || zoom == 0.0f) return false;
    const double k = kf;
    // Positions past this bound could overflow when stepped across the destination.
    const double bound = 4.0e18 / (static_cast<double>(std::max(span, 0)) + 2.0);
    int64_t fixed[3][2];
    // The mapping is linear, so the origin and its right and lower neighbours give both steps.
    // With cosine 1024, sine 0 and zoom 2048, k is 0.5 and duX is 32768, half a source pixel.
    const int points[3][2] = {{0, 0}, {1, 0}, {0, 1}};
    for (int i = 0; i < 3; ++i) {
        const int64_t dx = points[i][0] - pivotX, dy = points[i][1] - pivotY;
        const double u = cx + static_cast<double>(c * dx + s * dy) * k / 1024.0;
        const double v = cy + static_cast<double>(c * dy - s * dx) * k / 1024.0;
        const double fu = 65536.0 * u, fv = 65536.0 * v;
        // A step is at most 2 * bound, so after `span` steps a position is within (2 * span + 1) *
        // bound, which stays below 8.0e18 and fits int64_t.
        if (!std::isfinite(fu) || !std::isfinite(fv) || std::fabs(fu) > bound || std::fabs(fv) > bound) return false;
        fixed[i][0] = static_cast<int64_t>(fu);
        fixed[i][1] = static_cast<int64_t>(fv);
    }
    out->u0 = fixed[0][0];
    out->v0 = fixed[0][1];
    out->duX = fixed[1][0] - fixed[0][0];
    out->dvX = fixed[1][1] - fixed[0][1];
    out->duY = fixed[2][0] - fixed[0][0];
    out->dvY = fixed[2][1] - fixed[0][1];
    return true;
}

void RunRotateZoom(const PixelView& dst, const PixelView& src, const RotateSteps& steps) {
    if (!dst.bits || !src.bits) return;
    switch (dst.format) {
    case 555:
    case 565: RotateRows<2>(dst, src, steps); break;
    case 888: RotateRows<3>(dst, src, steps); break;
    case 8888: RotateRows<4>(dst, src, steps); break;
    default: break;
    }
}

// Rows are taken as packed, with the width as pitch. The format of 0 is harmless because
// RotateRows<1> does not look at it.
void RunRotateZoomPlane(CAlphaPlane& dst, const CAlphaPlane& src, const RotateSteps& steps) {
    if (!dst.HasData() || !src.HasData()) return;
    PixelView d{dst.GetData(), dst.GetWidth(), dst.GetWidth(), dst.GetHeight(), 0};
    PixelView s{src.GetData(), src.GetWidth(), src.GetWidth(), src.GetHeight(), 0};
    RotateRows<1>(d, s, steps);
}

int PlanRotateZoomKeyed(int dstWidth, int dstHeight, int x, int y, int sw, int sh, int angle, float zoom,
                        KeyedPlan* plan) {
    *plan = KeyedPlan{};
    // Written as a negation so that NaN also returns 1. The plan is already cleared, so running it
    // after a 1 or 2 draws nothing.
    if (!(zoom >= 4.0f) || !std::isfinite(zoom)) return 1;
    const int cx = sw / 2, cy = sh / 2;
    const int64_t pivotX = static_cast<int64_t>(x) + cx, pivotY = static_cast<int64_t>(y) + cy;
    // Half the zoomed size, written as the original computes it; the square is truncated.
    const double z = zoom;
    const double halfW = (sw * z - 0.5 * sw * z) / 1024.0, halfH = (sh * z - 0.5 * sh * z) / 1024.0;
    // The square must hold the cell at any angle, so its half side is the larger half size times
    // the root of 2. A 64 x 32 cell at zoom 2048 has halves 64 and 32, giving r = 90; with the
    // pivot at 100 it spans 10 to 190 before clipping.
    const double r0 = std::max(std::trunc(halfW), std::trunc(halfH));
    const double rd = std::trunc(std::sqrt(2.0 * r0 * r0));
    if (!(rd < 4.0e9)) return 2;  // far larger than any destination: treated as off it
    const int64_t r = static_cast<int64_t>(rd);
    if (pivotX - r > dstWidth || pivotY - r > dstHeight || pivotX + r < 0 || pivotY + r < 0) return 2;
    plan->left = static_cast<int>(std::max<int64_t>(pivotX - r, 0));
    plan->top = static_cast<int>(std::max<int64_t>(pivotY - r, 0));
    plan->right = static_cast<int>(std::min<int64_t>(pivotX + r, dstWidth));
    plan->bottom = static_cast<int>(std::min<int64_t>(pivotY + r, dstHeight));
    RotateSteps st;
    // The span is width plus height because a position moves across both columns and rows. On
    // failure the result is still 0, with `draws` left false.
    if (!ComputeRotateSteps(cx, cy, pivotX, pivotY, angle, zoom, dstWidth + dstHeight, &st))
        return 0;
    // The steps start at destination (0, 0), while KeyedRows starts at (left, top).
    st.u0 += plan->left * st.duX + plan->top * st.duY;
    st.v0 += plan->left * st.dvX + plan->top * st.dvY;
    plan->steps = st;
    plan->draws = true;
    return 0;
}

void RunRotateZoomKeyed(const KeyedPlan& plan, const PixelView& dst, const PixelView& sheet, int sx, int sy,
                        int sw, int sh, const CAlphaPlane* mask) {
    if (!plan.draws || !dst.bits || !sheet.bits) return;
    switch (dst.format) {
    case 555: KeyedRows<Key555>(plan, dst, sheet, sx, sy, sw, sh, mask); break;
    case 565: KeyedRows<Key565>(plan, dst, sheet, sx, sy, sw, sh, mask); break;
    case 888: KeyedRows<Key888>(plan, dst, sheet, sx, sy, sw, sh, mask); break;
    case 8888: KeyedRows<Key8888>(plan, dst, sheet, sx, sy, sw, sh, mask); break;
    default: break;
    }
}
