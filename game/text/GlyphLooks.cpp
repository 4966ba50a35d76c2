#include "game/text/GlyphLooks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tmmintrin.h>
#include <vector>

namespace {

// The block of a cell that lies on the target and inside the canvas; every edge is clipped.
struct Block {
    int j0, j1, r0, r1;
};

Block Clip(const GlyphTarget& t, const GlyphJob& job, bool doubled) {
    const int maxJ = doubled ? (GlyphJob::kCanvasWidth - 10) / 2 : GlyphJob::kCanvasWidth - 6;
    const int maxR = doubled ? (GlyphJob::kCanvasHeight - 10) / 2 : GlyphJob::kCanvasHeight - 6;
    // In 64 bits, for a cell placed anywhere in the 32-bit range; a start past the canvas leaves
    // the block empty.
    const int64_t x = job.x, y = job.y;
    Block b;
    b.j0 = static_cast<int>(std::clamp<int64_t>(-x, 0, maxJ));
    b.j1 = static_cast<int>(std::min<int64_t>({2 * int64_t{job.cw}, t.width - x, maxJ}));
    b.r0 = static_cast<int>(std::clamp<int64_t>(-y, 0, maxR));
    b.r1 = static_cast<int>(std::min<int64_t>({job.ch, t.height - y, maxR}));
    return b;
}

inline int Ink(const GlyphJob& job, int x, int y) { return job.canvas[y * GlyphJob::kCanvasStride + x * 3] != 0; }

// A 0/1 map one byte a pixel with a border around it, so that neighbours are plain offsets, and
// the box (right and bottom exclusive, border included) outside which it holds only zeros.
struct ByteMap {
    const uint8_t* origin;  // the map's (0, 0)
    ptrdiff_t stride;
    int x0, x1, y0, y1;
    int At(int x, int y) const { return origin[y * stride + x]; }
};

// Scratch maps of the looks, grown once; the looks run on the user-interface thread only.
std::vector<uint8_t>& Scratch(int which, size_t size) {
    thread_local std::vector<uint8_t> maps[2];
    if (maps[which].size() < size) maps[which].resize(size);
    return maps[which];
}

uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }

// 1 in every byte of v that is not 0, else 0.
uint64_t NonZeroBytes(uint64_t v) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    return ((((v & kLow7) + kLow7) | v) >> 7) & 0x0101010101010101u;
}

// Sixteen pixels (48 bytes) at a time from column u on while they fit in mw: the blue bytes
// gathered by shuffles and made 0/1. Returns the first column not done.
__attribute__((target("ssse3"))) int InkRowSsse3(const uint8_t* from, uint8_t* to, int u, int mw, int* first,
                                                   int* last) {
    const __m128i fromA = _mm_setr_epi8(0, 3, 6, 9, 12, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i fromB = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, 2, 5, 8, 11, 14, -1, -1, -1, -1, -1);
    const __m128i fromC = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 1, 4, 7, 10, 13);
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    for (; u + 16 <= mw; u += 16) {
        const uint8_t* p = from + u * 3;
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32));
        const __m128i blue =
            _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(a, fromA), _mm_shuffle_epi8(b, fromB)), _mm_shuffle_epi8(c, fromC));
        const __m128i empty = _mm_cmpeq_epi8(blue, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + u), _mm_andnot_si128(empty, one));
        const unsigned ink = ~static_cast<unsigned>(_mm_movemask_epi8(empty)) & 0xFFFFu;
        if (ink) {
            *first = std::min(*first, u + std::countr_zero(ink));
            *last = u + 31 - std::countl_zero(ink);
        }
    }
    return u;
}

bool HaveSsse3() {
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}

