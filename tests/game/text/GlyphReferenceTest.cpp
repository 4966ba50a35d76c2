// The glyph looks against a plain per-pixel model of their rules, on random ink, random cells and
// positions (every edge clipped) and random targets, in every pixel format.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "game/text/GlyphLooks.h"

namespace {

// The target is small beside cells of up to 28 x 14 pixels, so random positions often cut them at
// an edge.
constexpr int kW = 48, kH = 30;
constexpr ptrdiff_t kStride = GlyphJob::kCanvasStride;

// The model: every rule read literally, one pixel at a time.
template <class P>
struct Model {
    // The job and target are held by reference and must outlive the model; drawing changes the
    // target's pixels and alpha in place.
    const GlyphJob& job;
    const GlyphTarget& t;
    std::vector<uint8_t>& work;   // 640 x 480 x 4
    std::vector<uint8_t>& marks;  // 640 x 480
    // Ring() must run before these are used: AaEdge() treats marks outside this area as unset.
    int width = 0, height = 0;  // the area the ring step set

    int Ink(int x, int y) const { return job.canvas[y * kStride + x * 3] != 0; }
    template <class Map>
    static int Coverage(Map m, int x, int y) {
        // Seven samples count one each, and a centre with at least one complete opposite pair adds
        // one more, for a maximum of 8. North-west and south-east matter only as such a pair.
        const int c = m(x, y), n = m(x, y - 1), s = m(x, y + 1), w = m(x - 1, y), e = m(x + 1, y);
        const int ne = m(x + 1, y - 1), nw = m(x - 1, y - 1), se = m(x + 1, y + 1), sw = m(x - 1, y + 1);
        return c + n + s + w + e + ne + sw + (c && ((nw && se) || (n && s) || (w && e) || (ne && sw)));
    }
    // Mixes colour s at alpha a over the target pixel. What remains of the old alpha is e, and the
    // new alpha n = e + a is also the divisor, so a must not be 0; callers skip coverage 0. Over
    // alpha 128 with a = 143, e = 112 * 128 / 255 = 56 and n = 199, so red 200 over 40 becomes (40
    // * 56 + 200 * 143) / 199 = 154.
    void Blend(int px, int py, Rgb8 s, int a) {
        uint8_t* pixel = t.pixels + t.pitch * py + px * P::kBytes;
        uint8_t& o = t.alpha[py * t.width + px];
        const int e = ((255 - a) * o) / 255, n = e + a;
        const Rgb8 d = P::Decode(P::Load(pixel));
        P::Store(pixel, P::Encode({(d.r * e + s.r * a) / n, (d.g * e + s.g * a) / n, (d.b * e + s.b * a) / n}));
        o = static_cast<uint8_t>(n);
    }
    // Columns j0..j1-1, rows r0..r1-1 of the block that lie on the target and in the canvas.
    void Clip(bool doubled, int* j0, int* j1, int* r0, int* r1) const {
        *j0 = std::max(0, -job.x);
        *j1 = std::min({2 * job.cw, t.width - job.x, doubled ? 315 : 634});
        *r0 = std::max(0, -job.y);
        *r1 = std::min({job.ch, t.height - job.y, doubled ? 235 : 474});
    }
    // The plain look maps canvas to target one to one, with the cell's origin at canvas (4, 4).
    void Plain() {
        int j0, j1, r0, r1;
        Clip(false, &j0, &j1, &r0, &r1);
        for (int r = r0; r < r1; ++r)
            for (int j = j0; j < j1; ++j)
                if (Ink(4 + j, 4 + r)) {
                    P::Store(t.pixels + t.pitch * (job.y + r) + (job.x + j) * P::kBytes, P::Encode(job.colour));
                    t.alpha[(job.y + r) * t.width + job.x + j] = 255;
                }
    }
    // Here the canvas is drawn at double size with its origin at (8, 8), so block pixel (j, r)
    // samples (8 + 2j, 8 + 2r) and the neighbours around it.
    void Aa(bool dib) {
        int j0, j1, r0, r1;
        Clip(true, &j0, &j1, &r0, &r1);
        for (int r = r0; r < r1; ++r)
            for (int j = j0; j < j1; ++j) {
                const int c = Coverage([&](int x, int y) { return Ink(x, y); }, 8 + 2 * j, 8 + 2 * r);
                // The two alpha curves meet at full coverage, 255, but differ below it: coverage 1
                // gives 31 in the DIB form and (9 * 255) >> 4 = 143 otherwise.
                if (c) Blend(job.x + j, job.y + r, job.colour, dib ? (c * 255) >> 3 : ((c + 8) * 255) >> 4);
            }
    }
    uint32_t& WorkAt(int s, int t2) { return *reinterpret_cast<uint32_t*>(&work[(t2 * 640 + s) * 4]); }
    // Fills the work colours and marks from block row 0, even when the top rows are clipped,
    // because the coverage of the first visible row also reads marks above it.
    void Ring(int rows) {
        width = std::min(4 * job.cw, 630);
        height = 2 * rows;
        for (int t2 = 0; t2 < height; ++t2)
            for (int s = 0; s < width; ++s) {
                const int x = 8 + s, y = 8 + t2;
                const bool near = Ink(x, y - 1) || Ink(x, y + 1) || Ink(x - 1, y) || Ink(x + 1, y);
                const bool far = Ink(x, y - 2) || Ink(x, y + 2) || Ink(x - 2, y) || Ink(x + 2, y);
                // 0 stands both for the black outer ring and for untouched samples; only the marks
                // tell them apart. Distance is measured along rows and columns, so a sample
                // touching ink only diagonally stays unmarked.
                WorkAt(s, t2) = Ink(x, y) ? P::WorkText(job.colour) : near ? P::kRingGrey : 0;
                marks[t2 * 640 + s] = Ink(x, y) || near || far;
            }
    }
    uint32_t Average(int j, int r) {
        return P::Average(WorkAt(2 * j, 2 * r), WorkAt(2 * j + 1, 2 * r), WorkAt(2 * j, 2 * r + 1),
                          WorkAt(2 * j + 1, 2 * r + 1));
    }
    // Only the upper left of a pixel's four samples decides whether it is drawn; the colour is
    // then P's average of the four, written opaque.
    void Edge() {
        int j0, j1, r0, r1;
        Clip(true, &j0, &j1, &r0, &r1);
        if (r1 <= 0) return;
        Ring(r1);
        for (int r = r0; r < r1; ++r)
            for (int j = j0; j < j1; ++j)
                if (marks[2 * r * 640 + 2 * j]) {
                    P::Store(t.pixels + t.pitch * (job.y + r) + (job.x + j) * P::kBytes, Average(j, r));
                    t.alpha[(job.y + r) * t.width + job.x + j] = 255;
                }
    }
    void AaEdge() {
        int j0, j1, r0, r1;
        Clip(true, &j0, &j1, &r0, &r1);
        if (r1 <= 0) return;
        Ring(r1);
        auto mark = [&](int x, int y) {
            const int s = x - 8, t2 = y - 8;
            // For block column or row 0 a neighbour lies at -1, outside the area, and counts as
            // unmarked whatever ink the canvas has there.
            return s < 0 || s >= width || t2 < 0 || t2 >= height ? 0 : marks[t2 * 640 + s];
        };
        for (int r = r0; r < r1; ++r)
            for (int j = j0; j < j1; ++j) {
                const int c = Coverage(mark, 8 + 2 * j, 8 + 2 * r);
                // The averaged ring colour takes the place of the text colour, and coverage is
                // counted on marks instead of ink.
                if (c) Blend(job.x + j, job.y + r, P::Decode(Average(j, r)), (c * 255) >> 3);
            }
    }
};

struct Fixture {
    std::vector<uint8_t> canvas = std::vector<uint8_t>(kStride * GlyphJob::kCanvasHeight);
    std::vector<uint8_t> work = std::vector<uint8_t>(640 * 480 * 4);
    std::vector<uint8_t> pixels, alpha;
    GlyphJob job;
};

// Ink as blobs and strokes near the canvas origin, a cell of 1 to 14 pixels placed anywhere
// around a small target, and a target of random colours and alphas (0 and 255 among them).
// The large buffers are kept from one fixture to the next; only the inked corner is cleared.
template <class P>
void MakeFixture(unsigned seed, Fixture& f) {
    // Seeding here makes two calls with the same seed build identical fixtures, which the
    // comparisons rely on.
    std::srand(seed);
    const int extent = 80;
    // Blobs start at 79 at most and are up to 9 wide, so ink ends at 87 and clearing 90 x 90
    // removes whatever an earlier seed left.
    for (int y = 0; y < extent + 10; ++y) std::memset(&f.canvas[y * kStride], 0, (extent + 10) * 3);
    for (int n = std::rand() % 12; n > 0; --n) {
        const int x0 = std::rand() % extent, y0 = std::rand() % extent;
        const int w = 1 + std::rand() % 9, h = 1 + std::rand() % 9;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) f.canvas[y * kStride + x * 3] = 1;
    }
    for (int n = std::rand() % 200; n > 0; --n) {
        const int x = std::rand() % extent, y = std::rand() % extent;
        f.canvas[y * kStride + x * 3] = 1;
    }
    f.pixels.resize(kW * kH * P::kBytes);
    f.alpha.resize(kW * kH);
    for (uint8_t& b : f.pixels) b = static_cast<uint8_t>(std::rand());
    // One kind is wholly transparent, one wholly opaque, and one has a random alpha for each
    // pixel.
    const int kind = std::rand() % 3;
    for (uint8_t& a : f.alpha) a = kind == 0 ? 0 : kind == 1 ? 255 : static_cast<uint8_t>(std::rand());
    // The pointers are set anew on each call, and the canvas and work vectors keep their size
    // between calls.
    f.job.canvas = f.canvas.data();
    f.job.work = f.work.data();
    f.job.workPitch = 640 * P::kBytes;
    f.job.cw = 1 + std::rand() % 14;
    f.job.ch = 1 + std::rand() % 14;
    // x runs from -20 to 47 and y from -20 to 29, so cells are cut at each edge and some miss the
    // target altogether.
    f.job.x = std::rand() % (kW + 20) - 20;
    f.job.y = std::rand() % (kH + 20) - 20;
    f.job.colour = {std::rand() % 256, std::rand() % 256, std::rand() % 256};
}

