// One idle frame of the CG gallery's page at 800 x 600, in 565 and 8888: the page picture, the
// seen thumbnails keyed over it, the locked slots, the hover veil and a hovered button, as the
// gallery redraws them every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/EffectFrame.h"
#include "engine/window/Mouse.h"
#include "game/data/PictureSeen.h"
#include "game/script/Script.h"
#include "screens/modes/ExtraData.h"
#include "screens/modes/ModeCg.h"

namespace {

void BM_GalleryPageFrame(benchmark::State& state) {
    effectbench::Screens screens(static_cast<uint32_t>(state.range(0)));
    if (!screens.ok) {
        state.SkipWithError("no display in that format");
        return;
    }
    CGameApp* app = effectbench::App();
    static CArchive scripts;
    if (!scripts.IsOpened()) {
        scripts.SetKey(kArchiveIndexKey);
        scripts.Open(NUV_DEMO_DIR "/Script.arc");
        app->GetExtraData()->Load(&scripts);
    }
    SystemData& seen = app->GetScript()->GetGameData().GetSystemData();
    for (const char* name : {"bg_dusk.bmp", "bg_street.bmp", "bg_slope.bmp", "bg_hill.bmp"})
        if (uint32_t* flag = PictureSeenFlag(seen, app->GetPictArchive(), name)) *flag = 1;
    CModeCg* cg = app->GetModeCg();
    cg->Start(&screens.target);
    cg->GetWaitLink()->SetStopped(0);
    // The pointer on the second slot: its veil is drawn too.
    const LPARAM at = MAKELPARAM(260, 210);
    g_mouse.EventProc(nullptr, WM_MOUSEMOVE, 0, at);
    cg->EventProc(nullptr, WM_MOUSEMOVE, 0, at);
    for (auto _ : state) {
        cg->Draw(&screens.target);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(screens.target.GetPixelFormat()));
    cg->Finish();
    app->GetTaskList()->Run(0);
}
BENCHMARK(BM_GalleryPageFrame)->Arg(565)->Arg(8888)->Unit(benchmark::kMillisecond);

}  // namespace