// The canvas ink of columns x0..x0+w-1 and rows y0..y0+h-1 as a byte map with two columns and
// rows around it, which read the canvas too (the caller keeps them inside it): enough for every
// look, so that the shadow and the character drawn over it from the same canvas drawing share one
// map. Rows have 8 bytes to spare on the right and the map 16 at its end, for reads eight bytes
// at a time.
ByteMap InkMap(const GlyphJob& job, int x0, int y0, int w, int h) {
    constexpr int border = 2;
    struct Kept {
        const uint8_t* canvas;
        uint64_t drawing;
        int x0, y0, w, h;
        ByteMap map;
    };
    thread_local Kept kept{nullptr, 0, 0, 0, 0, 0, {}};
    if (job.canvasDrawing != 0 && kept.canvas == job.canvas && kept.drawing == job.canvasDrawing && kept.x0 == x0 &&
        kept.y0 == y0 && kept.w == w && kept.h == h)
        return kept.map;
    kept.drawing = 0;  // the scratch map is about to change
    const int mw = w + 2 * border, mh = h + 2 * border;
    const ptrdiff_t stride = mw + 8;
    std::vector<uint8_t>& map = Scratch(0, static_cast<size_t>(stride) * mh + 16);
    int bx0 = mw, bx1 = 0, by0 = mh, by1 = 0;
    for (int v = 0; v < mh; ++v) {
        const uint8_t* from = job.canvas + (y0 - border + v) * GlyphJob::kCanvasStride + (x0 - border) * 3;
        uint8_t* to = map.data() + v * stride;
        int first = mw, last = -1;
        auto one = [&](int u) {
            to[u] = from[u * 3] != 0;
            if (to[u]) {
                first = std::min(first, u);
                last = u;
            }
        };
        int u = HaveSsse3() ? InkRowSsse3(from, to, 0, mw, &first, &last) : 0;
        // Eight pixels (24 bytes) at a time: the blue bytes 0, 3, ..., 21 become 0/1 bytes.
        for (; u + 8 <= mw; u += 8) {
            const uint8_t* p = from + u * 3;
            const uint64_t ra = Load8(p), rb = Load8(p + 8), rc = Load8(p + 16);
            if (!(ra | rb | rc)) {  // most of a cell is empty
                Store8(to + u, 0);
                continue;
            }
            const uint64_t a = NonZeroBytes(ra), b = NonZeroBytes(rb), c = NonZeroBytes(rc);
            const uint64_t bytes = (a & 0x1) | ((a >> 16) & 0x100) | ((a >> 32) & 0x10000) | ((b << 16) & 0x1000000) |
                                   (b & 0x100000000) | ((b >> 16) & 0x10000000000) | ((c << 32) & 0x1000000000000) |
                                   ((c << 16) & 0x100000000000000);
            Store8(to + u, bytes);
            if (bytes) {
                first = std::min(first, u + std::countr_zero(bytes) / 8);
                last = u + (63 - std::countl_zero(bytes)) / 8;
            }
        }
        for (; u < mw; ++u) one(u);
        if (last >= 0) {
            bx0 = std::min(bx0, first);
            bx1 = std::max(bx1, last + 1);
            by0 = std::min(by0, v);
            by1 = v + 1;
        }
    }
    const ByteMap made{map.data() + border * stride + border, stride, bx0 - border, bx1 - border, by0 - border,
                       by1 - border};
    kept = {job.canvas, job.canvasDrawing, x0, y0, w, h, made};
    return made;
}

// c = C + N + S + W + E + NE + SW + (C and (NW and SE or N and S or W and E or NE and SW)).
inline int Coverage(const uint8_t* p, ptrdiff_t stride) {
    const int c = p[0], n = p[-stride], s = p[stride], w = p[-1], e = p[1];
    const int ne = p[1 - stride], nw = p[-1 - stride], se = p[1 + stride], sw = p[stride - 1];
    return c + n + s + w + e + ne + sw + (c & ((nw & se) | (n & s) | (w & e) | (ne & sw)));
}

// The block pixels i0..i1-1 whose coverage sample 2i (with its neighbours 2i - 1 and 2i + 1) can
// see a map column or row in lo..hi-1, kept within the block's b0..b1-1.
inline void SamplesNear(int lo, int hi, int b0, int b1, int* i0, int* i1) {
    *i0 = std::max(b0, lo / 2);
    *i1 = std::min(b1, hi / 2 + 1);
}

// The source's channels come one by one: a colour struct passed by value went through memory.
template <class P>
void Blend(uint8_t* pixel, uint8_t* alpha, int sr, int sg, int sb, int a) {
    const int e = (255 - a) * *alpha / 255;
    *alpha = static_cast<uint8_t>(e + a);
    if (e == 0) {  // (d x 0 + s x a) / a is the source itself
        P::Store(pixel, P::Encode({sr, sg, sb}));
        return;
    }
    const int n = e + a;
    const Rgb8 d = P::Decode(P::Load(pixel));
    P::Store(pixel, P::Encode({DivideBy(d.r * e + sr * a, n), DivideBy(d.g * e + sg * a, n),
                               DivideBy(d.b * e + sb * a, n)}));
}

