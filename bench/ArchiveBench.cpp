// Opening a large archive and looking entries up; unpacking a picture-sized LZSS entry.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/file/Lzss.h"
#include "tools/arcpack/ArchiveWriter.h"
#include "tools/arcpack/LzssEncoder.h"

namespace {

// Times the archive reader, the archive writer and the LZSS decoder on generated data. The three
// reader benchmarks share one file that LargeArchive writes on first use, and each sets the index
// key before opening it. The writer benchmark adds entries without writing a file, and the decoder
// benchmark unpacks a computed picture. Set-up stays outside the timed loops.
constexpr int kEntries = 10000;

std::string EntryName(int i) {
    char name[32];
    // Five digits keep every name the same length up to i = 99999, which the largest packer run
    // reaches: 14 characters and the terminator.
    std::snprintf(name, sizeof name, "Pict_%05d.BMP", i);
    return name;
}

// One archive of 10,000 small entries, written once per run.
const std::string& LargeArchive() {
    static const std::string path = [] {
        arcpack::ArchiveWriter writer(false);
        std::string error;
        for (int i = 0; i < kEntries; ++i) writer.Add(EntryName(i), std::vector<uint8_t>(16, uint8_t(i)), &error);
        std::string p = (std::filesystem::temp_directory_path() / ("nuvbench" + std::to_string(getpid()) + ".arc")).string();
        writer.WriteTo(p, &error);
        std::atexit([] { std::filesystem::remove(LargeArchive()); });
        return p;
    }();
    return path;
}

void BM_OpenArchive10000(benchmark::State& state) {
    const std::string& path = LargeArchive();
    CArchive archive;
    archive.SetKey(kArchiveIndexKey);
    for (auto _ : state) benchmark::DoNotOptimize(archive.Open(path.c_str()));
}
BENCHMARK(BM_OpenArchive10000)->Unit(benchmark::kMillisecond);

void BM_FindEntry10000(benchmark::State& state) {
    CArchive archive;
    archive.SetKey(kArchiveIndexKey);
    archive.Open(LargeArchive().c_str());
    std::vector<std::string> names;
    // Every 97th name gives 104 lookups spread from entry 0 to entry 9991; they are formatted here
    // so that the loop times the lookup alone.
    for (int i = 0; i < kEntries; i += 97) names.push_back(EntryName(i));
    size_t k = 0;
    for (auto _ : state) {
        uint32_t size = 0;
        benchmark::DoNotOptimize(archive.GetFileSize(names[k].c_str(), &size));
        k = (k + 1) % names.size();
    }
}
BENCHMARK(BM_FindEntry10000);

void BM_ReadEntry10000(benchmark::State& state) {
    CArchive archive;
    archive.SetKey(kArchiveIndexKey);
    archive.Open(LargeArchive().c_str());
    uint8_t out[16];
    // The entry was added as Pict_05000.BMP, so this read needs a lookup that ignores case.
    // ReadFile is given no buffer size; out must hold the entry's full 16 bytes.
    for (auto _ : state) benchmark::DoNotOptimize(archive.ReadFile("pict_05000.bmp", out));
}
BENCHMARK(BM_ReadEntry10000)->Unit(benchmark::kMicrosecond);

// The packer's name check over many entries (goal: 100,000 entries well under 2 s).
void BM_PackerAddEntries(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i) names.push_back(EntryName(i));
    const std::vector<uint8_t> data(16, 1);
    for (auto _ : state) {
        // A new writer per iteration, since the same names are added again; its construction and
        // destruction are part of the time.
        arcpack::ArchiveWriter writer(false);
        std::string error;
        for (const std::string& name : names)
            if (!writer.Add(name, data, &error)) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(writer);
    }
}
BENCHMARK(BM_PackerAddEntries)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond);

// An 800x600 24-bit picture with gradients, flat areas and noise, as the game's pictures have.
std::vector<uint8_t> Picture() {
    std::vector<uint8_t> p;
    p.reserve(800 * 600 * 3);
    uint32_t noise = 1;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            noise = noise * 1103515245 + 12345;
            bool flat = (x / 100 + y / 100) % 2 == 0;
            // Takes bits 16 to 18, giving 0 to 7, because the low bits of such a generator repeat
            // with short periods.
            uint8_t n = flat ? 0 : static_cast<uint8_t>((noise >> 16) & 7);
            // On noisy squares the sum can pass 255 near the right edge and wraps: x = 799 with n
            // = 7 gives 262, stored as 6.
            p.push_back(static_cast<uint8_t>(x * 255 / 799 + n));
            p.push_back(static_cast<uint8_t>(y * 255 / 599));
            p.push_back(flat ? 200 : static_cast<uint8_t>(n * 8));
        }
    return p;
}

void BM_LzssDecodePicture(benchmark::State& state) {
    const std::vector<uint8_t> picture = Picture();
    const std::vector<uint8_t> packed = arcpack::LzssEncode(picture.data(), picture.size());
    std::vector<uint8_t> out(picture.size());
    for (auto _ : state) {
        LzssDecode(packed.data(), static_cast<uint32_t>(packed.size()), out.data(), static_cast<uint32_t>(out.size()));
        benchmark::ClobberMemory();
    }
    // Compared after the loop, so the check is not timed.
    if (out != picture) state.SkipWithError("decoded picture differs");
    state.counters["packed_bytes"] = static_cast<double>(packed.size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(picture.size()));
}
BENCHMARK(BM_LzssDecodePicture)->Unit(benchmark::kMillisecond);

}  // namespace
