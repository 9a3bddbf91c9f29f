/*
 * Lets authoring go on only when the project root derived from the app folder is a directory.
 */
#include "app/main/authoring_workspace.hpp"

#include <fmt/format.h>

#include "workspace/paths.hpp"

namespace quillamo::app_main {

std::expected<void, std::string> check_authoring_workspace(const std::filesystem::path& app_dir)
{
    const auto root = workspace::workspace_paths(app_dir).project_root();
    // Given an error code, is_directory returns false instead of throwing, so an unreadable path
    // ends here too.
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) {
        return std::unexpected(fmt::format("Không tìm thấy thư mục làm việc: {}", root.string()));
    }
    return {};
}

} // namespace quillamo::app_main