// Work pixels and marks of the doubled cell: text colour, a grey ring at distance 1 and a black
// ring (marked) at distance 2. Returns the marks of the area set (width x 2 rows doubled pixels)
// as a map whose border counts as unmarked.
template <class P>
ByteMap RingStep(const GlyphJob& job, int rows) {
    const int width = std::min(4 * job.cw, GlyphJob::kCanvasWidth - 10);
    const int height = 2 * rows;
    const ByteMap ink = InkMap(job, 8, 8, width, height);
    // Nothing is marked further than two pixels from the ink.
    const int s0 = std::max(0, ink.x0 - 2), s1 = std::min(width, ink.x1 + 2);
    const int t0 = std::max(0, ink.y0 - 2), t1 = std::min(height, ink.y1 + 2);
    // Marks: a border column each side and 8 bytes to spare for writes eight at a time.
    const ptrdiff_t mw = width + 10;
    std::vector<uint8_t>& marks = Scratch(1, static_cast<size_t>(mw) * (height + 2));
    std::fill(marks.begin(), marks.begin() + mw * (height + 2), 0);
    const ByteMap out{marks.data() + mw + 1, mw, s0, s1, t0, t1};
    const size_t rowBytes = static_cast<size_t>(width) * P::kBytes;
    auto clear = [&](int t, int from, int to) {
        if (from < to)
            std::memset(job.work + job.workPitch * t + from * P::kBytes, 0, static_cast<size_t>(to - from) * P::kBytes);
    };
    for (int t = 0; t < height; ++t)
        if (t < t0 || t >= t1 || s0 >= s1) std::memset(job.work + job.workPitch * t, 0, rowBytes);
    if (s0 >= s1 || t0 >= t1) return out;

    // 0 unmarked black, 1 marked black, 2 grey, 3 text colour.
    const uint32_t colours[4] = {0, 0, P::kRingGrey, P::WorkText(job.colour)};
    constexpr uint64_t kOnes = 0x0101010101010101u;
    uint8_t kinds[GlyphJob::kCanvasWidth + 8];
    const ptrdiff_t st = ink.stride;
    for (int t = t0; t < t1; ++t) {
        // Eight pixels at a time, one 0/1 byte each; past s1 they are 0 up to the area's edge.
        const uint8_t* c = ink.origin + t * st;
        uint8_t* mark = marks.data() + (t + 1) * mw + 1;
        for (int s = s0; s < s1; s += 8) {
            const uint8_t* p = c + s;
            const uint64_t here = Load8(p);
            const uint64_t near = Load8(p - st) | Load8(p + st) | Load8(p - 1) | Load8(p + 1);
            const uint64_t far = Load8(p - 2 * st) | Load8(p + 2 * st) | Load8(p - 2) | Load8(p + 2);
            const uint64_t grey = near & ~here & kOnes;
            const uint64_t black = far & ~(here | near) & kOnes;
            Store8(kinds + s, (here * 3) | (grey << 1) | black);
            Store8(mark + s, (here | near | far) & kOnes);
        }
        std::memset(mark + width, 0, 8);  // the border, whatever the last eight read beyond the area
        uint8_t* work = job.work + job.workPitch * t;
        for (int s = s0; s < s1; ++s) P::Store(work + s * P::kBytes, colours[kinds[s]]);
        clear(t, 0, s0);
        clear(t, s1, width);
    }
    return out;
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
    if (b.j0 >= b.j1 || b.r0 >= b.r1) return;
    // The samples (8 + 2j, 8 + 2r) and their neighbours, from the block's first sample on.
    const ByteMap ink = InkMap(job, 8 + 2 * b.j0, 8 + 2 * b.r0, 2 * (b.j1 - b.j0), 2 * (b.r1 - b.r0));
    int j0, j1, r0, r1;
    SamplesNear(ink.x0, ink.x1, 0, b.j1 - b.j0, &j0, &j1);
    SamplesNear(ink.y0, ink.y1, 0, b.r1 - b.r0, &r0, &r1);
    for (int r = r0; r < r1; ++r) {
        const int py = job.y + b.r0 + r;
        const uint8_t* sample = ink.origin + 2 * r * ink.stride;
        for (int j = j0; j < j1; ++j) {
            const int c = Coverage(sample + 2 * j, ink.stride);
            if (!c) continue;
            const int a = kDibCurve ? (c * 255) >> 3 : ((c + 8) * 255) >> 4;
            const int px = job.x + b.j0 + j;
            Blend<P>(t.pixels + t.pitch * py + px * P::kBytes, &t.alpha[py * t.width + px], job.colour.r,
                     job.colour.g, job.colour.b, a);
        }
    }
}

template <class P>
void DrawEdgeLook(const GlyphTarget& t, const GlyphJob& job) {
    const Block b = Clip(t, job, true);
    if (b.r1 <= 0) return;
    const ByteMap marks = RingStep<P>(job, b.r1);
    const int j0 = std::max(b.j0, (marks.x0 + 1) / 2), j1 = std::min(b.j1, (marks.x1 + 1) / 2);
    const int r0 = std::max(b.r0, (marks.y0 + 1) / 2), r1 = std::min(b.r1, (marks.y1 + 1) / 2);
    for (int r = r0; r < r1; ++r) {
        const int py = job.y + r;
        for (int j = j0; j < j1; ++j) {
            if (!marks.At(2 * j, 2 * r)) continue;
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
    // Marks outside what the ring step set for this character count as 0: the map's border.
    const ByteMap marks = RingStep<P>(job, b.r1);
    int j0, j1, r0, r1;
    SamplesNear(marks.x0, marks.x1, b.j0, b.j1, &j0, &j1);
    SamplesNear(marks.y0, marks.y1, b.r0, b.r1, &r0, &r1);
    for (int r = r0; r < r1; ++r) {
        const int py = job.y + r;
        const uint8_t* sample = marks.origin + 2 * r * marks.stride;
        for (int j = j0; j < j1; ++j) {
            const int c = Coverage(sample + 2 * j, marks.stride);
            if (!c) continue;
            const int px = job.x + j;
            const Rgb8 s = P::Decode(WorkAverage<P>(job, j, r));
            Blend<P>(t.pixels + t.pitch * py + px * P::kBytes, &t.alpha[py * t.width + px], s.r, s.g, s.b,
                     (c * 255) >> 3);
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
