#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace quillamo::app_main {

// Authoring writes below the workspace folder (the app folder's parent) and
// would create it; a program installed away from the tree it was built from
// must stop instead. Fails with "Không tìm thấy thư mục làm việc: {path}".
std::expected<void, std::string> check_authoring_workspace(const std::filesystem::path& app_dir);

} // namespace quillamo::app_main
