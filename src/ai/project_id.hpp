#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace quillamo::ai {

// The "project_id" text of the service-account key file at `path`. Fails with
// "Không đọc được file: {}", "File không phải JSON hợp lệ: {}" (the parser's
// kind of error, line and column only: the key file holds a private key) or
// "File JSON không có trường project_id".
std::expected<std::string, std::string> read_project_id(const std::filesystem::path& path);

} // namespace quillamo::ai
