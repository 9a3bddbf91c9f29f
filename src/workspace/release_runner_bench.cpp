// run_build_process on a toolchain that prints 200,000 lines of 100 bytes,
// against the same script with its output sent to /dev/null and read through
// a pipe by dd (the least any reader costs); also with the studio log as the
// build's log (an event per line, the file written once per read, 25 MB in
// all). Goals: at most 1.3x the script to /dev/null; peak memory growth stays
// flat (under 8 MiB): the output is streamed, never collected.

#include <sys/stat.h>

#include <atomic>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "bench_against.hpp"
#include "bench_measure.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/release_child.hpp"
#include "workspace/release_runner.hpp"
#include "workspace/release_studio_log.hpp"
#include "workspace/testing/test_files.hpp"

namespace {

using namespace quillamo;
using namespace quillamo::workspace;

constexpr int lines = 200'000;

// An application whose events go nowhere, as in a window nobody listens to;
// the test handle would keep every one of the 200,000 in memory.
class quiet_app final : public app_handle {
public:
    explicit quiet_app(std::filesystem::path data) : m_data(std::move(data)) {}
    void emit(std::string_view, const nlohmann::ordered_json&) override {}
    std::expected<std::filesystem::path, std::string> app_data_dir() const override
    {
        return m_data;
    }

private:
    std::filesystem::path m_data;
};

// The folder of the printing toolchain, made once for all the benchmarks.
const std::filesystem::path& toolchain_dir()
{
    static const testing::temp_folder dir;
    static const bool written = [] {
        testing::put(dir.path() / "print.sh",
                     fmt::format("#!/bin/sh\nyes \"$(printf '%0100d' 0)\" | head -n {}\n", lines));
        return ::chmod((dir.path() / "print.sh").c_str(), 0755) == 0;
    }();
    if (!written) {
        std::abort();
    }
    return dir.path();
}

void run_ours(const release_log& log)
{
    if (!run_build_process(toolchain_dir(), "./print.sh", log)) {
        std::abort();
    }
}

// Counts the lines, checking that every one arrived (and the "$ " echo).
void run_counted()
{
    std::atomic<long> seen{0};
    run_ours([&seen](std::string_view, std::string_view) { ++seen; });
    if (seen != lines + 1) {
        std::abort();
    }
}

std::function<void()> shell(const char* line)
{
    return [line] {
        auto child = spawn_child({{"/bin/sh", "-c", line}, toolchain_dir(), false});
        if (!child || wait_child(child->pid) != std::optional<int>(0)) {
            std::abort();
        }
    };
}

const auto to_dev_null = shell("./print.sh >/dev/null 2>&1");
// The least any reader of the output through a pipe and an 8 KiB buffer costs.
const auto through_pipe = shell("./print.sh 2>&1 | dd bs=8192 of=/dev/null status=none");

void run_build_process_peak_memory(benchmark::State& state)
{
    toolchain_dir();
    for (auto _ : state) {
        state.counters["peak_rss_growth_MiB"] = test_support::peak_growth_mib(run_counted);
    }
    state.SetLabel("goal < 8 MiB");
}
BENCHMARK(run_build_process_peak_memory)->Iterations(1)->Unit(benchmark::kMillisecond);

void run_build_process_vs_script_to_dev_null(benchmark::State& state)
{
    const auto best = test_support::time_against(state, run_counted, to_dev_null);
    state.counters["ratio"] = best.ours / best.reference;
    state.SetLabel("goal <= 1.3x");
}
BENCHMARK(run_build_process_vs_script_to_dev_null)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

void dd_pipe_vs_script_to_dev_null(benchmark::State& state)
{
    const auto best = test_support::time_against(state, through_pipe, to_dev_null);
    state.counters["ratio"] = best.ours / best.reference;
}
BENCHMARK(dd_pipe_vs_script_to_dev_null)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

void run_build_process_vs_dd_pipe(benchmark::State& state)
{
    const auto best = test_support::time_against(state, run_counted, through_pipe);
    state.counters["ratio"] = best.ours / best.reference;
}
BENCHMARK(run_build_process_vs_dd_pipe)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

void studio_log_vs_script_to_dev_null(benchmark::State& state)
{
    quiet_app app(toolchain_dir() / "data");
    const auto best = test_support::time_against(
        state, [&] { run_ours(studio_release_log(app)); }, to_dev_null);
    state.counters["ratio"] = best.ours / best.reference;
}
BENCHMARK(studio_log_vs_script_to_dev_null)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

} // namespace
