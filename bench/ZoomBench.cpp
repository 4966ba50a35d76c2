// The full-screen smooth zoom and rotating zoom in 565 and 8888, beside pixman's transformed
// composite of the same pictures.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/image/DIB.h"
#include "engine/image/blit/RotateZoom.h"
#include "engine/image/blit/SmoothZoom.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

struct Screen {
    explicit Screen(uint32_t format, int width = kWidth, int height = kHeight) {
        const int bytes = PixelBytes(format);
        memory.resize(static_cast<size_t>(width) * bytes * (height + 2));
        std::mt19937 rng(format);
        for (uint8_t& b : memory) b = static_cast<uint8_t>(rng());
        alpha.Create(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) alpha.GetRow(y)[x] = static_cast<uint8_t>(x * 255 / width);
        view = {memory.data(), width * bytes, width, height, format};
    }
    std::vector<uint8_t> memory;
    CAlphaPlane alpha;
    PixelView view;
};

// The full screen at 1:1, and filled from a 640 x 480 picture at scale 1280, where every pixel
// has fractions to interpolate.
void BM_SmoothZoomBlt(benchmark::State& state) {
    CDIB::InitBlendTables();
    const uint32_t format = static_cast<uint32_t>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    Screen src(format, kWidth * 1024 / scale, kHeight * 1024 / scale), dst(format);
    SmoothZoomPlan plan;
    PlanSmoothZoom(kWidth, kHeight, src.view.width, src.view.height, 0, 0, scale, &plan);
    if (plan.width != kWidth || plan.height != kHeight) state.SkipWithError("not the full screen");
    for (auto _ : state) {
        RunSmoothZoom(plan, dst.view, dst.alpha, src.view, src.alpha);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SmoothZoomBlt)
    ->ArgsProduct({{565, 8888}, {1024, 1280}})
    ->ArgNames({"format", "scale"})
    ->Unit(benchmark::kMillisecond);

void BM_RotateZoomBlt(benchmark::State& state) {
    const uint32_t format = static_cast<uint32_t>(state.range(0));
    Screen src(format), dst(format);
    RotateSteps steps;
    ComputeRotateSteps(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2, 100, 1300.0f, kWidth + kHeight, &steps);
    for (auto _ : state) {
        RunRotateZoom(dst.view, src.view, steps);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RotateZoomBlt)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);

// pixman turning and scaling the same picture about the centre: SRC with the nearest filter
// (what RotateZoomBlt computes) and OVER with the bilinear filter (what SmoothZoomBlt does).
void BM_PixmanTransformed(benchmark::State& state) {
    const bool r565 = state.range(0) == 565;
    const bool over = state.range(1) == 1;
    const pixman_format_code_t code = r565 ? PIXMAN_r5g6b5 : PIXMAN_a8r8g8b8;
    const int bytes = r565 ? 2 : 4;
    Screen src(r565 ? 565 : 8888), dst(r565 ? 565 : 8888);
    pixman_image_t* s = pixman_image_create_bits(code, kWidth, kHeight, reinterpret_cast<uint32_t*>(src.memory.data()),
                                                 kWidth * bytes);
    pixman_image_t* d = pixman_image_create_bits(code, kWidth, kHeight, reinterpret_cast<uint32_t*>(dst.memory.data()),
                                                 kWidth * bytes);
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    if (!over) {
        const double a = 100 * 2 * M_PI / 1024, k = 1024.0 / 1300.0;
        pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-kWidth / 2), pixman_double_to_fixed(-kHeight / 2));
        pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(a)), pixman_double_to_fixed(std::sin(a)));
        pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(k), pixman_double_to_fixed(k));
        pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(kWidth / 2), pixman_double_to_fixed(kHeight / 2));
    }
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, over ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(over ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
}
BENCHMARK(BM_PixmanTransformed)
    ->ArgsProduct({{565, 8888}, {0, 1}})
    ->ArgNames({"format", "over"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
