// Cutting a whole story (2 MB of script) into tokens and labels.
#include <string>

#include <benchmark/benchmark.h>

#include "game/script/ScriptSource.h"

namespace {

// A story-like mix: speaker lines, text lines, commands with parenthesised conditions, labels
// and comments, in Shift-JIS bytes.
std::string MakeStory(size_t size) {
    const std::string speaker = "\x81\x79\x83\x41\x83\x43\x81\x7A";  // 【アイ】
    const std::string text = "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\x81\x41\x90\xA2\x8A\x45\x81\x42";
    std::string s;
    for (int n = 0; s.size() < size; ++n) {
        if (n % 50 == 0) s += "[label" + std::to_string(n) + "]\r\n";
        if (n % 20 == 0) s += "// scene " + std::to_string(n) + "\r\n";
        s += "<BgSet bg" + std::to_string(n % 30) + ".bmp,0,0>\r\n";
        s += speaker + "\r\n";
        s += text + text + "\r\n";
        s += text + "{heart}" + text + "\r\n";
        s += "<If (flag" + std::to_string(n % 7) + ">1),label" + std::to_string(n / 50 * 50) + ">\r\n";
        s += "<KW>\r\n";
    }
    return s;
}

void BM_TokeniseStory(benchmark::State& state) {
    const std::string story = MakeStory(2 * 1024 * 1024);
    CScriptSource source;
    for (auto _ : state) {
        source.Parse(story.c_str());
        benchmark::DoNotOptimize(source.GetTokenCount());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(story.size()));
    state.counters["tokens"] = source.GetTokenCount();
}
BENCHMARK(BM_TokeniseStory)->Unit(benchmark::kMillisecond);

}  // namespace
