#pragma once

// Magenta background removal: pixels near the key colour #FF00FF become
// transparent, those at a middle distance partly so; colours never change.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

namespace quillamo::ai {

// Keys one 8-bit RGBA buffer in place (R, G, B, A per pixel, any size that is
// a multiple of 4). Distance d = sqrt of the integer (R-255)² + G² + (B-255)²
// in 32-bit float: d ≤ 60 gives A = 0; d < 140 gives A × (d - 60) / 80,
// truncated; farther pixels keep their alpha.
void key_out_magenta(std::span<std::uint8_t> rgba);

// A PNG or JPEG (recognised from its content) decoded to 8-bit RGBA, keyed and
// encoded as PNG of the same size. Fails with "Không đọc được ảnh để tách nền: {}"
// or "Không ghi được PNG sau khi tách nền: {}" (the image kit's error text).
std::expected<std::vector<std::uint8_t>, std::string>
remove_magenta_background(std::span<const std::uint8_t> picture);

} // namespace quillamo::ai
