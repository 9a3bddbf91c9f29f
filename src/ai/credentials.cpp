/*
 * Checks a chosen key file for a project id, then copies its bytes into the data folder, working
 * out the destination only after the check so that a refused file creates no folder.
 */
#include "ai/credentials.hpp"

#include <cerrno>

#include <fmt/format.h>

#include "ai/project_id.hpp"
#include "base/atomic_write.hpp"
#include "base/data_folder.hpp"
#include "base/error_text.hpp"
#include "base/file_io.hpp"
#include "base/file_name.hpp"

namespace quillamo::ai {

std::expected<std::filesystem::path, std::string> credentials_path(const app_handle& app)
{
    auto data = app.app_data_dir();
    if (!data) {
        return std::unexpected(data.error());
    }
    if (auto made = create_data_folder(*data); !made) {
        return std::unexpected(made.error());
    }
    return *data / "credentials.json";
}

std::expected<std::string, std::string> save_credentials(const app_handle& app,
                                                         const std::string& path)
{
    // System calls end a path at the first NUL, so "key.json\0other" would open "key.json"; it is
    // refused with the text for an invalid argument.
    if (holds_nul(path)) {
        return std::unexpected(fmt::format("Không đọc được file: {}", errno_text(EINVAL)));
    }
    auto project_id = read_project_id(path);
    if (!project_id) {
        return std::unexpected(project_id.error());
    }
    const auto destination = credentials_path(app);
    if (!destination) {
        return std::unexpected(destination.error());
    }
    // The whole file is in memory before writing starts, so source and destination may be the
    // same. Read and write errors share one message prefix.
    const auto bytes = read_file(path);
    // Written 0600 from the first byte (the temporary file is made private).
    const auto copied =
        bytes ? atomic_write(*destination, *bytes, 0600) : std::unexpected(bytes.error());
    if (!copied) {
        return std::unexpected(fmt::format("Không sao chép được credentials: {}", copied.error()));
    }
    return std::move(*project_id);
}

} // namespace quillamo::ai
