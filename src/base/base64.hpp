#pragma once

// Base64 of RFC 4648. The encoder writes the standard or the URL-safe
// alphabet, with or without "=" padding. The decoder reads the standard
// alphabet and is strict: the length is a multiple of four, "=" only as the
// final padding, no white space or other characters, and the bits of the last
// symbol beyond the data are zero.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo {

enum class base64_alphabet { standard, url };

struct base64_form {
    base64_alphabet alphabet = base64_alphabet::standard;
    bool padding = true;
};

// The unpadded base64url of JSON Web Tokens (RFC 7515).
inline constexpr base64_form base64url_unpadded{base64_alphabet::url, false};

std::string base64_encode(std::span<const std::uint8_t> bytes, base64_form form = {});

// The bytes, or a description of the first fault ("Invalid symbol 58, offset 4.").
std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text);

} // namespace quillamo
