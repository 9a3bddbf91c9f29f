// What a status call pays for the notice file when it is 300 MB (a file that
// is not ours, left there until the next start keeps it aside): the bounded
// read that tells nothing, against reading it whole as the notice was once
// read.
//
//   goal: under 1 ms and no memory growth, whatever the file's size
//
//   build/src/learner_data/learner_data_bench --benchmark_filter=large_notice

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "bench_against.hpp"
#include "bench_measure.hpp"

#include "base/file_io.hpp"
#include "base/json_text.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/store_notice.hpp"

namespace {

using namespace quillamo;

constexpr std::uintmax_t large_notice_bytes = 300ULL * 1000 * 1000;

// A sparse file of that size, beginning as a notice does.
void make_large_notice(const std::filesystem::path& file)
{
    (void)write_file_in_place(file, std::as_bytes(std::span(std::string_view(R"({"id":"a",)"))));
    std::filesystem::resize_file(file, large_notice_bytes);
}

void whole_read(const std::filesystem::path& file)
{
    const auto text = read_file(file);
    benchmark::DoNotOptimize(text ? parse_json_text(*text).has_value() : false);
}

void large_notice(benchmark::State& state)
{
    const testing::temp_folder dir;
    const auto file = dir.path() / "notice.json";
    make_large_notice(file);
    test_support::time_against(
        state, [&] { benchmark::DoNotOptimize(learner_data::notice_to_tell(file)); },
        [&] { whole_read(file); });
    state.counters["peak_growth_MiB"] = test_support::peak_growth_mib(
        [&] { benchmark::DoNotOptimize(learner_data::notice_to_tell(file)); });
    state.counters["reference_peak_growth_MiB"] =
        test_support::peak_growth_mib([&] { whole_read(file); });
    state.counters["file_MB"] = static_cast<double>(large_notice_bytes) / 1e6;
}
BENCHMARK(large_notice)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
