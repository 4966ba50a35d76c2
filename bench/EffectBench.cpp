// One frame of each moving and distorting effect at 800 x 600, in 565 and 8888: the effect's own
// Update on display-format surfaces, held at a middle level on the virtual clock (the row wave
// in its second stage, where it cross-fades as well as shifting).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/display/DirectDrawManager.h"
#include "engine/image/DIB.h"
#include "game/app/GameApp.h"
#include "game/scene/GameMain.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "screens/effects/RasterEffect.h"
#include "screens/effects/RotateEffect.h"
#include "screens/effects/Scroll2Effect.h"
#include "screens/effects/ScrollEffect.h"
#include "screens/effects/ShakeEffect.h"
#include "screens/effects/WaterEffect.h"
#include "screens/effects/WhirlEffect.h"
#include "screens/effects/ZoomEffect.h"
#include "screens/effects/ZoomREffect.h"

namespace {

// Times one frame of each of ten effect runs at two colour depths. BM_EffectFrame builds a Stage
// with a display, noise pictures and an application, has Stage::Start begin the effect for a Kind
// and set the virtual clock, then calls Run(0) repeatedly without moving the clock, so each
// iteration asks for the same moment. The effects belong to the application, which Stage publishes
// through g_pApp and withdraws when it is destroyed.
enum Kind { kZoom, kZoomR, kRotate, kScroll, kScroll2, kShake, kRaster, kWater, kWaterEffect, kWhirl };
// Indexed by Kind, so the order must match the enum; a new kind also needs a case in Start and a
// place in the ArgsProduct list.
const char* const kNames[] = {"Zoom", "ZoomR", "Rotate", "Scroll", "Scroll2", "Shake", "Raster", "Water", "Effect Water", "Whirl"};

// The display in `bits` per pixel with a game application behind the effects.
struct Stage {
    explicit Stage(int bits) {
        setenv("NUV_PLATFORM", "headless", 0);
        // Overwrites the value, unlike the platform setting above, because runs at 16 and 32 bits
        // follow each other in one process. It is set before the display is initialised below.
        setenv("NUV_DISPLAY_BPP", std::to_string(bits).c_str(), 1);
        nuv::headless::Reset();
        // Made after the reset, which removes the windows of earlier benchmarks.
        HWND h = bench::MakeWindow("EffectBench", 800, 600);
        CDIB::InitBlendTables();
        ok = GetDirectDrawManager()->Init(h, 0, 0) == 0 && GetDirectDrawManager()->CreatePrimarySurface(&primary) == 0;
        app = std::make_unique<CGameApp>();
        g_pApp = app.get();
        std::mt19937 rng(static_cast<uint32_t>(bits));
        for (CDirectDrawSurface* s : {&target, &oldPicture, &newPicture, &tall, &overlay}) {
            // The tall picture is twice the screen in both directions, so an 800x600 view at
            // (0,600) or (800,0) still lies inside it.
            const int w = s == &tall ? 1600 : s == &overlay ? 320 : 800, hh = s == &tall ? 1200 : s == &overlay ? 500 : 600;
            ok = ok && s->Create(w, hh, CDirectDrawSurface::kSystemMemory) == 0;
            // Leaves ok false, and BM_EffectFrame then skips the run before Start is called.
            if (!ok) return;
            uint8_t* p = s->Lock();
            for (int i = 0; i < s->GetPitch() * hh; ++i) p[i] = static_cast<uint8_t>(rng());
            // The remainder is taken first, so alpha is 0, 127 or 254: clear, half and almost
            // opaque pixels mixed.
            for (int y = 0; y < hh; ++y)
                for (int x = 0; x < w; ++x) s->GetAlphaPlane()->GetRow(y)[x] = static_cast<uint8_t>(rng() % 3 * 127);
            s->Unlock();
        }
        ok = ok && target.GetPixelFormat() == (bits == 16 ? 565u : 8888u);
        app->GetGameMain()->GetWorkSurface()->Create(800, 600, CDirectDrawSurface::kSystemMemory);
    }
    ~Stage() {
        for (CDirectDrawSurface* s : {&target, &oldPicture, &newPicture, &tall, &overlay, &primary}) s->Release();
        app.reset();
        // Cleared once the application is gone, or the global would point at freed memory until
        // the next Stage sets it.
        g_pApp = nullptr;
    }
    // The effect started, the clock moved to a middle level.
    CTransition* Start(Kind kind) {
        CGameApp& a = *app;
        switch (kind) {
        case kZoom: a.GetZoomEffect()->Start(2000, 256, 2048, &target, &newPicture, 0); Advance(1000); return a.GetZoomEffect();
        case kZoomR: a.GetZoomREffect()->Start(2000, 256, 2048, &target, &newPicture, 0); Advance(1000); return a.GetZoomREffect();
        case kRotate: a.GetRotateEffect()->Start(2048, 0, &target, &newPicture, 0); Advance(700); return a.GetRotateEffect();
        case kScroll: a.GetScrollEffect()->Start(2000, 0, 600, 800, 0, &target, &tall, 0); Advance(1000); return a.GetScrollEffect();
        case kScroll2:
            a.GetScroll2Effect()->Start(2000, 0, 600, 800, 0, &target, &tall, 0, 240, 80, &overlay);
            Advance(1000);
            return a.GetScroll2Effect();
        // The one case that does not advance the clock, so its frames are drawn at the moment it
        // started.
        case kShake: a.GetShakeEffect()->Start(CShakeEffect::kBoth, 1000, &target, &newPicture, 0); return a.GetShakeEffect();
        case kRaster: {
            CRasterEffect* r = a.GetRasterEffect();
            r->Start(2304, &target, &oldPicture, &newPicture, 2, 0);
            Advance(765);  // the first stage's end: the second begins
            // This Run must fall between the two advances so that the effect enters its second
            // stage at 765 ms; the next 384 ms then count into that stage, 1149 ms after the
            // start.
            r->Run(0);
            Advance(384);
            return r;
        }
        case kWater: a.GetWaterEffect()->StartTransition(2048, &target, &oldPicture, &newPicture, 3, 0); Advance(700); return a.GetWaterEffect();
        case kWaterEffect: a.GetWaterEffect()->StartEffect(100000, 96, &target, &newPicture, 0); Advance(700); return a.GetWaterEffect();
        case kWhirl: a.GetWhirlEffect()->Start(2048, &target, &oldPicture, &newPicture, 0); Advance(1000); return a.GetWhirlEffect();
        }
        return nullptr;
    }
    static void Advance(DWORD ms) { nuv::headless::Advance(ms); }

    bool ok = false;
    CDirectDrawSurface primary, target, oldPicture, newPicture, tall, overlay;
    std::unique_ptr<CGameApp> app;
};

void BM_EffectFrame(benchmark::State& state) {
    const Kind kind = static_cast<Kind>(state.range(0));
    const int bits = static_cast<int>(state.range(1));
    Stage stage(bits);
    if (!stage.ok) {
        state.SkipWithError("no display surfaces");
        return;
    }
    CTransition* effect = stage.Start(kind);
    for (auto _ : state) {
        effect->Run(0);
        benchmark::ClobberMemory();
    }
    // An effect that has ended no longer gives the frame meant to be timed, so the label marks
    // such a run.
    state.SetLabel(std::string(kNames[kind]) + (bits == 16 ? " 565" : " 8888") +
                   (stage.app->IsEffectRunning() ? "" : " (ended early)"));
}
BENCHMARK(BM_EffectFrame)
    ->ArgsProduct({{kZoom, kZoomR, kRotate, kScroll, kScroll2, kShake, kRaster, kWater, kWaterEffect, kWhirl}, {16, 32}})
    ->ArgNames({"kind", "bits"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
