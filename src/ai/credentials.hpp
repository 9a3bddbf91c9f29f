#pragma once

// Storing the service-account key the author chose, as "credentials.json"
// in the application-data folder.

#include <expected>
#include <filesystem>
#include <string>

#include "base/app_handle.hpp"

namespace quillamo::ai {

// A / "credentials.json". Creates A with every missing parent. Fails with the
// resolver's error text or the system's error text.
std::expected<std::filesystem::path, std::string> credentials_path(const app_handle& app);

// Reads the project id of the file at `path` (read_project_id's messages),
// then copies the file byte for byte over the stored key: written 0600 to a
// temporary file and renamed into place, so a failed copy keeps the stored
// key and choosing the stored file itself leaves it whole. Answers the
// project id, or "Không sao chép được credentials: {}".
std::expected<std::string, std::string> save_credentials(const app_handle& app,
                                                         const std::string& path);

} // namespace quillamo::ai
