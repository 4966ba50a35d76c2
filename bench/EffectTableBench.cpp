// Filling the effect tables for the 800x600 screen, as start-up does when there is no cr.dat.
#include <benchmark/benchmark.h>

#include "engine/math/EffectTable.h"

namespace {

void BM_EffectTablesInit800x600(benchmark::State& state) {
    for (auto _ : state) {
        CEffectTable t;
        if (!t.Init(800, 600)) state.SkipWithError("no memory for the tables");
        benchmark::DoNotOptimize(t.GetIrisMap());
    }
}
BENCHMARK(BM_EffectTablesInit800x600)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
