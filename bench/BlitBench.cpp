// The full-screen alpha blit, cross-fade, blend by map and fills in 565 and 8888 on the MMX path,
// beside pixman's OVER and SRC composites and SDL2's blended blit of the same pictures.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <vector>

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
    pixman_image_t* Pixman() {
        return pixman_image_create_bits(format == 8888 ? PIXMAN_a8r8g8b8 : PIXMAN_r5g6b5, kWidth, kHeight,
                                        reinterpret_cast<uint32_t*>(memory.data()), kWidth * bytes);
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

void BM_AlphaBlt(benchmark::State& state) {
    BuildBlendTables();
    Screen src(FormatOf(state), 1), dst(FormatOf(state), 2);
    for (auto _ : state) {
        blit::AlphaBlendSurface(dst.View(), src.View(), src.alpha, kWhole, true);
        benchmark::DoNotOptimize(dst.memory.data());
    }
}

void BM_CrossFade(benchmark::State& state) {
    BuildBlendTables();
    Screen a(FormatOf(state), 1), b(FormatOf(state), 2), dst(FormatOf(state), 3);
    for (auto _ : state) {
        blit::CrossFadeSurface(dst.View(), a.View(), b.View(), kWhole, 100, true);
        benchmark::DoNotOptimize(dst.memory.data());
    }
}

void BM_BlendByMap(benchmark::State& state) {
    BuildBlendTables();
    Screen a(FormatOf(state), 1), b(FormatOf(state), 2), dst(FormatOf(state), 3);
    for (auto _ : state) {
        blit::BlendByMapSurface(dst.View(), a.View(), b.View(), b.alpha.GetData(), kWidth, kWidth, kHeight, true);
        benchmark::DoNotOptimize(dst.memory.data());
    }
}

void BM_FillRect(benchmark::State& state) {
    Screen dst(FormatOf(state), 1);
    for (auto _ : state) {
        blit::FillPixels(dst.View(), kWhole, 10, 20, 30);
        benchmark::DoNotOptimize(dst.memory.data());
    }
}

void BM_FadeToColor(benchmark::State& state) {
    BuildBlendTables();
    Screen dst(FormatOf(state), 1);
    for (auto _ : state) {
        blit::FillPixelsAlpha(dst.View(), kWhole, 3, 0, 0, 0);
        benchmark::DoNotOptimize(dst.memory.data());
    }
}

// pixman composites an a8r8g8b8 source onto the destination format.
void Pixman(benchmark::State& state, pixman_op_t op) {
    Screen src(8888, 1), dst(FormatOf(state), 2);
    pixman_image_t* s = src.Pixman();
    pixman_image_t* d = dst.Pixman();
    for (auto _ : state) {
        pixman_image_composite32(op, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::DoNotOptimize(dst.memory.data());
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
}
void BM_PixmanOver(benchmark::State& state) { Pixman(state, PIXMAN_OP_OVER); }
void BM_PixmanSrc(benchmark::State& state) { Pixman(state, PIXMAN_OP_SRC); }

void BM_SdlBlendBlit(benchmark::State& state) {
    Screen src(8888, 1), dst(FormatOf(state), 2);
    SDL_Surface* s = src.Sdl();
    SDL_Surface* d = dst.Sdl();
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_BlitSurface(s, nullptr, d, nullptr);
        benchmark::DoNotOptimize(dst.memory.data());
    }
    SDL_FreeSurface(s);
    SDL_FreeSurface(d);
}

}  // namespace

BENCHMARK(BM_AlphaBlt)->Arg(565)->Arg(8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrossFade)->Arg(565)->Arg(8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BlendByMap)->Arg(565)->Arg(8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRect)->Arg(565)->Arg(8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeToColor)->Arg(565)->Arg(8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanOver)->Arg(565)->Arg(8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PixmanSrc)->Arg(565)->Arg(8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SdlBlendBlit)->Arg(565)->Arg(8888)->Unit(benchmark::kMicrosecond);
