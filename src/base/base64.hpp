#pragma once

// Base64 of RFC 4648 with the standard alphabet. The decoder is strict: the
// length is a multiple of four, "=" only as the final padding, no white space
// or other characters, and the bits of the last symbol beyond the data are zero.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo {

std::string base64_encode(std::span<const std::uint8_t> bytes);

// The bytes, or a description of the first fault ("Invalid symbol 58, offset 4.").
std::expected<std::vector<std::uint8_t>, std::string> base64_decode(std::string_view text);

} // namespace quillamo
