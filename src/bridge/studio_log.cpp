#include "bridge/studio_log.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <system_error>

namespace quillamo::bridge {

std::string studio_log_line(std::int64_t seconds, std::string_view level, std::string_view message)
{
    if (seconds < 0) {
        seconds = 0;
    }
    const auto hours = (seconds / 3600) % 24;
    const auto minutes = (seconds / 60) % 60;
    const auto secs = seconds % 60;
    return fmt::format("[{:02}:{:02}:{:02}Z] [{}] {}\n", hours, minutes, secs, level, message);
}

std::filesystem::path studio_log_path(const std::filesystem::path& app_data)
{
    return app_data / "logs" / "studio-generation.log";
}

void append_studio_log_line(const app_handle& app, std::string_view level, std::string_view message,
                            const studio_clock& clock)
{
    try {
        auto dir = app.app_data_dir();
        if (!dir) {
            return;
        }
        const auto path = studio_log_path(*dir);
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            return;
        }
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 &&
            static_cast<std::uintmax_t>(info.st_size) > studio_log_limit) {
            ::unlink(path.c_str()); // a failure leaves the file to be appended to
        }
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            return;
        }
        // The time of the write, read after the open.
        const auto since_epoch = clock().time_since_epoch();
        const auto seconds =
            since_epoch.count() < 0
                ? std::int64_t{0}
                : std::chrono::duration_cast<std::chrono::seconds>(since_epoch).count();
        const std::string line = studio_log_line(seconds, level, message);
        // One append write keeps concurrent lines whole; a short or failed write is ignored.
        ssize_t written;
        do {
            written = ::write(fd, line.data(), line.size());
        } while (written < 0 && errno == EINTR);
        ::close(fd);
    } catch (...) {
        // The log never reports a failure of its own.
    }
}

void studio_log(app_handle& app, std::string_view level, std::string_view message)
{
    try {
        nlohmann::ordered_json payload = nlohmann::ordered_json::object();
        payload["level"] = std::string(level);
        payload["message"] = std::string(message);
        app.emit("studio-log", payload);
    } catch (...) {
        // A failed send is ignored; the line still goes to the file.
    }
    append_studio_log_line(app, level, message, [] { return std::chrono::system_clock::now(); });
}

} // namespace quillamo::bridge
