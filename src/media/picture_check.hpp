#pragma once

// What the model delivers as a picture must be one: pictures are written as
// delivered, so nothing else would notice other bytes.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace quillamo::media {

// "File không phải ảnh hợp lệ: {why}".
std::string not_a_picture(std::string_view why);

// A whole PNG or JPEG within the image kit's size caps (its header walk, no
// decoding), else not_a_picture with what is wrong.
std::expected<void, std::string> check_delivered_picture(std::span<const std::uint8_t> bytes);

} // namespace quillamo::media
