// The full-screen alpha blit, cross-fade, blend by map and fills in 565 and 8888 on the MMX path,
// each timed in the same rounds as the pixman operation that does the same work on the same
// pictures (an x8r8g8b8 destination for 8888, as ours ignores the fourth byte): the alpha blit
// beside OVER of an a8r8g8b8 picture (and SDL2's blended blit), the cross-fade beside OVER with a
// solid mask, the blend by map beside OVER with an a8 mask, the fills beside pixman's fill and
// OVER of a translucent solid colour.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <vector>

#include "bench/SideBySide.h"

#include "engine/image/BlendTables.h"
#include "engine/image/blit/AlphaBlt.h"
#include "engine/image/blit/BlendByMap.h"
#include "engine/image/blit/CrossFade.h"
#include "engine/image/blit/Fill.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

// A picture with an alpha that runs from clear to opaque across every row, mostly in between,
// so neither side gets by on its clear and opaque shortcuts.
struct Screen {
    explicit Screen(uint32_t format, uint32_t seed) : format(format) {
        bytes = PixelBytes(format);
        memory.resize(static_cast<size_t>(kWidth) * bytes * (kHeight + 2));
        std::mt19937 rng(seed);
        for (uint8_t& b : memory) b = static_cast<uint8_t>(rng());
        alpha.Create(kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t a = static_cast<uint8_t>(x * 255 / (kWidth - 1));
                alpha.GetRow(y)[x] = a;
                if (format == 8888) memory[(static_cast<size_t>(y) * kWidth + x) * 4 + 3] = a;
            }
    }
    PixelView View() { return {memory.data(), kWidth * bytes, kWidth, kHeight, format}; }
    // With its alpha (a source with alpha), or as ours reads it (x8r8g8b8 for 8888).
    pixman_image_t* Pixman(bool withAlpha) {
        const pixman_format_code_t code =
            format == 8888 ? (withAlpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8) : PIXMAN_r5g6b5;
        return pixman_image_create_bits(code, kWidth, kHeight, reinterpret_cast<uint32_t*>(memory.data()),
                                        kWidth * bytes);
    }
    pixman_image_t* PixmanAlpha() {
        return pixman_image_create_bits(PIXMAN_a8, kWidth, kHeight, reinterpret_cast<uint32_t*>(alpha.GetData()),
                                        kWidth);
    }
    SDL_Surface* Sdl() {
        return SDL_CreateRGBSurfaceWithFormatFrom(memory.data(), kWidth, kHeight, bytes * 8, kWidth * bytes,
                                                  format == 8888 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB565);
    }
    uint32_t format;
    int bytes = 0;
    std::vector<uint8_t> memory;
    CAlphaPlane alpha;
};

const BlitRect kWhole{0, 0, 0, 0, kWidth, kHeight};

uint32_t FormatOf(const benchmark::State& state) { return static_cast<uint32_t>(state.range(0)); }

// Owns the pixman images of one benchmark.
struct PixmanImages {
    ~PixmanImages() {
        for (pixman_image_t* i : images)
            if (i) pixman_image_unref(i);
    }
    pixman_image_t* Keep(pixman_image_t* i) {
        images.push_back(i);
        return i;
    }
    std::vector<pixman_image_t*> images;
};

pixman_image_t* Solid(uint16_t alpha, uint16_t grey = 0) {
    const pixman_color_t c{grey, grey, grey, alpha};
    return pixman_image_create_solid_fill(&c);
}

