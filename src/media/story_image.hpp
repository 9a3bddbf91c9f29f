#pragma once

// Story pages are stored small and square, whatever size the service drew.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace quillamo::media {

inline constexpr int story_image_side = 640;
inline constexpr int story_image_quality = 80;

// A PNG or JPEG (within the image kit's size caps) as a 640 x 640 RGB JPEG of
// quality 80: stretched to the square with Lanczos-3, alpha dropped without
// blending, no metadata carried over. Fails with "File không phải ảnh hợp lệ: {}"
// or "Không nén được ảnh truyện: {}" (the kit's error text).
std::expected<std::vector<std::uint8_t>, std::string>
recompress_story_image(std::span<const std::uint8_t> bytes);

} // namespace quillamo::media
