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
#include "bench/SideBySide.h"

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

// pixman's bilinear OVER of the same source picture scaled by scale / 1024 onto the full screen
// (a8r8g8b8 or r5g6b5, the alpha of 8888 being the picture's own alpha plane).
struct PixmanZoom {
    PixmanZoom(uint32_t format, Screen& src, Screen& dst, int scale) {
        const bool r565 = format == 565;
        const pixman_format_code_t code = r565 ? PIXMAN_r5g6b5 : PIXMAN_a8r8g8b8;
        const int bytes = r565 ? 2 : 4;
        if (!r565)
            for (int y = 0; y < src.view.height; ++y)
                for (int x = 0; x < src.view.width; ++x)
                    src.memory[(static_cast<size_t>(y) * src.view.width + x) * 4 + 3] = src.alpha.GetRow(y)[x];
        s = pixman_image_create_bits(code, src.view.width, src.view.height,
                                     reinterpret_cast<uint32_t*>(src.memory.data()), src.view.width * bytes);
        d = pixman_image_create_bits(code, kWidth, kHeight, reinterpret_cast<uint32_t*>(dst.memory.data()),
                                     kWidth * bytes);
        pixman_transform_t t;
        pixman_transform_init_scale(&t, pixman_double_to_fixed(1024.0 / scale), pixman_double_to_fixed(1024.0 / scale));
        pixman_image_set_transform(s, &t);
        pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }
    ~PixmanZoom() {
        pixman_image_unref(s);
        pixman_image_unref(d);
    }
    void Run() { pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight); }
    pixman_image_t* s;
    pixman_image_t* d;
};

// The full screen at 1:1, and filled from a 640 x 480 picture at scale 1280, where every pixel
// has fractions to interpolate; beside pixman's bilinear zoom of the same picture at the same
// scale, in the same rounds (goal at 1280 in 8888: below 3 ms and at most 2x pixman).
void BM_SmoothZoomBlt(benchmark::State& state) {
    CDIB::InitBlendTables();
    const uint32_t format = static_cast<uint32_t>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    Screen src(format, kWidth * 1024 / scale, kHeight * 1024 / scale), dst(format);
    Screen anchorSrc(format, kWidth * 1024 / scale, kHeight * 1024 / scale), anchorDst(format);
    SmoothZoomPlan plan;
    PlanSmoothZoom(kWidth, kHeight, src.view.width, src.view.height, 0, 0, scale, &plan);
    if (plan.width != kWidth || plan.height != kHeight) return state.SkipWithError("not the full screen");
    PixmanZoom pixman(format, anchorSrc, anchorDst, scale);
    bench::SideBySide(
        state, "pixman_bilinear", [&] { RunSmoothZoom(plan, dst.view, dst.alpha, src.view, src.alpha); },
        [&] { pixman.Run(); });
}
BENCHMARK(BM_SmoothZoomBlt)
    ->ArgsProduct({{565, 8888}, {1024, 1280}})
    ->ArgNames({"format", "scale"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The rotating zoom beside pixman turning and scaling the same picture about the centre with the
// nearest filter (what RotateZoomBlt computes), in the same rounds.
void BM_RotateZoomBlt(benchmark::State& state) {
    const uint32_t format = static_cast<uint32_t>(state.range(0));
    Screen src(format), dst(format), anchorSrc(format), anchorDst(format);
    RotateSteps steps;
    ComputeRotateSteps(kWidth / 2, kHeight / 2, kWidth / 2, kHeight / 2, 100, 1300.0f, kWidth + kHeight, &steps);
    const bool r565 = format == 565;
    const pixman_format_code_t code = r565 ? PIXMAN_r5g6b5 : PIXMAN_a8r8g8b8;
    const int bytes = r565 ? 2 : 4;
    pixman_image_t* s = pixman_image_create_bits(code, kWidth, kHeight,
                                                 reinterpret_cast<uint32_t*>(anchorSrc.memory.data()), kWidth * bytes);
    pixman_image_t* d = pixman_image_create_bits(code, kWidth, kHeight,
                                                 reinterpret_cast<uint32_t*>(anchorDst.memory.data()), kWidth * bytes);
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    const double a = 100 * 2 * M_PI / 1024, k = 1024.0 / 1300.0;
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-kWidth / 2), pixman_double_to_fixed(-kHeight / 2));
    pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(a)), pixman_double_to_fixed(std::sin(a)));
    pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(k), pixman_double_to_fixed(k));
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(kWidth / 2), pixman_double_to_fixed(kHeight / 2));
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_NEAREST, nullptr, 0);
    bench::SideBySide(
        state, "pixman_nearest", [&] { RunRotateZoom(dst.view, src.view, steps); },
        [&] { pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kWidth, kHeight); });
    pixman_image_unref(s);
    pixman_image_unref(d);
}
BENCHMARK(BM_RotateZoomBlt)->Arg(565)->Arg(8888)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
