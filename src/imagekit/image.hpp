#pragma once

// The image kit: PNG and JPEG in, scaled and cropped 8-bit pictures out,
// and 8-bit RGBA in and out as PNG (the magenta removal).
// The only code that calls libvips, loaded at first use; its types never
// leave this folder.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillamo::imagekit {

enum class image_format { png, jpeg };

// Pictures larger than this are refused from their header, before any pixel
// is decoded.
inline constexpr int max_side = 16384;
inline constexpr std::int64_t max_pixels = 64LL * 1024 * 1024;

// 8-bit samples, `bands` a pixel, rows packed top to bottom.
struct pixel_image {
    int width = 0;
    int height = 0;
    int bands = 0;
    std::vector<std::uint8_t> data;
};

// The format named by the first bytes (PNG or JPEG signature), if any.
std::optional<image_format> sniff_format(std::span<const std::byte> bytes);

// Decodes a PNG or JPEG (recognised by its signature; nothing else is
// handed to a decoder) to 8-bit RGB; an alpha channel is dropped, not
// blended. The error is the decoder's message.
std::expected<pixel_image, std::string> decode_rgb(std::span<const std::byte> bytes);

// The same to 8-bit RGBA: a picture without alpha gets 255, grey is expanded
// to equal R, G and B, deeper samples are converted to 8 bits.
std::expected<pixel_image, std::string> decode_rgba(std::span<const std::byte> bytes);

// JPEG of a 1- or 3-band picture at `quality` (1 to 100); the encoder's message.
std::expected<std::string, std::string> encode_jpeg(const pixel_image& image, int quality);

// PNG of a 1- to 4-band picture with the encoder's default settings; the
// encoder's message.
std::expected<std::string, std::string> encode_png(const pixel_image& image);

} // namespace quillamo::imagekit
