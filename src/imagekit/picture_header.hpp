#pragma once

// A walk over a PNG's chunks or a JPEG's markers before any decoder sees
// the bytes: the format by signature, the size from the header, and whole
// data (every PNG chunk to IEND with its checksum; a JPEG to its EOI).

#include <cstddef>
#include <expected>
#include <span>
#include <string>

#include "imagekit/image.hpp"

namespace quillamo::imagekit {

struct picture_header {
    image_format format = image_format::png;
    int width = 0;
    int height = 0;
};

// The header of a whole PNG or JPEG within the size caps, or what is wrong.
std::expected<picture_header, std::string> check_picture(std::span<const std::byte> bytes);

} // namespace quillamo::imagekit
