// Presenting one full 800x600 frame to the window (the primary surface's Blt, format conversion
// included) in every display format, beside a plain memcpy of the same 800x600 32-bit frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/DDraw.h"
#include "platform/Window.h"

namespace {

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

HWND BenchWindow() {
    static HWND hwnd = [] {
        setenv("NUV_PLATFORM", "headless", 0);
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "PresentBench";
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(0, "PresentBench", "bench", 0x00CA0000, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                 nullptr);
        RECT r{0, 0, 800, 600};
        AdjustWindowRectEx(&r, 0x00CA0000, FALSE, 0);
        MoveWindow(h, 0, 0, r.right - r.left, r.bottom - r.top, FALSE);
        return h;
    }();
    return hwnd;
}

void Present(benchmark::State& state, int bits) {
    HWND hwnd = BenchWindow();
    setenv("NUV_DISPLAY_BPP", std::to_string(bits).c_str(), 1);
    IDirectDraw* dd = nullptr;
    DirectDrawCreate(nullptr, &dd, nullptr);
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* primary = nullptr;
    dd->CreateSurface(&d, &primary, nullptr);
    IDirectDrawClipper* clipper = nullptr;
    dd->CreateClipper(0, &clipper, nullptr);
    clipper->SetHWnd(0, hwnd);
    primary->SetClipper(clipper);
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 800;
    d.dwHeight = 602;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* back = nullptr;
    dd->CreateSurface(&d, &back, nullptr);
    back->Lock(nullptr, &d, 0, nullptr);
    auto* bytes = static_cast<uint8_t*>(d.lpSurface);
    for (size_t i = 0; i < static_cast<size_t>(d.lPitch) * 602; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    RECT from{0, 0, 800, 600}, to{o.x, o.y, o.x + 800, o.y + 600};
    for (auto _ : state) {
        primary->Blt(&to, back, &from, DDBLT_WAIT, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 4);
    back->Release();
    clipper->Release();
    primary->Release();
    dd->Release();
}

void BM_PresentFrame555(benchmark::State& s) { Present(s, 15); }
void BM_PresentFrame565(benchmark::State& s) { Present(s, 16); }
void BM_PresentFrame888(benchmark::State& s) { Present(s, 24); }
void BM_PresentFrame8888(benchmark::State& s) { Present(s, 32); }

void BM_Memcpy800x600x4(benchmark::State& state) {
    std::vector<uint8_t> a(800 * 600 * 4, 1), b(800 * 600 * 4);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 800 * 600 * 4);
}

BENCHMARK(BM_PresentFrame555)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFrame565)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFrame888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentFrame8888)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy800x600x4)->Unit(benchmark::kMicrosecond);

}  // namespace
