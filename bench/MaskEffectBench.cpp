// A mid-run frame of each mask, pattern, noise and blur effect at 800x600 in 565 and 8888.
#include "bench/EffectFrame.h"
#include "screens/effects/AlphaCEffect.h"
#include "screens/effects/Blur2Effect.h"
#include "screens/effects/BlurEffect.h"
#include "screens/effects/ImageBlindEffect.h"
#include "screens/effects/ImageCross2Effect.h"
#include "screens/effects/ImageCrossEffect.h"
#include "screens/effects/NoiseCEffect.h"
#include "screens/effects/PatternEffect.h"

namespace {

using effectbench::App;
using effectbench::RunFrames;
using effectbench::Screens;

// The demo's lines, held about halfway.
void BM_AlphaC(benchmark::State& state) {
    // App() comes first because it makes the application that the effect is taken from; RunFrames
    // then reaches the same instance.
    CAlphaCEffect* e = App()->GetAlphaCEffect();
    // RunFrames makes the Screens and then calls this lambda to start the effect on them. The
    // result of Start is handed back so that a refusal, a zero, skips the run instead of timing
    // empty frames.
    RunFrames(state, e, 1000, [e](Screens& s) {
        return e->Start(1500, "mask_flame.bmp", 0, 4096, &s.target, &s.oldPicture, &s.newPicture, 1, 1);
    });
}
void BM_ImageCross(benchmark::State& state) {
    CImageCrossEffect* e = App()->GetImageCrossEffect();
    RunFrames(state, e, 900, [e](Screens& s) {
        return e->Start(1500, "mask_fog.bmp", &s.target, &s.oldPicture, &s.newPicture, 1);
    });
}
void BM_ImageBlind(benchmark::State& state) {
    CImageBlindEffect* e = App()->GetImageBlindEffect();
    RunFrames(state, e, 500, [e](Screens& s) {
        return e->Start(1200, "mask_rays.bmp", &s.target, &s.oldPicture, &s.newPicture, 1, 1);
    });
}
void BM_ImageCross2(benchmark::State& state) {
    CImageCross2Effect* e = App()->GetImageCross2Effect();
    RunFrames(state, e, 450, [e](Screens& s) {
        return e->Start(1000, "mask_edge.bmp", &s.target, &s.oldPicture, &s.newPicture, 2, 1);
    });
}
void BM_Pattern(benchmark::State& state) {
    CPatternEffect* e = App()->GetPatternEffect();
    // Only the new picture goes in beside the target, as in the two blurs below; Screens still
    // makes oldPicture, but this effect is not given it.
    RunFrames(state, e, 600,
              [e](Screens& s) { return e->Start(1200, "pt_glow.bmp", 8, 100, 100, &s.target, &s.newPicture, 1); });
}
void BM_NoiseC(benchmark::State& state) {
    CNoiseCEffect* e = App()->GetNoiseCEffect();
    // Held at 200 against the 800 passed to Start, a quarter of the way and earlier than the other
    // effects here.
    RunFrames(state, e, 200,
              [e](Screens& s) { return e->Start(800, &s.target, &s.oldPicture, &s.newPicture, 1, nullptr); });
}
void BM_Blur(benchmark::State& state) {
    CBlurEffect* e = App()->GetBlurEffect();
    RunFrames(state, e, 300,
              [e](Screens& s) { return e->Start(800, 1024, 1536, &s.target, &s.newPicture, 64, 1, 1); });
}
void BM_Blur2(benchmark::State& state) {
    CBlur2Effect* e = App()->GetBlur2Effect();
    RunFrames(state, e, 300, [e](Screens& s) { return e->Start(600, &s.target, &s.newPicture, 0, 96, 1); });
}

// The argument is the pixel format: Screens asks for 16 bits for 565 and 32 for anything else, and
// the run is skipped unless the display reports that same format.
BENCHMARK(BM_AlphaC)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageCross)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageBlind)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageCross2)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pattern)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoiseC)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Blur)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);
// All eight share one application, so each run has to end its effect, by the click in RunFrames
// and a last Run(0), before the next one starts.
BENCHMARK(BM_Blur2)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);

}  // namespace
