// Presenting one full 800x600 frame to the window (the primary surface's Blt, format conversion
// included) in every display format. Each round also copies the same window-sized frame with
// memcpy, so "x_memcpy" is the ratio measured side by side, whatever the machine is doing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DDraw.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "bench/BenchWindow.h"
#include "bench/SideBySide.h"

namespace {

void Present(benchmark::State& state, int bits) {
    setenv("NUV_DISPLAY_BPP", std::to_string(bits).c_str(), 1);
    HWND hwnd = bench::FreshClientWindow("PresentBench");
    IDirectDraw* dd = nullptr;
    if (!hwnd || DirectDrawCreate(nullptr, &dd, nullptr) != DD_OK) return state.SkipWithError("no DirectDraw");
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    IDirectDrawClipper* clipper = nullptr;
    IDirectDrawSurface* back = nullptr;
    bool ok = dd->CreateSurface(&d, &primary, nullptr) == DD_OK && dd->CreateClipper(0, &clipper, nullptr) == DD_OK &&
              clipper->SetHWnd(0, hwnd) == DD_OK && primary->SetClipper(clipper) == DD_OK;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 800;
    d.dwHeight = 602;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    ok = ok && dd->CreateSurface(&d, &back, nullptr) == DD_OK && back->Lock(nullptr, &d, 0, nullptr) == DD_OK;
    if (ok) {
        auto* bytes = static_cast<uint8_t*>(d.lpSurface);
        for (size_t i = 0; i < static_cast<size_t>(d.lPitch) * 602; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
        back->Unlock(nullptr);
    }
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    RECT from{0, 0, 800, 600}, to{o.x, o.y, o.x + 800, o.y + 600};
    std::vector<uint8_t> a(800 * 600 * 4, 1), b(800 * 600 * 4);
    if (!ok) return state.SkipWithError("no surfaces");
    bench::SideBySide(
        state, "memcpy",
        [&] {
            if (primary->Blt(&to, back, &from, DDBLT_WAIT, nullptr) != DD_OK) ok = false;
        },
        [&] { std::memcpy(b.data(), a.data(), a.size()); });
    if (!ok) state.SkipWithError("the present failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 4);
    if (back) back->Release();
    if (clipper) clipper->Release();
    if (primary) primary->Release();
    dd->Release();
}

void BM_PresentFrame555(benchmark::State& s) { Present(s, 15); }
void BM_PresentFrame565(benchmark::State& s) { Present(s, 16); }
void BM_PresentFrame888(benchmark::State& s) { Present(s, 24); }
void BM_PresentFrame8888(benchmark::State& s) { Present(s, 32); }

// Goals: 8888 at most 1.5x memcpy of the same bytes, the others at most 3x.
BENCHMARK(BM_PresentFrame555)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFrame565)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFrame888)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFrame8888)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
