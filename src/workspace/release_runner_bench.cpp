// run_build_process on a toolchain that prints 200,000 lines of 100 bytes,
// against the same script with its output sent to /dev/null and read through
// a pipe by dd (the least any reader costs), in the same run; also with the
// studio log as the build's log (an event per line, the file written once per
// read, 25 MB in all). Goals: at most 1.3x the script to /dev/null; peak
// memory growth stays flat (under 8 MiB): the output is streamed, never
// collected.

#include <sys/stat.h>

#include <atomic>

#include <fmt/format.h>

#include "bench_measure.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "workspace/release_child.hpp"
#include "workspace/release_runner.hpp"
#include "workspace/release_studio_log.hpp"
#include "workspace/testing/bench_figures.hpp"
#include "workspace/testing/test_files.hpp"

namespace {

// An application whose events go nowhere, as in a window nobody listens to;
// the test handle would keep every one of the 200,000 in memory.
class quiet_app final : public quillamo::app_handle {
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

} // namespace

void quillamo::workspace::release_runner_figures(int runs)
{
    constexpr int lines = 200'000;
    const testing::temp_folder dir;
    testing::put(dir.path() / "print.sh",
                 fmt::format("#!/bin/sh\nyes \"$(printf '%0100d' 0)\" | head -n {}\n", lines));
    ::chmod((dir.path() / "print.sh").c_str(), 0755);

    std::atomic<long> seen{0};
    const release_log count = [&seen](std::string_view, std::string_view) { ++seen; };
    auto ours = [&](const release_log& log) {
        if (!run_build_process(dir.path(), "./print.sh", log)) {
            std::abort();
        }
    };
    auto shell = [&](const char* line) {
        return [&dir, line] {
            auto child = spawn_child({{"/bin/sh", "-c", line}, dir.path(), false});
            if (!child || wait_child(child->pid) != std::optional<int>(0)) {
                std::abort();
            }
        };
    };
    // The least any reader of the output through a pipe and an 8 KiB buffer costs.
    const auto through_pipe = shell("./print.sh 2>&1 | dd bs=8192 of=/dev/null status=none");

    const long rss_before = test_support::status_kib("VmRSS:");
    test_support::reset_peak_rss();
    ours(count);
    const double growth_mib =
        static_cast<double>(test_support::status_kib("VmHWM:") - rss_before) / 1024.0;
    if (seen != lines + 1) { // and the "$ " echo
        std::abort();
    }

    const double runner = test_support::best_seconds(runs, [&] { ours(count); });
    const double reference = test_support::best_seconds(runs, shell("./print.sh >/dev/null 2>&1"));
    const double pipe_floor = test_support::best_seconds(runs, through_pipe);
    quiet_app app(dir.path() / "data");
    const double logged = test_support::best_seconds(runs, [&] { ours(studio_release_log(app)); });
    fmt::print("run_build_process, {} lines of 100 bytes: {:.0f} ms; the same script to "
               "/dev/null {:.0f} ms: ratio {:.2f}x (goal <= 1.3x)\n",
               lines, runner * 1e3, reference * 1e3, runner / reference);
    fmt::print("the same script read through a pipe by dd with an 8 KiB buffer {:.0f} ms: "
               "ratio {:.2f}x; run_build_process against it {:.2f}x\n",
               pipe_floor * 1e3, pipe_floor / reference, runner / pipe_floor);
    fmt::print("with the studio log (an event per line, one write per read): {:.0f} ms: "
               "ratio {:.2f}x\n",
               logged * 1e3, logged / reference);
    fmt::print("peak RSS growth of one run: {:.2f} MiB (goal < 8 MiB)\n", growth_mib);
}
