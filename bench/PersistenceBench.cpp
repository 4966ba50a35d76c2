// The read-flag table built from 2 MB of scripts, and a save written whole from a running story:
// the whole save beside its goal, then its parts (the screen composed, its thumbnail, the body
// scrambled, the file replaced and flushed).
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/BenchWindow.h"
#include "engine/display/DirectDrawManager.h"
#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/image/DIB.h"
#include "engine/image/DirectDrawSurface.h"
#include "game/app/GameApp.h"
#include "game/data/GameData.h"
#include "game/data/SaveFile.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "tools/arcpack/ArchiveWriter.h"
#include "tools/bmpwriter/BmpWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr double kSaveGoalMs = 20;

// A folder of this run's own, removed at exit (by its destructor: a handler registered while the
// path was being made would run after the path was gone).
class TempFolder {
public:
    TempFolder() : m_path(fs::temp_directory_path() / ("nuvbench_persist" + std::to_string(getpid()))) {
        fs::create_directories(m_path / "sys");
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

const fs::path& Folder() {
    static const TempFolder folder;
    return folder.Path();
}

std::vector<uint8_t> Text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// 40 scripts of about 50 KB, a page every few lines, packed as the game's Script archive is.
const std::string& StoryArchive() {
    static const std::string path = [] {
        arcpack::ArchiveWriter writer(true);
        std::string error;
        const std::string page = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\r\n<BgSet bg01.bmp>\r\n<KW>\r\n";
        for (int i = 0; i < 40; ++i) {
            std::string text;
            while (text.size() < 52 * 1024) text += page;
            writer.Add("story" + std::to_string(i) + ".txt", Text(text), &error);
        }
        writer.Add("num.csv", std::vector<uint8_t>(100, 'a'), &error);
        const std::string p = (Folder() / "Script.arc").string();
        writer.WriteTo(p, &error);
        return p;
    }();
    return path;
}

void BM_BuildReadFlags2MB(benchmark::State& state) {
    CArchive scripts;
    scripts.SetKey(kArchiveIndexKey);
    scripts.Open(StoryArchive().c_str());
    const std::string base = Folder().string() + "/";
    CGameData data;
    for (auto _ : state) benchmark::DoNotOptimize(data.CreateReadFlags(base.c_str(), &scripts));
    state.counters["bytes"] = static_cast<double>(data.GetReadFlagTable().size());
    state.SetLabel("goal: under 100 ms");
}
BENCHMARK(BM_BuildReadFlags2MB)->Unit(benchmark::kMillisecond);

// A picture of colour ramps, so the thumbnail averages differing pixels.
std::vector<uint8_t> Ramp(int w, int h, int alpha) {
    nuv::bmpwriter::Picture p;
    p.width = w;
    p.height = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.bgr.insert(p.bgr.end(), {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x + y)});
    if (alpha >= 0) p.alpha.assign(static_cast<size_t>(w * h), static_cast<uint8_t>(alpha));
    return nuv::bmpwriter::Encode(p, alpha >= 0 ? nuv::bmpwriter::Kind::Rgb24Alpha : nuv::bmpwriter::Kind::Rgb24);
}

// The application on the headless platform, its display in the format asked for, and a story
// standing on its first page: a background, two characters and a line of text in the window.
class Stage {
public:
    static Stage& Get(uint32_t format) {
        static Stage stage;
        g_pApp = stage.m_app.get();
        stage.UseFormat(format);
        return stage;
    }
    CGameApp* App() { return m_app.get(); }
    bool ok = false;

private:
    Stage() {
        setenv("NUV_PLATFORM", "headless", 0);
        setenv("NUV_AUDIO", "null", 1);
        m_window = bench::MakeWindow("PersistenceBench", 800, 600);
        CDIB::InitBlendTables();
        m_app = std::make_unique<CGameApp>();
        g_pApp = m_app.get();
        std::string error;
        arcpack::ArchiveWriter pictures(true), scripts(true);
        pictures.Add("bg.bmp", Ramp(800, 600, -1), &error);
        pictures.Add("chr.bmp", Ramp(300, 500, 200), &error);
        scripts.Add("main.txt",
                    Text("<BgSet bg.bmp>\r\n<ChrSet 1,chr.bmp,100,50>\r\n<ChrSet 2,chr.bmp,450,50>\r\n<UpDate>\r\n"
                         "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\x81\x41\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD"
                         "\x81\x42<KW>\r\n"),
                    &error);
        pictures.WriteTo((Folder() / "Pict.arc").string(), &error);
        scripts.WriteTo((Folder() / "Story.arc").string(), &error);
        m_app->GetPictArchive()->SetKey(kArchiveIndexKey);
        m_app->GetPictArchive()->Open((Folder() / "Pict.arc").string().c_str());
        m_scripts.SetKey(kArchiveIndexKey);
        m_scripts.Open((Folder() / "Story.arc").string().c_str());
    }

