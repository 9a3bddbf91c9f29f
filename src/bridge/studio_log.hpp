#pragma once

// The studio log: progress lines of the authoring work, sent to
// the page as the event "studio-log" and appended to
// <app data>/logs/studio-generation.log (kept open between lines, each line
// written at once). Never fails, never throws.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "base/app_handle.hpp"

namespace quillamo::bridge {

// Sends the event, then appends the line with the current time.
void studio_log(app_handle& app, std::string_view level, std::string_view message);

// studio_log for several lines at once: an event for each, then all of them
// appended with one write.
void studio_log_lines(app_handle& app, std::string_view level,
                      std::span<const std::string> messages);

// The clock the file half reads; tests inject their own.
using studio_clock = std::function<std::chrono::system_clock::time_point()>;

// The file half of studio_log, with an injectable clock.
void append_studio_log_line(const app_handle& app, std::string_view level, std::string_view message,
                            const studio_clock& clock);

// "[HH:MM:SSZ] [level] message\n" for `seconds` since the Unix epoch
// (negative counts as 0).
std::string studio_log_line(std::int64_t seconds, std::string_view level, std::string_view message);

// The log file's path under the application-data folder.
std::filesystem::path studio_log_path(const std::filesystem::path& app_data);

// Above this length (5 MiB) the file is deleted before the next line.
inline constexpr std::uintmax_t studio_log_limit = 5 * 1024 * 1024;

} // namespace quillamo::bridge
