#pragma once

// Our code against a reference in one Google Benchmark: each iteration times
// both in turn, so a busy machine slows them alike. The benchmark's time is
// ours (register it with UseManualTime()); the reference's mean time is the
// counter "reference_ms". The caller turns the two into the ratio its goal
// names.

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace quillamo::test_support {

struct mean_seconds {
    double ours = 0;
    double reference = 0;
};

inline double seconds_of(const std::function<void()>& fn)
{
    const auto t0 = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline mean_seconds time_against(benchmark::State& state, const std::function<void()>& ours,
                                 const std::function<void()>& reference)
{
    mean_seconds total;
    for (auto _ : state) {
        const double mine = seconds_of(ours);
        state.SetIterationTime(mine);
        total.ours += mine;
        total.reference += seconds_of(reference);
    }
    const auto runs = static_cast<double>(state.iterations());
    const mean_seconds mean{total.ours / runs, total.reference / runs};
    state.counters["reference_ms"] = mean.reference * 1e3;
    return mean;
}

} // namespace quillamo::test_support
