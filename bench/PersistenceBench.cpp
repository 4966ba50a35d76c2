// The read-flag table built from 2 MB of scripts, and one save file written whole.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "game/data/GameData.h"
#include "engine/image/DirectDrawSurface.h"
#include "game/data/SaveFile.h"
#include "game/data/ScriptState.h"
#include "platform/Files.h"
#include "tools/arcpack/ArchiveWriter.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("nuvbench_persist" + std::to_string(getpid()));
        fs::create_directories(d / "sys");
        std::atexit([] { fs::remove_all(Folder()); });
        return d;
    }();
    return dir;
}

// 40 scripts of about 50 KB, a page every few lines, packed as the game's Script archive is.
const std::string& StoryArchive() {
    static const std::string path = [] {
        arcpack::ArchiveWriter writer(true);
        std::string error;
        const std::string page = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\r\n<BgSet bg01.bmp>\r\n<KW>\r\n";
        for (int i = 0; i < 40; ++i) {
            std::string text;
            while (text.size() < 52 * 1024) text += page;
            writer.Add("story" + std::to_string(i) + ".txt", std::vector<uint8_t>(text.begin(), text.end()), &error);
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
}
BENCHMARK(BM_BuildReadFlags2MB)->Unit(benchmark::kMillisecond);

void BM_WriteSaveFile(benchmark::State& state) {
    auto data = std::make_unique<CGameData>();
    data->AllocSaveBuffers();
    const std::string path = (Folder() / "File1.sav").string();
    for (auto _ : state) benchmark::DoNotOptimize(data->SaveFile(path.c_str()));
}
BENCHMARK(BM_WriteSaveFile)->Unit(benchmark::kMillisecond);

// The parts of a save: the thumbnail of an 800x600 screen, and the file replaced whole (flushed).
void BM_MakeSaveThumbnail(benchmark::State& state) {
    CDirectDrawSurface screen;
    screen.Create(800, 600, CDirectDrawSurface::kSystemMemory);
    std::vector<uint8_t> header(savefile::kHeaderBlock);
    for (auto _ : state) MakeSaveThumbnail(header.data(), &screen);
}
BENCHMARK(BM_MakeSaveThumbnail)->Unit(benchmark::kMillisecond);

void BM_WriteWholeFileOfASave(benchmark::State& state) {
    const std::vector<uint8_t> bytes(savefile::kFileSize, 7);
    const std::string path = (Folder() / "File2.sav").string();
    for (auto _ : state) benchmark::DoNotOptimize(nuv::WriteWholeFile(path.c_str(), bytes.data(), bytes.size()));
}
BENCHMARK(BM_WriteWholeFileOfASave)->Unit(benchmark::kMillisecond);

}  // namespace
