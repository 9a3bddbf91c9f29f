#pragma once

// This process's memory figures from /proc, for the benchmarks and the
// tests that bound memory.

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>

namespace quillamo::test_support {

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

// How far one call of `fn` raises this process's peak memory above its
// present size, in MiB.
inline double peak_growth_mib(const std::function<void()>& fn)
{
    const long before = status_kib("VmRSS:");
    reset_peak_rss();
    fn();
    return static_cast<double>(status_kib("VmHWM:") - before) / 1024.0;
}

} // namespace quillamo::test_support
