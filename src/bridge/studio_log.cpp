/*
 * Formats progress lines with a UTC time of day and sends them two ways: as an event to the page
 * and as text to the log file. Each half catches its own exceptions, so a failure in one does not
 * stop the other. The file half reads a clock, builds the text and hands it to the shared
 * studio_log_file, which picks the descriptor.
 */
#include "bridge/studio_log.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bridge/studio_log_file.hpp"

namespace quillamo::bridge {

std::string studio_log_line(std::int64_t seconds, std::string_view level, std::string_view message)
{
    if (seconds < 0) {
        seconds = 0;
    }
    // Whole days are cut off: 90061 seconds are 25 hours, 1 minute and 1 second, which prints as
    // [01:01:01Z].
    const auto hours = (seconds / 3600) % 24;
    const auto minutes = (seconds / 60) % 60;
    const auto secs = seconds % 60;
    return fmt::format("[{:02}:{:02}:{:02}Z] [{}] {}\n", hours, minutes, secs, level, message);
}

std::filesystem::path studio_log_path(const std::filesystem::path& app_data)
{
    return app_data / "logs" / "studio-generation.log";
}

namespace {

std::int64_t seconds_of(std::chrono::system_clock::time_point at)
{
    const auto since_epoch = at.time_since_epoch();
    // Tests the raw tick count, so a time less than a second before the epoch also takes the zero
    // branch.
    return since_epoch.count() < 0
               ? std::int64_t{0}
               : std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
}

// Appends the lines that `text_at` makes for the current second.
template <class Text>
void append_to_file(const app_handle& app, const studio_clock& clock, Text text_at)
{
    try {
        auto dir = app.app_data_dir();
        // Without an application-data folder there is no place for the file, and the line is
        // dropped.
        if (!dir) {
            return;
        }
        studio_log_file::shared().append(*dir, studio_log_path(*dir), text_at(seconds_of(clock())),
                                         studio_log_limit);
    } catch (...) {
        // The log never reports a failure of its own.
    }
}

void send_event(app_handle& app, std::string_view level, std::string_view message)
{
    try {
        nlohmann::ordered_json payload = nlohmann::ordered_json::object();
        payload["level"] = std::string(level);
        payload["message"] = std::string(message);
        app.emit("studio-log", payload);
    } catch (...) {
        // A failed send is ignored; the line still goes to the file.
    }
}

std::chrono::system_clock::time_point now()
{
    return std::chrono::system_clock::now();
}

} // namespace

void append_studio_log_line(const app_handle& app, std::string_view level, std::string_view message,
                            const studio_clock& clock)
{
    append_to_file(app, clock,
                   [&](std::int64_t seconds) { return studio_log_line(seconds, level, message); });
}

void studio_log(app_handle& app, std::string_view level, std::string_view message)
{
    send_event(app, level, message);
    append_studio_log_line(app, level, message, now);
}

void studio_log_lines(app_handle& app, std::string_view level,
                      std::span<const std::string> messages)
{
    for (const auto& message : messages) {
        send_event(app, level, message);
    }
    // The clock is read once, so all lines of the batch carry the same time. With no messages the
    // text is empty, but the append still opens the file and may create it.
    append_to_file(app, now, [&](std::int64_t seconds) {
        std::string text;
        for (const auto& message : messages) {
            text += studio_log_line(seconds, level, message);
        }
        return text;
    });
}

} // namespace quillamo::bridge
