#include "ai/credentials.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "workspace/paths.hpp"
#include "workspace/project_id.hpp"

namespace quillamo::ai {

namespace {

// `bytes` into a fresh file beside `target` (created 0600), then renamed over it.
std::expected<void, std::string> write_private_file(const std::filesystem::path& target,
                                                    std::string_view bytes)
{
    auto temp = make_temp_beside(target); // mkstemp: created 0600
    if (!temp) {
        return std::unexpected(temp.error());
    }
    std::error_code ignored;
    const int fd = ::open(temp->c_str(), O_WRONLY | O_CLOEXEC);
    int err = fd < 0 ? errno : write_all(fd, std::as_bytes(std::span(bytes.data(), bytes.size())));
    if (err == 0 && (::fchmod(fd, 0600) != 0 || ::fsync(fd) != 0)) {
        err = errno;
    }
    if (fd >= 0 && ::close(fd) != 0 && err == 0) {
        err = errno;
    }
    if (err == 0 && ::rename(temp->c_str(), target.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        std::filesystem::remove(*temp, ignored);
        return std::unexpected(errno_text(err));
    }
    return {};
}

} // namespace

std::expected<std::string, std::string> save_credentials(const app_handle& app,
                                                         const std::string& path)
{
    // A path holding NUL would name another file to the system.
    if (path.find('\0') != std::string::npos) {
        return std::unexpected(fmt::format("Không đọc được file: {}", errno_text(EINVAL)));
    }
    auto project_id = workspace::read_project_id(path);
    if (!project_id) {
        return std::unexpected(project_id.error());
    }
    const auto destination = workspace::credentials_path(app);
    if (!destination) {
        return std::unexpected(destination.error());
    }
    const auto bytes = read_file(path);
    const auto copied =
        bytes ? write_private_file(*destination, *bytes) : std::unexpected(bytes.error());
    if (!copied) {
        return std::unexpected(fmt::format("Không sao chép được credentials: {}", copied.error()));
    }
    return std::move(*project_id);
}

} // namespace quillamo::ai
