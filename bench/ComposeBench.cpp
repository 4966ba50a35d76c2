// Composing a scene into an 800x600 8888 surface: a background, ten alpha characters of which
// two are zoomed (one bilinear through its alpha, one opaque rotate-zoom), and the other 38
// layer records unused.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/BenchWindow.h"
#include "engine/display/DirectDrawManager.h"
#include "engine/image/DIB.h"
#include "game/scene/GameMain.h"
#include "game/scene/LayerOrder.h"
#include "platform/Window.h"

namespace {

void InitDisplay() {
    static bool done = [] {
        setenv("NUV_PLATFORM", "headless", 0);
        setenv("NUV_DISPLAY_BPP", "32", 1);
        HWND h = bench::MakeWindow("ComposeBench", 800, 600);
        CDIB::InitBlendTables();
        static CDirectDrawSurface primary;  // its creation decides the pixel format
        return GetDirectDrawManager()->Init(h, 0, 0) == 0 && GetDirectDrawManager()->CreatePrimarySurface(&primary) == 0;
    }();
    (void)done;
}

void BM_ComposeLayers(benchmark::State& state) {
    InitDisplay();
    auto main = std::make_unique<CGameMain>(nullptr, nullptr);
    auto layers = std::make_unique<LayerState>();
    std::memset(layers.get(), 0, sizeof *layers);
    for (LayerRecord& r : layers->layers) {
        r.image = -1;
        r.priority = 100;
    }
    main->MakeColorLayer(layers->layers[0], 800, 600, 40, 80, 120, 255);
    layers->layers[0].kind = 0;
    for (int i = 1; i <= 10; ++i) {
        LayerRecord& r = layers->layers[i];
        main->MakeColorLayer(r, 300, 500, static_cast<uint8_t>(i * 20), 100, 200, 0);
        CAlphaPlane* plane = main->GetImagePool().GetSurface(r.image)->GetAlphaPlane();
        for (int y = 0; y < 500; ++y)
            for (int x = 0; x < 300; ++x) plane->GetRow(y)[x] = static_cast<uint8_t>((x + y) & 0xFF);
        r.x = i * 50 - 50;
        r.y = 100;
    }
    // Argument 1: two of the characters zoomed; 0: none, to tell the zooms' share.
    if (state.range(0)) {
        layers->layers[9].rate = 150;
        layers->layers[10].rate = 50;
        layers->layers[10].kind = 0;
    }
    SortLayerOrder(*layers);
    CDirectDrawSurface target;
    target.Create(800, 600, CDirectDrawSurface::kSystemMemory);
    for (auto _ : state) main->ComposeLayers(&target, *layers);
    state.SetLabel(target.GetPixelFormat() == 8888 ? "8888" : "other format");
}
BENCHMARK(BM_ComposeLayers)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
