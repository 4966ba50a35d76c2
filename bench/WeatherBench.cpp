// One frame of the weather over an 800x600 scene in 565 and 8888: the scene picture copied back,
// then every particle drawn; with its physics step, or redraw-only (the frames between steps).
// The particles have fallen for a while first, so they are spread through the view.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchWindow.h"
#include "engine/display/DirectDrawManager.h"
#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/image/DIB.h"
#include "game/app/GameApp.h"
#include "platform/Headless.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "screens/effects/LeafEffect.h"
#include "screens/effects/RainEffect.h"
#include "screens/effects/SnowEffect.h"
#include "tools/arcpack/ArchiveWriter.h"
#include "tools/bmpwriter/BmpWriter.h"

namespace {

std::vector<uint8_t> Bmp(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    nuv::bmpwriter::Picture p;
    p.width = w;
    p.height = h;
    for (int i = 0; i < w * h; ++i) p.bgr.insert(p.bgr.end(), {b, g, r});
    return nuv::bmpwriter::Encode(p, nuv::bmpwriter::Kind::Rgb24);
}

// The application with its display in `format`, and a picture archive holding the flake and the
// first kind's leaf strips.
class Stage {
public:
    static Stage& Get() {
        static Stage stage;
        return stage;
    }
    void UseFormat(uint32_t format) {
        if (format == m_format) return;
        setenv("NUV_DISPLAY_BPP", format == 565 ? "16" : "32", 1);
        GetDirectDrawManager()->Init(m_window, 0, 0);
        m_primary = std::make_unique<CDirectDrawSurface>();
        GetDirectDrawManager()->CreatePrimarySurface(m_primary.get());
        CDirectDrawSurface* back = m_app->GetDraw()->GetSecondarySurface();
        back->Release();
        back->Create(800, 600, CDirectDrawSurface::kSystemMemory);
        m_scene.Release();
        m_scene.Create(800, 600, CDirectDrawSurface::kSystemMemory);
        m_scene.FillRect(0, 0, 800, 600, 40, 60, 90);
        m_format = format;
    }
    CGameApp* App() { return m_app.get(); }
    CDirectDrawSurface* Scene() { return &m_scene; }

private:
    Stage() {
        setenv("NUV_PLATFORM", "headless", 0);
        m_window = bench::MakeWindow("WeatherBench", 800, 600);
        CDIB::InitBlendTables();
        m_app = std::make_unique<CGameApp>();
        g_pApp = m_app.get();
        arcpack::ArchiveWriter writer(true);
        std::string error;
        writer.Add("yuki.bmp", Bmp(16, 16, 255, 255, 255), &error);
        const char* leaves[] = {"sakura00.bmp", "sakura01.bmp", "sakura02.bmp"};
        for (const char* leaf : leaves) writer.Add(leaf, Bmp(384, 48, 250, 190, 200), &error);
        m_path = std::filesystem::temp_directory_path() / ("nuvweather" + std::to_string(getpid()) + ".arc");
        writer.WriteTo(m_path.string(), &error);
        m_app->GetPictArchive()->SetKey(kArchiveIndexKey);
        m_app->GetPictArchive()->Open(m_path.string().c_str());
    }
    ~Stage() { std::filesystem::remove(m_path); }

    HWND m_window = nullptr;
    std::unique_ptr<CGameApp> m_app;
    std::unique_ptr<CDirectDrawSurface> m_primary;
    CDirectDrawSurface m_scene;
    std::filesystem::path m_path;
    uint32_t m_format = 0;
};

enum Kind { kSnow, kRain, kLeaves };

// Arguments: format, particles, kind, physics (1) or redraw-only (0).
void BM_WeatherFrame(benchmark::State& state) {
    Stage& stage = Stage::Get();
    stage.UseFormat(static_cast<uint32_t>(state.range(0)));
    CGameApp* app = stage.App();
    const int32_t count = static_cast<int32_t>(state.range(1));
    const Kind kind = static_cast<Kind>(state.range(2));
    const bool physics = state.range(3) != 0;
    nuv::SRand(1);
    // Physics in every frame, or never after the start.
    for (CWeatherEffect* e : std::initializer_list<CWeatherEffect*>{app->GetSnowEffect(), app->GetRainEffect(), app->GetLeafEffect()})
        e->SetInterval(physics ? 0 : 1 << 30);
    CWeatherEffect* effect = nullptr;
    if (kind == kSnow) {
        app->GetSnowEffect()->Start(count, stage.Scene(), "yuki.bmp", nullptr, 0);
        effect = app->GetSnowEffect();
    } else if (kind == kRain) {
        app->GetRainEffect()->Start(count, stage.Scene(), nullptr, 0);
        effect = app->GetRainEffect();
    } else {
        app->GetLeafEffect()->Start(count, stage.Scene(), 0, nullptr, 0);
        effect = app->GetLeafEffect();
    }
    // Fallen for a while, without drawing: spread through the view.
    for (int i = 0; i < 1200; ++i) effect->GetParticleList()->Run(0);
    for (auto _ : state) {
        nuv::headless::Advance(1);
        effect->Run(0);
        benchmark::ClobberMemory();
    }
    // How many were in view in the last frame, and how much of the screen they lit.
    int visible = 0;
    for (CTask* p = effect->GetParticleList()->GetFirst(); p; p = effect->GetParticleList()->GetNextOf(p))
        visible += static_cast<CWeatherParticle*>(p)->IsVisible() ? 1 : 0;
    state.counters["visible"] = visible;
    CDirectDrawSurface* back = app->GetDraw()->GetSecondarySurface();
    CDirectDrawSurface* scene = stage.Scene();
    const int bytes = back->GetPixelFormat() == 565 ? 2 : 4;
    const uint8_t* a = back->Lock();
    const uint8_t* b = scene->Lock();
    int changed = 0;
    for (int y = 0; a && b && y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            changed += std::memcmp(a + y * back->GetPitch() + x * bytes, b + y * scene->GetPitch() + x * bytes, bytes) != 0;
    back->Unlock();
    scene->Unlock();
    state.counters["lit"] = changed;
    effect->Stop();
    app->GetTaskList()->Reap();
}

BENCHMARK(BM_WeatherFrame)
    ->ArgsProduct({{565, 8888}, {120, 1000}, {kSnow, kRain, kLeaves}, {1, 0}})
    ->ArgNames({"format", "particles", "kind", "physics"})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
