// Eight streams mixing and refilling on the null device, and Ogg Vorbis decoding speed.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Headless.h"
#include "sound/buffer/SoundBuffer.h"
#include "sound/manager/SoundManager.h"
#include "sound/ogg/OggVorbis.h"
#include "tools/soundgen/OggEncoder.h"
#include "tools/soundgen/ToneSynth.h"

namespace {

// The virtual clock drives the null device and the refill timer, so runs repeat exactly.
const bool kHeadless = [] {
    setenv("NUV_PLATFORM", "headless", 0);
    setenv("NUV_AUDIO", "null", 0);
    return true;
}();

double ProcessCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

const std::vector<uint8_t>& Music() {
    static const auto file = soundgen::EncodeOgg(soundgen::Tone(330.0, 44100, 2, 44100 * 10, 0.4), 44100, 2, 0.4f);
    return file;
}

// One iteration is one second of audio: eight looping streams mixed and refilled twice.
void BM_EightStreams(benchmark::State& state) {
    (void)kHeadless;
    nuv::headless::Reset();
    CSoundManager manager;
    if (manager.Init(nullptr) != 0) {
        state.SkipWithError("no sound device");
        return;
    }
    std::vector<std::unique_ptr<CSoundBuffer>> streams;
    for (int i = 0; i < 8; ++i) {
        streams.push_back(std::make_unique<CSoundBuffer>());
        manager.CreateBuffer(streams.back().get(), Music().data(), static_cast<uint32_t>(Music().size()), 2);
        streams.back()->SetVolume(-600 * i);
        streams.back()->Play(1);
    }
    double start = ProcessCpuSeconds();
    for (auto _ : state) {
        for (int step = 0; step < 100; ++step) nuv::headless::Advance(10);
    }
    double cpu = ProcessCpuSeconds() - start;
    state.counters["core_percent"] = 100.0 * cpu / static_cast<double>(state.iterations());
    streams.clear();
}
BENCHMARK(BM_EightStreams)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Half-second refills of 44.1 kHz stereo from a ten-second file, looping.
void BM_OggDecode(benchmark::State& state) {
    COggVorbis ogg;
    if (ogg.OpenCopy(Music().data(), static_cast<uint32_t>(Music().size())) != 0) {
        state.SkipWithError("no Ogg fixture");
        return;
    }
    std::vector<uint8_t> refill(88200);
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(ogg.Decode(refill.data(), 88200, 1));
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OggDecode)->Unit(benchmark::kMillisecond);

}  // namespace