void Composite(pixman_op_t op, pixman_image_t* s, pixman_image_t* m, pixman_image_t* d) {
    pixman_image_composite32(op, s, m, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
}

void BM_AlphaBlt(benchmark::State& state) {
    BuildBlendTables();
    Screen src(FormatOf(state), 1), dst(FormatOf(state), 2), anchor(FormatOf(state), 2);
    Screen src8888(8888, 1);
    PixmanImages p;
    pixman_image_t* s = p.Keep(src8888.Pixman(true));
    pixman_image_t* d = p.Keep(anchor.Pixman(false));
    bench::SideBySide(
        state, "pixman_over", [&] { blit::AlphaBlendSurface(dst.View(), src.View(), src.alpha, kWhole, true); },
        [&] { Composite(PIXMAN_OP_OVER, s, nullptr, d); });
}

void BM_AlphaBltBesideSdl(benchmark::State& state) {
    BuildBlendTables();
    Screen src(FormatOf(state), 1), dst(FormatOf(state), 2), src8888(8888, 1), anchor(FormatOf(state), 2);
    SDL_Surface* s = src8888.Sdl();
    SDL_Surface* d = anchor.Sdl();
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    bench::SideBySide(
        state, "sdl_blend", [&] { blit::AlphaBlendSurface(dst.View(), src.View(), src.alpha, kWhole, true); },
        [&] { SDL_BlitSurface(s, nullptr, d, nullptr); });
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

// The plain path (no MMX, or NUV_NO_MMX=1) beside the MMX path on the same pictures (goal: at most 3x).
void BM_AlphaBltPlain(benchmark::State& state) {
    BuildBlendTables();
    Screen src(FormatOf(state), 1), dst(FormatOf(state), 2), other(FormatOf(state), 2);
    bench::SideBySide(
        state, "mmx_path", [&] { blit::AlphaBlendSurface(dst.View(), src.View(), src.alpha, kWhole, false); },
        [&] { blit::AlphaBlendSurface(other.View(), src.View(), src.alpha, kWhole, true); });
}

void BM_CrossFade(benchmark::State& state) {
    BuildBlendTables();
    Screen a(FormatOf(state), 1), b(FormatOf(state), 2), dst(FormatOf(state), 3), anchor(FormatOf(state), 1);
    PixmanImages p;
    pixman_image_t* s = p.Keep(b.Pixman(false));
    pixman_image_t* m = p.Keep(Solid(100 * 257));
    pixman_image_t* d = p.Keep(anchor.Pixman(false));
    bench::SideBySide(
        state, "pixman_over_solid_mask",
        [&] { blit::CrossFadeSurface(dst.View(), a.View(), b.View(), kWhole, 100, true); },
        [&] { Composite(PIXMAN_OP_OVER, s, m, d); });
}

void BM_BlendByMap(benchmark::State& state) {
    BuildBlendTables();
    Screen a(FormatOf(state), 1), b(FormatOf(state), 2), dst(FormatOf(state), 3), anchor(FormatOf(state), 1);
    PixmanImages p;
    pixman_image_t* s = p.Keep(b.Pixman(false));
    pixman_image_t* m = p.Keep(b.PixmanAlpha());
    pixman_image_t* d = p.Keep(anchor.Pixman(false));
    bench::SideBySide(
        state, "pixman_over_a8_mask",
        [&] { blit::BlendByMapSurface(dst.View(), a.View(), b.View(), b.alpha.GetData(), kWidth, kWidth, kHeight, true); },
        [&] { Composite(PIXMAN_OP_OVER, s, m, d); });
}

void BM_FillRect(benchmark::State& state) {
    Screen dst(FormatOf(state), 1), anchor(FormatOf(state), 1);
    const int bpp = anchor.bytes * 8;
    const uint32_t colour = FormatOf(state) == 8888 ? 0x000A141Eu : 0x08A3u;
    bench::SideBySide(
        state, "pixman_fill", [&] { blit::FillPixels(dst.View(), kWhole, 10, 20, 30); },
        [&] {
            pixman_fill(reinterpret_cast<uint32_t*>(anchor.memory.data()), kWidth * anchor.bytes / 4, bpp, 0, 0,
                        kWidth, kHeight, colour);
        });
}

void BM_FadeToColor(benchmark::State& state) {
    BuildBlendTables();
    Screen dst(FormatOf(state), 1), anchor(FormatOf(state), 1);
    PixmanImages p;
    pixman_image_t* s = p.Keep(Solid(3 * 257));
    pixman_image_t* d = p.Keep(anchor.Pixman(false));
    bench::SideBySide(
        state, "pixman_over_solid", [&] { blit::FillPixelsAlpha(dst.View(), kWhole, 3, 0, 0, 0); },
        [&] { Composite(PIXMAN_OP_OVER, s, nullptr, d); });
}

}  // namespace

BENCHMARK(BM_AlphaBlt)->Arg(565)->Arg(8888)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaBltBesideSdl)->Arg(565)->Arg(8888)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AlphaBltPlain)->Arg(565)->Arg(8888)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossFade)->Arg(565)->Arg(8888)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendByMap)->Arg(565)->Arg(8888)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRect)->Arg(565)->Arg(8888)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeToColor)->Arg(565)->Arg(8888)->UseManualTime()->Unit(benchmark::kMicrosecond);
