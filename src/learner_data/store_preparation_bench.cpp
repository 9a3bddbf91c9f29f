// The memory a start needs for a large learner store, as the peak
// resident-size growth of one call of prepare_store:
//
//   a sound 200 MiB store copied into learner-backups   goal: a few MiB, not the store's size
//   a damaged 200 MiB store put back from its copy      goal: a few MiB, not the store's size
//
// and the time of the copy a first run owes, taken on the main thread at a
// status call while the web view keeps its connection open (look_at_store).
// It is owed from the first status call at which the store exists, when the
// store holds the page's first records (a few KiB); 1 and 10 MiB show how
// the time grows (the web view's origin quota is 5 MB of UTF-16 text):
//
//   goal: under 50 ms at 1 MiB
//
//   build/src/learner_data/learner_data_bench

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>

#include "bench_measure.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/store_check.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/large_store.hpp"

namespace {

using namespace quillamo;

constexpr std::int64_t first_start = 1'797'336'000'000; // 2026-12-15, mid-day
constexpr std::int64_t day_ms = 24 * 3600 * 1000;

void large_store_start(benchmark::State& state)
{
    const int mib = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const testing::temp_folder dir;
        const auto paths = learner_data::store_paths_in(dir.path());
        learner_data::testing::write_large_store(paths.database, mib);

        bool copied = false;
        state.counters["copy_peak_growth_MiB"] = test_support::peak_growth_mib([&] {
            const auto done = learner_data::prepare_store(paths, first_start);
            copied = done && done->copy_taken;
        });
        std::filesystem::resize_file(paths.database,
                                     std::filesystem::file_size(paths.database) / 2);
        // What the copy freed goes back to the system, so the restore's own peak shows.
        ::malloc_trim(0);
        bool restored = false;
        state.counters["restore_peak_growth_MiB"] = test_support::peak_growth_mib([&] {
            const auto done = learner_data::prepare_store(paths, first_start + day_ms);
            restored = done && done->restored;
        });
        if (!copied || !restored) {
            state.SkipWithError("the store was not copied and put back");
        }
    }
    state.counters["store_MiB"] = mib;
}
BENCHMARK(large_store_start)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);

void owed_copy(benchmark::State& state)
{
    const testing::temp_folder dir;
    const auto paths = learner_data::store_paths_in(dir.path());
    learner_data::testing::write_large_store(paths.database, static_cast<int>(state.range(0)));
    sqlite3* webview = nullptr;
    sqlite3_open(paths.database.c_str(), &webview);
    sqlite3_exec(webview, "SELECT count(*) FROM ItemTable", nullptr, nullptr, nullptr);
    std::int64_t now = first_start;
    for (auto _ : state) {
        // Each copy of the same day replaces the one before, so the folder keeps one.
        if (!learner_data::look_at_store(paths, now += 1000).value().copy) {
            state.SkipWithError("no copy taken");
        }
    }
    sqlite3_close(webview);
    state.counters["store_MiB"] = static_cast<double>(state.range(0));
}
BENCHMARK(owed_copy)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
