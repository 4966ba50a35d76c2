#include "game/text/GlyphLooks.h"

#include <algorithm>

namespace {

// The block of a cell that lies on the target and inside the canvas; every edge is clipped.
struct Block {
    int j0, j1, r0, r1;
};

Block Clip(const GlyphTarget& t, const GlyphJob& job, bool doubled) {
    const int maxJ = doubled ? (GlyphJob::kCanvasWidth - 10) / 2 : GlyphJob::kCanvasWidth - 6;
    const int maxR = doubled ? (GlyphJob::kCanvasHeight - 10) / 2 : GlyphJob::kCanvasHeight - 6;
    Block b;
    b.j0 = std::max(0, -job.x);
    b.j1 = std::min({2 * job.cw, t.width - job.x, maxJ});
    b.r0 = std::max(0, -job.y);
    b.r1 = std::min({job.ch, t.height - job.y, maxR});
    return b;
}

inline int Ink(const GlyphJob& job, int x, int y) { return job.canvas[y * GlyphJob::kCanvasStride + x * 3] != 0; }

// c = C + N + S + W + E + NE + SW + (C and (NW and SE or N and S or W and E or NE and SW)).
template <class Map>
int Coverage(Map m, int x, int y) {
    const int c = m(x, y), n = m(x, y - 1), s = m(x, y + 1), w = m(x - 1, y), e = m(x + 1, y);
    const int ne = m(x + 1, y - 1), nw = m(x - 1, y - 1), se = m(x + 1, y + 1), sw = m(x - 1, y + 1);
    return c + n + s + w + e + ne + sw + (c && ((nw && se) || (n && s) || (w && e) || (ne && sw)));
}

template <class P>
void Blend(uint8_t* pixel, uint8_t* alpha, Rgb8 s, int a) {
    const int e = (255 - a) * *alpha / 255;
    const int n = e + a;
    const Rgb8 d = P::Decode(P::Load(pixel));
    P::Store(pixel, P::Encode({(d.r * e + s.r * a) / n, (d.g * e + s.g * a) / n, (d.b * e + s.b * a) / n}));
    *alpha = static_cast<uint8_t>(n);
}

// Work pixels and marks of the doubled cell: text colour, a grey ring at distance 1 and a black
// ring (marked) at distance 2. Returns the width of the area set, in doubled pixels.
template <class P>
int RingStep(const GlyphJob& job, int rows) {
    const int width = std::min(4 * job.cw, GlyphJob::kCanvasWidth - 10);
    const uint32_t text = P::WorkText(job.colour);
    for (int t = 0; t < 2 * rows; ++t) {
        uint8_t* work = job.work + job.workPitch * t;
        uint8_t* mark = job.marks + (8 + t) * GlyphJob::kCanvasStride + 8 * 3;
        const int cy = 8 + t;
        for (int s = 0; s < width; ++s, work += P::kBytes, mark += 3) {
            const int cx = 8 + s;
            uint32_t v = 0;
            int m = 1;
            if (Ink(job, cx, cy))
                v = text;
            else if (Ink(job, cx, cy - 1) || Ink(job, cx, cy + 1) || Ink(job, cx - 1, cy) || Ink(job, cx + 1, cy))
                v = P::kRingGrey;
            else
                m = Ink(job, cx, cy - 2) || Ink(job, cx, cy + 2) || Ink(job, cx - 2, cy) || Ink(job, cx + 2, cy);
            P::Store(work, v);
            *mark = static_cast<uint8_t>(m);
        }
    }
    return width;
}

template <class P>
uint32_t WorkAverage(const GlyphJob& job, int j, int r) {
    const uint8_t* a = job.work + job.workPitch * (2 * r) + 2 * j * P::kBytes;
    const uint8_t* b = a + job.workPitch;
    return P::Average(P::Load(a), P::Load(a + P::kBytes), P::Load(b), P::Load(b + P::kBytes));
}

}  // namespace

