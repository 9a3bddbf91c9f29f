#pragma once

// Storing the service-account key the author chose, as "credentials.json"
// in the application-data folder.

#include <expected>
#include <string>

#include "base/app_handle.hpp"

namespace quillamo::ai {

// Reads the project id of the file at `path` (read_project_id's messages),
// then copies the file byte for byte over the stored key: written 0600 to a
// temporary file and renamed into place, so a failed copy keeps the stored
// key and choosing the stored file itself leaves it whole. Answers the
// project id, or "Không sao chép được credentials: {}".
std::expected<std::string, std::string> save_credentials(const app_handle& app,
                                                         const std::string& path);

} // namespace quillamo::ai
