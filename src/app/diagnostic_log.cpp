/*
 * Hands log entries to an optional sink, one at a time under a mutex, and builds the
 * standard-error sink when the environment asks for it.
 */
#include "app/diagnostic_log.hpp"

#include <cstdio>
#include <cstdlib>

#include <fmt/format.h>

namespace quillamo {

std::string_view log_level_name(log_level level)
{
    switch (level) {
    case log_level::info:
        return "INFO";
    case log_level::warn:
        return "WARN";
    case log_level::error:
        return "ERROR";
    }
    return "INFO";
}

diagnostic_log diagnostic_log::from_env()
{
    // Only presence counts: the value of the variable is not looked at.
    if (std::getenv("QUILLAMO_LOG") == nullptr) {
        return diagnostic_log{};
    }
    return diagnostic_log{[](log_level level, std::string_view message) {
        const std::string line = fmt::format("[{}] {}\n", log_level_name(level), message);
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fflush(stderr);
    }};
}

void diagnostic_log::write(log_level level, std::string_view message)
{
    // Held across the sink call too, so a sink must not write to this same log.
    std::lock_guard lock(m_mutex);
    if (!m_sink) {
        return;
    }
    try {
        m_sink(level, message);
    } catch (...) {
        // The log never disturbs its caller.
    }
}

} // namespace quillamo
