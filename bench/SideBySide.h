// Timing our operation and its anchor in the same rounds, alternately, so the ratio between the
// two holds whatever else the machine does during the run. The benchmark's time is ours; the
// counter "x_<anchor>" is ours divided by the anchor's.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <time.h>

namespace bench {

// <chrono> holds a literal that the CP932 execution character set cannot encode.
inline double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Register with ->UseManualTime().
template <typename Ours, typename Anchor>
void SideBySide(benchmark::State& state, const std::string& anchorName, Ours ours, Anchor anchor) {
    double oursTotal = 0, anchorTotal = 0;
    for (auto _ : state) {
        const double t0 = Now();
        ours();
        benchmark::ClobberMemory();
        const double t1 = Now();
        anchor();
        benchmark::ClobberMemory();
        const double t2 = Now();
        oursTotal += t1 - t0;
        anchorTotal += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    if (anchorTotal > 0) state.counters["x_" + anchorName] = oursTotal / anchorTotal;
}

}  // namespace bench
