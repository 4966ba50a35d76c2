// A full page of the story's text (197 characters of kana and kanji, the most a page holds) drawn
// into an 800x600 surface through the real font, in the anti-aliased outlined look the message
// windows use. Arguments: display bits (16 or 32), cell size (21 is the new-game cell), and the
// shadow switch (a black anti-aliased copy under every character).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "engine/display/DirectDrawManager.h"
#include "game/data/GameData.h"
#include "game/scene/DrawTextLayout.h"
#include "game/scene/FontRecord.h"
#include "game/script/Script.h"
#include "game/text/FontDraw.h"
#include "platform/Window.h"
#include "bench/BenchWindow.h"
#include "bench/SideBySide.h"

namespace {

int Listed(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM) { return 1; }

// The display at that depth; every surface made afterwards takes its format.
bool UseDisplay(int bits) {
    static HWND window = [] {
        setenv("NUV_PLATFORM", "headless", 0);
        HWND made = bench::MakeWindow("TextBench", 800, 600);
        // The font configuration loads on its own thread from the renderer's set-up on; the
        // program's opening and title take seconds before the first page, so it has loaded by then.
        nuv::StartLoadingFonts();
        EnumFontFamiliesA(nullptr, "ＭＳ ゴシック", Listed, 0);
        return made;
    }();
    static std::map<int, std::unique_ptr<CDirectDrawSurface>> primaries;
    setenv("NUV_DISPLAY_BPP", std::to_string(bits).c_str(), 1);
    auto& primary = primaries[bits];
    primary = std::make_unique<CDirectDrawSurface>();
    return GetDirectDrawManager()->Init(window, 0, 0) == 0 &&
           GetDirectDrawManager()->CreatePrimarySurface(primary.get()) == 0;
}

// 197 characters: the page limit.
const char kPage[] =
    "夕暮れの坂道を上りきると、古い時計塔が見えてきた。鐘はもう何年も鳴っていないと町の人は言うけれど、"
    "私は昨日の夜、確かにその音を聞いた気がする。風が止んで、窓の外がやけに静かになった瞬間だった。"
    "あれは夢だったのだろうか。それとも、誰かが私を呼んでいたのだろうか。答えを知りたくて、今日は学校の帰りに"
    "ここまで来てしまった。扉には錆びた鍵がかかっている。そっと触れると、指先に冷たさが伝わって驚いた。";

void BM_TextPage(benchmark::State& state) {
    const int bits = static_cast<int>(state.range(0));
    const int cell = static_cast<int>(state.range(1));
    const int shadow = static_cast<int>(state.range(2));
    if (!UseDisplay(bits)) {
        state.SkipWithError("no display");
        return;
    }
    auto script = std::make_unique<CScript>();
    SystemData& sys = script->GetGameData().GetSystemData();
    std::memset(&sys, 0, sizeof sys);
    std::strcpy(sys.fontFace, "ＭＳ ゴシック");
    sys.antialias = 1;
    sys.outline = 1;
    sys.shadow = shadow;
    auto font = std::make_unique<CFontDraw>();
    font->Init();
    FontRecord record{};
    record.red = record.green = record.blue = 255;
    record.cellWidth = record.cellHeight = cell;
    std::strcpy(record.face, "ＭＳ ゴシック");
    auto page = std::make_unique<MessageText>();
    ClearMessageText(*page);
    const RECT box{0, 0, 780, 600};
    script->AppendText(*page, 0, record, kPage, box);
    CDirectDrawSurface target;
    target.Create(800, 600, CDirectDrawSurface::kSystemMemory);
    const TextLayoutContext context{font.get(), script.get(), nullptr};
    // Each page goes into a cleared layer, as a new page does; the clearing is not timed.
    auto clear = [&] {
        target.FillRect(0, 0, 800, 600, 0, 0, 0);
        std::memset(target.GetAlphaPlane()->GetData(), 0, 800 * 600);
    };
    double cold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        clear();
        state.ResumeTiming();
        const double t0 = bench::Now();
        DrawTextLayout(&target, *page, 0, 0, 1, context);
        cold = bench::Now() - t0;
    }
    // A cold row's anchor: the same page again, warm, in the same run.
    if (state.max_iterations == 1) {
        constexpr int kWarmPages = 20;
        double warm = 0;
        for (int k = 0; k < kWarmPages; ++k) {
            clear();
            const double t0 = bench::Now();
            DrawTextLayout(&target, *page, 0, 0, 1, context);
            warm += bench::Now() - t0;
        }
        warm /= kWarmPages;
        state.counters["warm_ms"] = warm * 1e3;
        state.counters["x_warm"] = cold / warm;
    }
    state.counters["chars"] = page->charCount;
    state.SetLabel(target.GetPixelFormat() == 8888 ? "8888" : target.GetPixelFormat() == 565 ? "565" : "other");
}
// The first page of a cell size in the process: every glyph is rasterised anew (the glyph cache
// is keyed by cell height, and no other benchmark uses these sizes). One iteration only, since a
// second would be warm; warm_ms is the same page drawn again afterwards. Goal: under 8 ms.
BENCHMARK(BM_TextPage)
    ->Name("BM_TextPageColdGlyphs")
    ->Args({16, 22, 0})
    ->Args({32, 23, 0})
    ->Args({32, 25, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
// 8888 last: the display is left as the other benchmarks expect it.
BENCHMARK(BM_TextPage)
    ->Args({16, 21, 0})
    ->Args({16, 24, 0})
    ->Args({32, 21, 1})
    ->Args({32, 24, 0})
    ->Args({32, 21, 0})
    ->Unit(benchmark::kMillisecond);

}  // namespace