    // The display remade in `format` and the story started again on it.
    void UseFormat(uint32_t format) {
        if (format == m_format) return;
        m_format = format;
        setenv("NUV_DISPLAY_BPP", format == 565 ? "16" : "32", 1);
        CDirectDrawManager* manager = GetDirectDrawManager();
        m_primary = std::make_unique<CDirectDrawSurface>();
        ok = manager->Init(m_window, 0, 0) == 0 && manager->CreatePrimarySurface(m_primary.get()) == 0 &&
             manager->GetPixelFormat() == format;
        CDirectDrawSurface* back = m_app->GetDraw()->GetSecondarySurface();
        back->Release();
        ok = ok && back->Create(800, 600, CDirectDrawSurface::kSystemMemory) == 0;
        CScript* script = m_app->GetScript();
        CGameMain* main = m_app->GetGameMain();
        script->SetScriptArchive(&m_scripts);
        script->GetGameData().AllocSaveBuffers();
        main->SetSources(script, m_app->GetPictArchive());
        main->StartScript("main.txt");
        main->Start();
        bool page = false;
        for (int i = 0; i < 60 && !page; ++i) {
            nuv::headless::Advance(33);
            m_app->GetTaskList()->Run(0);
            m_app->GetTaskList()->Run(1);
            page = main->IsPageWaiting() != 0;
        }
        ok = ok && page;
    }

    HWND m_window = nullptr;
    std::unique_ptr<CGameApp> m_app;
    std::unique_ptr<CDirectDrawSurface> m_primary;
    CArchive m_scripts;
    uint32_t m_format = 0;
};

// Argument: the display's pixel format (8888 as the player runs, or 565).
void BM_SaveWhole(benchmark::State& state) {
    const uint32_t format = static_cast<uint32_t>(state.range(0));
    Stage& stage = Stage::Get(format);
    if (!stage.ok) return state.SkipWithError("no story on a page in that format");
    CGameData& data = stage.App()->GetScript()->GetGameData();
    CGameMain* main = stage.App()->GetGameMain();
    const std::string path = (Folder() / "File1.sav").string();
    for (auto _ : state) {
        std::memcpy(data.GetState()->images, main->GetImagePool().GetEntries(), sizeof data.GetState()->images);
        if (!data.SaveFile(path.c_str())) return state.SkipWithError("the save failed");
    }
    state.counters["goal_ms"] = kSaveGoalMs;
    state.SetLabel(std::to_string(format) + ", goal: under 20 ms");
}
BENCHMARK(BM_SaveWhole)->Arg(8888)->Arg(565)->Unit(benchmark::kMillisecond);

// The save's screen: a fresh 800x600 surface, the highlighted scene and the windows drawn into it.
void BM_SaveCompose(benchmark::State& state) {
    Stage& stage = Stage::Get(static_cast<uint32_t>(state.range(0)));
    if (!stage.ok) return state.SkipWithError("no story on a page in that format");
    CGameMain* main = stage.App()->GetGameMain();
    const ScriptState& story = *stage.App()->GetScript()->GetGameData().GetState();
    for (auto _ : state) {
        CDirectDrawSurface screen;
        screen.Create(800, 600, CDirectDrawSurface::kSystemMemory);
        main->ComposeLayersHighlighted(&screen, story.currentLayers);
        main->DrawWindows(&screen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SaveCompose)->Arg(8888)->Arg(565)->Unit(benchmark::kMillisecond);

// The thumbnail of a composed screen in the display's format.
void BM_SaveThumbnail(benchmark::State& state) {
    Stage& stage = Stage::Get(static_cast<uint32_t>(state.range(0)));
    if (!stage.ok) return state.SkipWithError("no story on a page in that format");
    CDirectDrawSurface screen;
    screen.Create(800, 600, CDirectDrawSurface::kSystemMemory);
    stage.App()->GetGameMain()->ComposeLayersHighlighted(
        &screen, stage.App()->GetScript()->GetGameData().GetState()->currentLayers);
    std::vector<uint8_t> header(savefile::kHeaderBlock);
    for (auto _ : state) {
        MakeSaveThumbnail(header.data(), &screen);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SaveThumbnail)->Arg(8888)->Arg(565)->Unit(benchmark::kMillisecond);

void BM_SaveScramble(benchmark::State& state) {
    std::vector<uint8_t> body(savefile::kBodySize, 7);
    for (auto _ : state) {
        ScrambleBytes(false, savefile::kSaveBodyKey, body.data(), body.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SaveScramble)->Unit(benchmark::kMillisecond);

// The file replaced whole, flushed before it takes the old one's name.
void BM_SaveWriteWholeFile(benchmark::State& state) {
    const std::vector<uint8_t> bytes(savefile::kFileSize, 7);
    const std::string path = (Folder() / "File2.sav").string();
    for (auto _ : state) benchmark::DoNotOptimize(nuv::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));
}
BENCHMARK(BM_SaveWriteWholeFile)->Unit(benchmark::kMillisecond);

}  // namespace
