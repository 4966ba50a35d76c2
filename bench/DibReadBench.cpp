// Reading a packed 800x600 picture from an archive should cost about what its LZSS decode costs:
// the reader adds one file read and row copies, nothing per byte.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/file/Lzss.h"
#include "engine/image/DIB.h"
#include "tools/arcpack/ArchiveWriter.h"
#include "tools/bmpwriter/BmpWriter.h"

namespace {

// Times one packed 800x600 picture at three depths: decoding its stored bytes from memory, reading
// the entry through the archive, and loading it into a CDIB. All three use a single Fixture, built
// on first use, which writes the archive, opens it and keeps a copy of the stored bytes. Each rate
// counts the entry's unpacked size, so the results compare directly and their differences show
// what each layer adds.
constexpr int kWidth = 800, kHeight = 600;

// Gradients under flat shapes, as the demo pictures are drawn.
nuv::bmpwriter::Picture MakePicture() {
    nuv::bmpwriter::Picture p;
    p.width = kWidth;
    p.height = kHeight;
    p.alpha.assign(static_cast<size_t>(kWidth) * kHeight, 255);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Cells of 80x60 form diagonal bands, one flat in every three: cell (0,0) is flat,
            // (1,0) and (2,0) are gradients, (3,0) is flat again.
            bool shape = ((x / 80) + (y / 60)) % 3 == 0;
            p.bgr.push_back(static_cast<uint8_t>(shape ? 40 : x * 255 / kWidth));
            p.bgr.push_back(static_cast<uint8_t>(shape ? 160 : y * 255 / kHeight));
            // The largest sum, 799 + 599 = 1398, gives 233, so the value fits a byte without
            // wrapping.
            p.bgr.push_back(static_cast<uint8_t>(shape ? 220 : (x + y) / 6));
        }
    return p;
}

struct Fixture {
    Fixture() {
        setenv("NUV_PLATFORM", "headless", 0);
        path = (std::filesystem::temp_directory_path() / ("nuvbench" + std::to_string(getpid()) + ".arc")).string();
        arcpack::ArchiveWriter writer(true);
        std::string error;
        writer.Add("bg01.bmp", nuv::bmpwriter::Encode(MakePicture(), nuv::bmpwriter::Kind::Rgb24), &error);
        writer.WriteTo(path, &error);
        archive.SetKey(kArchiveIndexKey);
        archive.GetCache()->SetLimit(0);  // as the game runs its archives
        archive.Open(path.c_str());
        const ArchiveIndexValue* v = archive.FindEntry("bg01.bmp");
        entry = v->entry;
        stored.resize(entry.storedSize);
        // Reads the packed bytes straight from their offset in the file, past CArchive, so that
        // the decode benchmark touches no file. A short read aborts, as timing a partial entry
        // would mean nothing.
        std::FILE* f = std::fopen(path.c_str(), "rb");
        std::fseek(f, static_cast<long>(entry.offset), SEEK_SET);
        if (std::fread(stored.data(), 1, stored.size(), f) != stored.size()) std::abort();
        std::fclose(f);
        CDIB::InitBlendTables();
    }
    ~Fixture() { std::filesystem::remove(path); }
    std::string path;
    CArchive archive;
    ArchiveEntry entry{};
    std::vector<uint8_t> stored;
};

Fixture& Data() {
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static keeps the archive from being rebuilt each time.
    static Fixture f;
    return f;
}

void BM_LzssDecodeEntry(benchmark::State& state) {
    Fixture& f = Data();
    std::vector<uint8_t> out(f.entry.size);
    for (auto _ : state) {
        uint32_t n = LzssDecode(f.stored.data(), static_cast<uint32_t>(f.stored.size()), out.data(), f.entry.size);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * f.entry.size);
    state.counters["packed_kB"] = f.stored.size() / 1024.0;
}
BENCHMARK(BM_LzssDecodeEntry)->Unit(benchmark::kMillisecond);

// The archive's part alone (one file read, then the decode), to tell the reader's share from it.
void BM_ArchiveReadEntry(benchmark::State& state) {
    Fixture& f = Data();
    std::vector<uint8_t> out(f.entry.size);
    for (auto _ : state) benchmark::DoNotOptimize(f.archive.ReadFile("bg01.bmp", out.data()));
    state.SetBytesProcessed(state.iterations() * f.entry.size);
}
BENCHMARK(BM_ArchiveReadEntry)->Unit(benchmark::kMillisecond);

void BM_DibReadFromArchive(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        // Made inside the loop, so each pass also pays for the CDIB's construction and
        // destruction.
        CDIB dib;
        if (dib.Read("bg01.bmp", &f.archive) != 0) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(dib.GetBits());
    }
    state.SetBytesProcessed(state.iterations() * f.entry.size);
}
BENCHMARK(BM_DibReadFromArchive)->Unit(benchmark::kMillisecond);

}  // namespace