template <class P>
void CompareLooks(const char* format) {
    Fixture ours, model;
    std::vector<uint8_t> work(640 * 480 * 4), marks(640 * 480);
    for (unsigned seed = 1; seed <= 300; ++seed)
        for (int look = 0; look < 5; ++look) {
            // Both fixtures are rebuilt for each look, since the previous look has already changed
            // their targets.
            MakeFixture<P>(seed, ours);
            MakeFixture<P>(seed, model);
            GlyphTarget ot{ours.pixels.data(), kW * P::kBytes, ours.alpha.data(), kW, kH};
            GlyphTarget mt{model.pixels.data(), kW * P::kBytes, model.alpha.data(), kW, kH};
            Model<P> m{model.job, mt, work, marks};
            switch (look) {
            case 0: DrawPlainLook<P>(ot, ours.job), m.Plain(); break;
            case 1: DrawAaLook<P, false>(ot, ours.job), m.Aa(false); break;
            case 2: DrawAaLook<P, true>(ot, ours.job), m.Aa(true); break;
            case 3: DrawEdgeLook<P>(ot, ours.job), m.Edge(); break;
            default: DrawAaEdgeLook<P>(ot, ours.job), m.AaEdge(); break;
            }
            // A failed assertion leaves only this helper, so the other formats are still compared.
            ASSERT_EQ(ours.pixels, model.pixels) << format << " seed " << seed << " look " << look;
            ASSERT_EQ(ours.alpha, model.alpha) << format << " seed " << seed << " look " << look;
        }
}

