/*
 * Makes a magenta background transparent: the picture is decoded to RGBA, each pixel's alpha is
 * lowered by its colour's distance from pure magenta, and the result is written as PNG, which can
 * hold alpha. Colour channels are left alone.
 */
#include "ai/magenta_key.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "imagekit/image.hpp"

namespace quillamo::ai {

namespace {

constexpr float inner_radius = 60.0f;
constexpr float outer_radius = 140.0f;
constexpr float ramp_width = outer_radius - inner_radius;
constexpr float alpha_ceiling = 255.0f;

} // namespace

void key_out_magenta(std::span<std::uint8_t> rgba)
{
    // Four bytes per pixel; an incomplete group at the end is left untouched.
    for (std::size_t i = 0; i + 4 <= rgba.size(); i += 4) {
        const int dr = int{rgba[i]} - 255;
        const int dg = int{rgba[i + 1]};
        const int db = int{rgba[i + 2]} - 255;
        const int s = dr * dr + dg * dg + db * db;
        const float d = std::sqrt(static_cast<float>(s));
        std::uint8_t& alpha = rgba[i + 3];
        if (d <= inner_radius) {
            alpha = 0;
        } else if (d < outer_radius) {
            // Between the radii alpha rises linearly: (255, 100, 255) has d = 100, so t = 0.5 and
            // alpha 255 becomes 127. Scaling the old alpha keeps transparent pixels transparent.
            const float t = (d - inner_radius) / ramp_width;
            const float x = std::clamp(static_cast<float>(alpha) * t, 0.0f, alpha_ceiling);
            alpha = static_cast<std::uint8_t>(x);
        }
    }
}

std::expected<std::vector<std::uint8_t>, std::string>
remove_magenta_background(std::span<const std::uint8_t> picture)
{
    auto image = imagekit::decode_rgba(std::as_bytes(picture));
    if (!image) {
        return std::unexpected(fmt::format("Không đọc được ảnh để tách nền: {}", image.error()));
    }
    key_out_magenta(image->data);
    auto png = imagekit::encode_png(*image);
    if (!png) {
        return std::unexpected(fmt::format("Không ghi được PNG sau khi tách nền: {}", png.error()));
    }
    return std::vector<std::uint8_t>(png->begin(), png->end());
}

} // namespace quillamo::ai
