#include "ai/credentials.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "workspace/paths.hpp"
#include "workspace/project_id.hpp"

namespace quillamo::ai {

namespace {

// `bytes` into a fresh file beside `target`, then renamed over it, 0600 throughout.
std::expected<void, std::string> write_private_file(const std::filesystem::path& target,
                                                    std::string_view bytes)
{
    return atomic_write(target, bytes, 0600);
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
