#pragma once

// The service-account access token of a command: the stored key is read and
// parsed, a fresh assertion is signed and exchanged at the key's token_uri
// (POST, jwt-bearer grant, no redirects, 120 s at most). One token request
// per call; nothing is cached. Neither the key, the assertion nor the token
// ever appears in a message.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "ai/http_post.hpp"
#include "base/app_handle.hpp"

namespace quillamo::ai {

inline constexpr std::chrono::milliseconds token_request_timeout{std::chrono::seconds(120)};

// For the key stored by save_credentials. The failures, in order:
// credentials_path's text; "Chưa cấu hình service-account JSON. Vào Cài đặt
// Vertex để chọn file."; "Không đọc được service-account key: {}";
// "Không khởi tạo được authenticator: {}"; "Không lấy được access token: {}";
// "Access token rỗng".
std::expected<std::string, std::string> get_access_token(const app_handle& app);

// The same for the key file at `path`, through `post`, with the assertion
// issued at `now` (seconds since the epoch).
std::expected<std::string, std::string>
access_token_for_key_file(const std::filesystem::path& path, const post_fn& post, std::int64_t now);

} // namespace quillamo::ai