template <class P>
void DrawPlainLook(const GlyphTarget& t, const GlyphJob& job) {
    const Block b = Clip(t, job, false);
    const uint32_t colour = P::Encode(job.colour);
    for (int r = b.r0; r < b.r1; ++r) {
        const int py = job.y + r;
        for (int j = b.j0; j < b.j1; ++j) {
            if (!Ink(job, 4 + j, 4 + r)) continue;
            const int px = job.x + j;
            P::Store(t.pixels + t.pitch * py + px * P::kBytes, colour);
            t.alpha[py * t.width + px] = 255;
        }
    }
}

template <class P, bool kDibCurve>
void DrawAaLook(const GlyphTarget& t, const GlyphJob& job) {
    const Block b = Clip(t, job, true);
    auto ink = [&](int x, int y) { return Ink(job, x, y); };
    for (int r = b.r0; r < b.r1; ++r) {
        const int py = job.y + r;
        for (int j = b.j0; j < b.j1; ++j) {
            const int c = Coverage(ink, 8 + 2 * j, 8 + 2 * r);
            if (!c) continue;
            const int a = kDibCurve ? (c * 255) >> 3 : ((c + 8) * 255) >> 4;
            const int px = job.x + j;
            Blend<P>(t.pixels + t.pitch * py + px * P::kBytes, &t.alpha[py * t.width + px], job.colour, a);
        }
    }
}

template <class P>
void DrawEdgeLook(const GlyphTarget& t, const GlyphJob& job) {
    const Block b = Clip(t, job, true);
    if (b.r1 <= 0) return;
    RingStep<P>(job, b.r1);
    for (int r = b.r0; r < b.r1; ++r) {
        const int py = job.y + r;
        for (int j = b.j0; j < b.j1; ++j) {
            if (!job.marks[(8 + 2 * r) * GlyphJob::kCanvasStride + (8 + 2 * j) * 3]) continue;
            const int px = job.x + j;
            P::Store(t.pixels + t.pitch * py + px * P::kBytes, WorkAverage<P>(job, j, r));
            t.alpha[py * t.width + px] = 255;
        }
    }
}

template <class P>
void DrawAaEdgeLook(const GlyphTarget& t, const GlyphJob& job) {
    const Block b = Clip(t, job, true);
    if (b.r1 <= 0) return;
    const int width = RingStep<P>(job, b.r1);
    const int height = 2 * b.r1;
    // Marks outside what the ring step set for this character count as 0.
    auto mark = [&](int x, int y) {
        const int s = x - 8, u = y - 8;
        if (s < 0 || s >= width || u < 0 || u >= height) return 0;
        return static_cast<int>(job.marks[y * GlyphJob::kCanvasStride + x * 3]);
    };
    for (int r = b.r0; r < b.r1; ++r) {
        const int py = job.y + r;
        for (int j = b.j0; j < b.j1; ++j) {
            const int c = Coverage(mark, 8 + 2 * j, 8 + 2 * r);
            if (!c) continue;
            const int px = job.x + j;
            Blend<P>(t.pixels + t.pitch * py + px * P::kBytes, &t.alpha[py * t.width + px],
                     P::Decode(WorkAverage<P>(job, j, r)), (c * 255) >> 3);
        }
    }
}

#define NUV_GLYPH_LOOKS(P)                                                 \
    template void DrawPlainLook<P>(const GlyphTarget&, const GlyphJob&);  \
    template void DrawAaLook<P, false>(const GlyphTarget&, const GlyphJob&); \
    template void DrawAaLook<P, true>(const GlyphTarget&, const GlyphJob&);  \
    template void DrawEdgeLook<P>(const GlyphTarget&, const GlyphJob&);   \
    template void DrawAaEdgeLook<P>(const GlyphTarget&, const GlyphJob&);
NUV_GLYPH_LOOKS(Pixel555)
NUV_GLYPH_LOOKS(Pixel565)
NUV_GLYPH_LOOKS(Pixel888)
NUV_GLYPH_LOOKS(Pixel8888)
