#pragma once

// The host's diagnostic log (start-up and zeb requests): leveled entries whose sink is
// standard error when QUILLAMO_LOG is set, else nothing. Tests inject a sink.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace quillamo {

enum class log_level { info, warn, error };

std::string_view log_level_name(log_level level);

class diagnostic_log {
public:
    using sink = std::function<void(log_level, std::string_view)>;

    // No sink: every entry is dropped.
    diagnostic_log() = default;
    explicit diagnostic_log(sink target) : m_sink(std::move(target)) {}

    // Standard error when QUILLAMO_LOG is set, else no sink.
    static diagnostic_log from_env();

    void info(std::string_view message) { write(log_level::info, message); }
    void warn(std::string_view message) { write(log_level::warn, message); }
    void error(std::string_view message) { write(log_level::error, message); }
    void write(log_level level, std::string_view message);

private:
    std::mutex m_mutex;
    sink m_sink;
};

} // namespace quillamo
