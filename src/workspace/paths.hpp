#pragma once

// Paths under the application-data folder. The workspace paths
// under the content folder arrive with the workspace issue.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "base/app_handle.hpp"

namespace quillamo::workspace {

// A / "user-content" / "avatar" / "{profileId}.{ext}", both unchanged.
// Creates A / "user-content" with every missing parent (not "avatar").
// Fails with the resolver's error text or the system's error text.
std::expected<std::filesystem::path, std::string>
avatar_path(const app_handle& app, std::string_view profile_id, std::string_view ext);

} // namespace quillamo::workspace
