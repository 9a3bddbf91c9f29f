#pragma once

// What the benchmarks measure with: the best wall time of a few runs, and
// this process's memory figures from /proc.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace quillamo::test_support {

// The shortest of `runs` timings of `fn`, in seconds.
inline double best_seconds(int runs, const std::function<void()>& fn)
{
    double best = 1e100;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// A figure of /proc/self/status in KiB ("VmRSS:", "VmHWM:"), or -1.
inline long status_kib(std::string_view key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(key)) {
            return std::atol(line.c_str() + key.size());
        }
    }
    return -1;
}

// Starts a new peak: VmHWM falls back to the present VmRSS.
inline void reset_peak_rss()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace quillamo::test_support
