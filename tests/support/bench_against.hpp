#pragma once

// Our code against a reference in one Google Benchmark: each iteration times
// both in turn, so a busy machine slows them alike. The benchmark's time is
// ours (register it with UseManualTime()). The ratios come from the fastest
// iteration of each, as load on a shared machine only ever adds time; they
// are the counters "best_ms" and "reference_best_ms". The caller turns the
// two into the ratio its goal names.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace quillamo::test_support {

struct best_seconds {
    double ours = 1e100;
    double reference = 1e100;
};

inline double seconds_of(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline best_seconds time_against(benchmark::State& state, const std::function<void()>& ours,
                                 const std::function<void()>& reference)
{
    best_seconds best;
    for (auto _ : state) {
        const double mine = seconds_of(ours);
        state.SetIterationTime(mine);
        best.ours = std::min(best.ours, mine);
        best.reference = std::min(best.reference, seconds_of(reference));
    }
    state.counters["best_ms"] = best.ours * 1e3;
    state.counters["reference_best_ms"] = best.reference * 1e3;
    return best;
}

} // namespace quillamo::test_support
