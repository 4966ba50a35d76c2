// The demo's movie (800x600, 30 fps, with sound): the user-interface thread's work per movie
// frame (the stream sample's Update and the copy of the frame surface to the window's client) in
// the 565 and 8888 display formats, and the worker's decoding of every picture and all the sound.
// "p50_ms" is the median of the timed frames; "fps" the pictures decoded a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchWindow.h"
#include "bench/SideBySide.h"
#include "platform/DDraw.h"
#include "platform/Gdi.h"
#include "platform/Headless.h"
#include "platform/Movie.h"
#include "platform/Window.h"
#include "platform/mm/MovieDecoder.h"

namespace {

constexpr char kMovie[] = NUV_DEMO_DIR "/Movie/lighthouse.mpg";

HWND BenchWindow() {
    setenv("NUV_AUDIO", "null", 1);
    return bench::FreshClientWindow("MovieBench");
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void MovieFrame(benchmark::State& state) {
    setenv("NUV_DISPLAY_BPP", state.range(0) == 565 ? "16" : "32", 1);
    HWND hwnd = BenchWindow();
    // The real program's way: the worker decodes on its own, nothing waits for it.
    nuv::headless::SetMovieSynchronous(false);
    IDirectDraw* dd = nullptr;
    IAMMultiMediaStream* stream = nullptr;
    IMediaStream* primary = nullptr;
    IDirectDrawMediaStream* video = nullptr;
    IDirectDrawSurface* surface = nullptr;
    IDirectDrawStreamSample* sample = nullptr;
    char16_t path[260];
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    bool ok = hwnd && DirectDrawCreate(nullptr, &dd, nullptr) == DD_OK &&
              CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_INPROC_SERVER, IID_IAMMultiMediaStream,
                               reinterpret_cast<void**>(&stream)) == S_OK &&
              stream->Initialize(STREAMTYPE_READ, 0, nullptr) == S_OK &&
              stream->AddMediaStream(dd, &MSPID_PrimaryVideo, 0, nullptr) == S_OK &&
              stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER, nullptr) == S_OK &&
              MultiByteToWideChar(CP_ACP, 0, kMovie, -1, path, 260) > 0 && stream->OpenFile(path, 0) == S_OK &&
              stream->GetMediaStream(MSPID_PrimaryVideo, &primary) == S_OK &&
              primary->QueryInterface(IID_IDirectDrawMediaStream, reinterpret_cast<void**>(&video)) == S_OK &&
              video->GetFormat(nullptr, nullptr, &desc, nullptr) == S_OK;
    if (ok) {
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        ok = dd->CreateSurface(&desc, &surface, nullptr) == DD_OK && video->CreateSample(surface, nullptr, 0, &sample) == S_OK &&
             stream->Seek(0) == S_OK && stream->SetState(STREAMSTATE_RUN) == S_OK;
    }
    std::vector<double> times;
    if (ok) {
        for (auto _ : state) {
            // A frame of the game's loop later, and the worker given that frame's time.
            nuv::headless::Advance(33);
            const double t0 = bench::Now();
            if (sample->Update(0, nullptr, nullptr, 0) == MS_S_ENDOFSTREAM) stream->Seek(0);
            HDC window = GetDC(hwnd);
            HDC frame = nullptr;
            if (surface->GetDC(&frame) == DD_OK) {
                BitBlt(window, 0, 0, 800, 600, frame, 0, 0, SRCCOPY);
                surface->ReleaseDC(frame);
            }
            ReleaseDC(hwnd, window);
            const double t1 = bench::Now();
            state.SetIterationTime(t1 - t0);
            times.push_back(t1 - t0);
            // The worker runs between the game's frames.
            timespec pause{0, 20000000};
            nanosleep(&pause, nullptr);
        }
        state.counters["p50_ms"] = Median(times) * 1000;
    } else {
        state.SkipWithError("the demo movie did not open (make build writes it)");
    }
    if (sample) sample->Release();
    if (surface) surface->Release();
    if (video) video->Release();
    if (primary) primary->Release();
    if (stream) stream->Release();
    if (dd) dd->Release();
    nuv::headless::SetMovieSynchronous(true);
}
BENCHMARK(MovieFrame)->Arg(565)->Arg(8888)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

void MovieDecode(benchmark::State& state) {
    auto decoder = nuv::mm::MovieDecoder::Open(kMovie);
    if (!decoder) return state.SkipWithError("the demo movie did not open (make build writes it)");
    std::vector<uint8_t> pixels;
    std::vector<int16_t> sound(4410 * 2);
    int64_t pictures = 0;
    for (auto _ : state) {
        decoder->Rewind();
        int64_t at = 0;
        while (decoder->NextFrame(&pixels, &at)) {
            ++pictures;
            decoder->ReadSound(sound.data(), 1470);  // the sound of one picture, as the worker reads it
        }
        while (decoder->ReadSound(sound.data(), 4410) > 0) {
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kIsRate);
    state.counters["pictures"] = static_cast<double>(pictures) / static_cast<double>(state.iterations());
}
BENCHMARK(MovieDecode)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
