// One frame of a running effect at 800x600: a game application on the headless platform with
// the demo's pictures, the display device remade in the pixel format each benchmark asks for,
// and target, old and new pictures of noise in that format. The clock stands still, so every
// iteration draws the same level.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchWindow.h"
#include "engine/display/DirectDrawManager.h"
#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/image/DIB.h"
#include "engine/image/DirectDrawSurface.h"
#include "game/app/GameApp.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "screens/effects/Transition.h"

namespace effectbench {

// The application every effect reaches through g_pApp, made once.
inline CGameApp* App() {
    static CGameApp* app = [] {
        setenv("NUV_PLATFORM", "headless", 0);
        CDIB::InitBlendTables();
        auto* a = new CGameApp;
        g_pApp = a;
        a->GetPictArchive()->SetKey(kArchiveIndexKey);
        a->GetPictArchive()->Open(NUV_DEMO_DIR "/Pict.arc");
        return a;
    }();
    return app;
}

// Made again when another benchmark's backend reset has removed it, so any order works.
inline HWND Window() {
    static HWND h = nullptr;
    if (!h || !IsWindow(h)) {
        h = bench::MakeWindow("EffectBench", 800, 600);
    }
    return h;
}

// The device and three noise pictures in `format` (565 or 8888).
class Screens {
public:
    explicit Screens(uint32_t format) {
        App();
        setenv("NUV_DISPLAY_BPP", format == 565 ? "16" : "32", 1);
        CDirectDrawManager* manager = GetDirectDrawManager();
        ok = manager->Init(Window(), 0, 0) == 0 && manager->CreatePrimarySurface(&primary) == 0 &&
             manager->GetPixelFormat() == format;
        std::mt19937 rng(format);
        for (CDirectDrawSurface* s : {&target, &oldPicture, &newPicture}) {
            ok = ok && s->Create(800, 600, CDirectDrawSurface::kSystemMemory) == 0;
            if (uint8_t* p = ok ? s->Lock() : nullptr) {
                for (int i = 0; i < s->GetPitch() * 600; ++i) p[i] = static_cast<uint8_t>(rng());
                s->Unlock();
            }
        }
    }
    bool ok = false;
    CDirectDrawSurface primary, target, oldPicture, newPicture;
};

// Frames of an effect started at virtual time 0 and held at `atMs`; a click ends it afterwards,
// so its own surfaces go before the device is remade.
template <class StartFn>
void RunFrames(benchmark::State& state, CTransition* effect, uint32_t atMs, StartFn start) {
    Screens screens(static_cast<uint32_t>(state.range(0)));
    if (!screens.ok) {
        state.SkipWithError("no display in that format");
        return;
    }
    CGameApp* app = App();
    nuv::headless::SetTime(1000000);
    if (!start(screens)) {
        state.SkipWithError("the effect refused to start");
        return;
    }
    nuv::headless::Advance(atMs);
    for (auto _ : state) {
        app->GetTaskList()->Run(0);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(screens.target.GetPixelFormat()));
    effect->SetClickSkip(1);
    app->GetWindow()->GetReceiverList()->Dispatch(nullptr, WM_LBUTTONUP, 0, 0);
    app->GetTaskList()->Run(0);
}

}  // namespace effectbench
