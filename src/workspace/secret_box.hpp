#pragma once

// Credentials sealed for the settings file: AES-256-GCM with a fresh nonce
// and the member's name as associated data, written as a versioned marker
// followed by the Base64 of nonce, ciphertext and tag.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quillamo::workspace {

using secret_key = std::array<std::uint8_t, 32>;

// The marker that starts every sealed value.
inline constexpr std::string_view sealed_marker = "quillamo-sealed:v1:";

bool is_sealed(std::string_view value);

// A fresh random key; nothing when the system has no random bytes.
std::optional<secret_key> make_secret_key();

// The sealed form of `plain`, bound to `member`; the error is OpenSSL's failure.
std::expected<std::string, std::string> seal(const secret_key& key, std::string_view member,
                                             std::string_view plain);

// The plain text of a sealed value, or nothing when it does not open with
// this key and member (damaged, or sealed elsewhere).
std::optional<std::string> open_sealed(const secret_key& key, std::string_view member,
                                       std::string_view sealed);

} // namespace quillamo::workspace
