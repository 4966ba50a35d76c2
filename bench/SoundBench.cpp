// Eight streams mixing and refilling on the null device, and Ogg Vorbis decoding speed beside
// vorbisfile's own ov_read of the same stream in the same rounds. The music is music-like (chords
// with overtones and noise, about 128 kbit/s), so the decoder works as hard as on a real score.
#include <benchmark/benchmark.h>

#include <time.h>
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/SideBySide.h"
#include "platform/Headless.h"
#include "sound/buffer/SoundBuffer.h"
#include "sound/manager/SoundManager.h"
#include "sound/ogg/OggVorbis.h"
#include "tools/soundgen/MusicSynth.h"
#include "tools/soundgen/OggEncoder.h"

namespace {

// The virtual clock drives the null device and the refill timer, so runs repeat exactly.
const bool kHeadless = [] {
    setenv("NUV_PLATFORM", "headless", 0);
    setenv("NUV_AUDIO", "null", 0);
    return true;
}();

constexpr uint32_t kSeconds = 10;

double ProcessCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

const std::vector<uint8_t>& Music() {
    static const auto file = soundgen::EncodeOgg(soundgen::Music(44100, 2, 44100 * kSeconds, 1), 44100, 2, 0.4f);
    return file;
}

double KbitPerSecond() { return static_cast<double>(Music().size()) * 8 / 1000 / kSeconds; }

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
    state.counters["kbit_per_s"] = KbitPerSecond();
    streams.clear();
}
BENCHMARK(BM_EightStreams)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// vorbisfile straight over the same bytes, looping at the end: the anchor of our decoder.
struct PlainVorbis {
    explicit PlainVorbis(const std::vector<uint8_t>& bytes) : data(bytes) {
        ov_callbacks cb{};
        cb.read_func = [](void* out, size_t size, size_t count, void* source) -> size_t {
            auto* self = static_cast<PlainVorbis*>(source);
            const size_t n = std::min(size * count, self->data.size() - self->at);
            std::memcpy(out, self->data.data() + self->at, n);
            self->at += n;
            return size ? n / size : 0;
        };
        cb.seek_func = [](void* source, ogg_int64_t offset, int whence) -> int {
            auto* self = static_cast<PlainVorbis*>(source);
            const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(self->at)
                                                                                  : static_cast<ogg_int64_t>(self->data.size());
            if (base + offset < 0 || base + offset > static_cast<ogg_int64_t>(self->data.size())) return -1;
            self->at = static_cast<size_t>(base + offset);
            return 0;
        };
        cb.tell_func = [](void* source) -> long { return static_cast<long>(static_cast<PlainVorbis*>(source)->at); };
        open = ov_open_callbacks(this, &file, nullptr, 0, cb) == 0;
    }
    ~PlainVorbis() {
        if (open) ov_clear(&file);
    }
    void Read(uint8_t* out, int bytes) {
        int section = 0;
        while (bytes > 0) {
            const long n = ov_read(&file, reinterpret_cast<char*>(out), bytes, 0, 2, 1, &section);
            if (n <= 0) {
                ov_pcm_seek(&file, 0);
                continue;
            }
            out += n;
            bytes -= static_cast<int>(n);
        }
    }
    const std::vector<uint8_t>& data;
    size_t at = 0;
    OggVorbis_File file{};
    bool open = false;
};

// Half-second refills of 44.1 kHz stereo from the ten-second file, looping.
void BM_OggDecode(benchmark::State& state) {
    COggVorbis ogg;
    PlainVorbis plain(Music());
    if (ogg.OpenCopy(Music().data(), static_cast<uint32_t>(Music().size())) != 0 || !plain.open) {
        state.SkipWithError("no Ogg fixture");
        return;
    }
    std::vector<uint8_t> refill(88200), other(88200);
    bench::SideBySide(
        state, "ov_read",
        [&] {
            for (int i = 0; i < 20; ++i) benchmark::DoNotOptimize(ogg.Decode(refill.data(), 88200, 1));
        },
        [&] {
            for (int i = 0; i < 20; ++i) plain.Read(other.data(), 88200);
        });
    state.counters["kbit_per_s"] = KbitPerSecond();
}
BENCHMARK(BM_OggDecode)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
