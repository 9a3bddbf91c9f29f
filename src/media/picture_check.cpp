/*
 * Runs the image kit's check over delivered bytes and sets its reason into one fixed message, so
 * success carries no value and failure is ready to show.
 */
#include "media/picture_check.hpp"

#include <fmt/format.h>

#include "imagekit/picture_header.hpp"

namespace quillamo::media {

std::string not_a_picture(std::string_view why)
{
    return fmt::format("File không phải ảnh hợp lệ: {}", why);
}

std::expected<void, std::string> check_delivered_picture(std::span<const std::uint8_t> bytes)
{
    if (auto header = imagekit::check_picture(std::as_bytes(bytes)); !header) {
        return std::unexpected(not_a_picture(header.error()));
    }
    return {};
}

} // namespace quillamo::media
