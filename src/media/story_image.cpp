/*
 * Turns a delivered picture into the stored story page by decoding, resizing and re-encoding in
 * memory; either failure comes back as a message.
 */
#include "media/story_image.hpp"

#include <fmt/format.h>

#include "imagekit/image.hpp"
#include "imagekit/resample.hpp"
#include "media/picture_check.hpp"

namespace quillamo::media {

std::expected<std::vector<std::uint8_t>, std::string>
recompress_story_image(std::span<const std::uint8_t> bytes)
{
    auto decoded = imagekit::decode_rgb(std::as_bytes(bytes));
    if (!decoded) {
        return std::unexpected(not_a_picture(decoded.error()));
    }
    // Each side is scaled on its own: 1000 x 800 shrinks by 0.64 across and 0.8 down.
    const auto square = imagekit::resize_exact(*decoded, story_image_side, story_image_side);
    auto jpeg = imagekit::encode_jpeg(square, story_image_quality);
    if (!jpeg) {
        return std::unexpected(fmt::format("Không nén được ảnh truyện: {}", jpeg.error()));
    }
    return std::vector<std::uint8_t>(jpeg->begin(), jpeg->end());
}

} // namespace quillamo::media
