#pragma once

#include <filesystem>
#include <string_view>

#include "content/response.hpp"

namespace quillamo::content {

// The profile-picture folder below the application-data folder: the only
// files the page may read through the asset scheme.
std::filesystem::path avatar_dir(const std::filesystem::path& app_data);

// Answers GET or HEAD of "/<percent-encoded absolute path>" (query ignored):
// 200 with the open file as a streamed body (the transport drops the body of
// a HEAD) when the path lies below avatar_dir(app_data) and is reached
// without following a symbolic link below `app_data` (which may itself be
// reached through one); 403 when it lies elsewhere, when the avatar folder or
// a folder on its way is a link (or missing), when it passes a link or has a
// second name (a hard link); 404 when it is missing or not a regular file;
// 405 for other methods. The file is opened once, without waiting on it, and
// served from that descriptor. The content type comes from the extension in
// any letter case (.png, .jpg/.jpeg, .webp, .gif; else application/octet-stream).
// Every answer carries "Cache-Control: no-store": no cache keeps a picture
// or its URL.
response respond_asset(const std::filesystem::path& app_data, std::string_view method,
                       std::string_view path_and_query);

} // namespace quillamo::content
