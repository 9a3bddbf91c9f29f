#pragma once

// Test support: a workspace R with the app folder R / "app" holding the two
// version files and a fake toolchain at the build line's script.

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "bridge/testing/test_app_handle.hpp"
#include "workspace/release_builder.hpp"
#include "workspace/testing/test_files.hpp"

namespace quillamo::testing {

// How the release builder runs the app's build.
inline constexpr std::string_view command_line = "scripts/build-release.sh packaging/release.cmake";

// What the fake toolchain does on each run; the attempt number is counted in
// the app folder's ".attempts".
struct fake_toolchain {
    int lines = 0;                   // "line 1" ... "line N" on standard output
    std::string before_exit{};       // more shell, run after the lines
    std::vector<std::string> debs{}; // dropped into the installer folder
    std::vector<int> exits{0};       // exit code of attempt 1, 2, ...; the last repeats
};

inline std::string fake_toolchain_script(const fake_toolchain& fake)
{
    std::string debs;
    for (const auto& name : fake.debs) {
        debs += fmt::format(" '{}'", name);
    }
    std::string exits;
    for (std::size_t i = 0; i < fake.exits.size(); ++i) {
        exits +=
            fmt::format("{}) exit {} ;; ", i + 1 < fake.exits.size() ? std::to_string(i + 1) : "*",
                        fake.exits[i]);
    }
    return fmt::format(R"(#!/bin/sh
n=$(( $(cat .attempts 2>/dev/null || echo 0) + 1 )); echo $n > .attempts
i=1; while [ $i -le {} ]; do echo "line $i"; i=$((i + 1)); done
{}
mkdir -p build-release/installers
for f in{}; do echo "attempt $n" > "build-release/installers/$f"; done
case $n in {}esac
)",
                       fake.lines, fake.before_exit, debs, exits);
}

inline constexpr std::string_view sample_host_config = "{\n  \"version\": \"0.1.7\"\n}\n";
inline constexpr std::string_view sample_manifest =
    "{\r\n  \"name\": \"web\",\r\n  \"version\": \"0.1.7\",\r\n  \"x\": {\"version\": \"1\"}\r\n}";

class release_tree {
public:
    using clock_ms = std::chrono::milliseconds;

    release_tree()
    {
        put(app() / "packaging/host-config.json", sample_host_config);
        put(app() / "web/package.json", sample_manifest);
    }

    const std::filesystem::path& root() const { return m_dir.path(); }
    std::filesystem::path app() const { return root() / "app"; }
    std::filesystem::path releases() const { return root() / "releases"; }
    std::filesystem::path installers() const { return app() / "build-release/installers"; }

    void toolchain(const fake_toolchain& fake) const
    {
        const auto script = app() / "scripts/build-release.sh";
        put(script, fake_toolchain_script(fake));
        ::chmod(script.c_str(), 0755);
    }

    // The build constants for this tree; the monotonic clock moves on 617 ms
    // at each reading, the wall clock stands still, sleeps are only noted.
    workspace::release_context context()
    {
        auto context = workspace::make_release_context(workspace::workspace_paths(app()));
        context.monotonic_now = [ticks = m_ticks] {
            return std::chrono::steady_clock::time_point{} + clock_ms(617) * (*ticks)++;
        };
        context.wall_now = [] { return std::chrono::system_clock::time_point{} + wall_time; };
        context.sleep = [this](clock_ms wait) { m_sleeps.push_back(wait); };
        return context;
    }

    static constexpr clock_ms wall_time{1'700'000'000'123};

    // Collects what the build logs, as "level|line".
    workspace::release_log log()
    {
        return [this](std::string_view level, std::string_view line) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(fmt::format("{}|{}", level, line));
        };
    }

    std::vector<std::string> lines()
    {
        std::lock_guard lock(m_mutex);
        return m_lines;
    }

    const std::vector<clock_ms>& sleeps() const { return m_sleeps; }

private:
    temp_folder m_dir;
    std::shared_ptr<int> m_ticks = std::make_shared<int>(0);
    std::vector<clock_ms> m_sleeps;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

} // namespace quillamo::testing