TEST(GlyphReference, EveryLookMatchesTheModelInEveryFormat) {
    CompareLooks<Pixel555>("555");
    CompareLooks<Pixel565>("565");
    CompareLooks<Pixel888>("888");
    CompareLooks<Pixel8888>("8888");
}

// The shadow (anti-aliased, two pixels down and right) and the outlined character over it, from
// one canvas drawing as the renderer does them: the second look may take the first one's ink map,
// near the edges too, where the two are clipped differently.
template <class P>
void CompareShadowAndCharacter(const char* format) {
    Fixture ours, model;
    std::vector<uint8_t> work(640 * 480 * 4), marks(640 * 480);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        MakeFixture<P>(seed, ours);
        MakeFixture<P>(seed, model);
        GlyphTarget ot{ours.pixels.data(), kW * P::kBytes, ours.alpha.data(), kW, kH};
        GlyphTarget mt{model.pixels.data(), kW * P::kBytes, model.alpha.data(), kW, kH};
        GlyphJob shadow = ours.job;
        // The offset changes the clipping: with the character at x = -1 its first visible column
        // is 1, while the shadow at x = 1 starts from column 0.
        shadow.x += 2;
        shadow.y += 2;
        shadow.colour = {0, 0, 0};
        // Both jobs carry the same number because they read the same canvas contents; the next
        // seed refills the canvas and gets a new number.
        shadow.canvasDrawing = ours.job.canvasDrawing = seed;
        // The shadow has to come first, since the character blends over the pixels and alpha it
        // leaves behind.
        DrawAaLook<P, false>(ot, shadow);
        DrawAaEdgeLook<P>(ot, ours.job);
        GlyphJob modelShadow = model.job;
        modelShadow.x += 2;
        modelShadow.y += 2;
        modelShadow.colour = {0, 0, 0};
        Model<P>{modelShadow, mt, work, marks}.Aa(false);
        Model<P>{model.job, mt, work, marks}.AaEdge();
        ASSERT_EQ(ours.pixels, model.pixels) << format << " seed " << seed;
        ASSERT_EQ(ours.alpha, model.alpha) << format << " seed " << seed;
    }
}

TEST(GlyphReference, TheShadowAndTheCharacterOverItMatchTheModel) {
    CompareShadowAndCharacter<Pixel565>("565");
    CompareShadowAndCharacter<Pixel8888>("8888");
}

TEST(GlyphReference, DivisionByAMultiplyIsExact) {
    // This range covers the sums formed in a blend: two weights adding up to n, each times a
    // channel of at most 255, give at most 255 * n.
    for (int n = 1; n <= 255; ++n)
        for (int x = 0; x <= 255 * n; ++x) ASSERT_EQ(DivideBy(x, n), x / n) << x << " / " << n;
}

}  // namespace
