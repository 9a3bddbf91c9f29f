#include "imagekit/image.hpp"

#include "imagekit/picture_header.hpp"

#include <vips/vips.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

#include <fmt/format.h>

namespace quillamo::imagekit {

namespace {

void init_vips_once()
{
    static std::once_flag once;
    std::call_once(once, [] { VIPS_INIT("quillamo"); });
}

struct image_unref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using image_ptr = std::unique_ptr<VipsImage, image_unref>;

// libvips's pending error text, lines joined, then cleared.
std::string vips_message()
{
    char* copied = vips_error_buffer_copy();
    std::string text = copied != nullptr ? copied : "";
    g_free(copied);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    std::ranges::replace(text, '\n', ';');
    return text.empty() ? std::string("libvips failed") : text;
}

// Replaces `image` with the result of `step`, or answers libvips's message.
template <class Step> std::expected<void, std::string> apply(image_ptr& image, Step step)
{
    VipsImage* out = nullptr;
    if (step(image.get(), &out) != 0) {
        return std::unexpected(vips_message());
    }
    image.reset(out);
    return {};
}

std::expected<image_ptr, std::string> open_header(std::span<const std::byte> bytes,
                                                  image_format format)
{
    auto* data = const_cast<std::byte*>(bytes.data()); // libvips reads, never writes
    VipsImage* opened = nullptr;
    const int failed =
        format == image_format::png
            ? vips_pngload_buffer(data, bytes.size(), &opened, "access", VIPS_ACCESS_SEQUENTIAL,
                                  "fail_on", VIPS_FAIL_ON_ERROR, nullptr)
            : vips_jpegload_buffer(data, bytes.size(), &opened, "access", VIPS_ACCESS_SEQUENTIAL,
                                   "fail_on", VIPS_FAIL_ON_ERROR, nullptr);
    if (failed != 0) {
        return std::unexpected(vips_message());
    }
    return image_ptr(opened);
}

// Converts to 8-bit sRGB, with an alpha band (255 where the picture has
// none) when `with_alpha`, else without one.
std::expected<void, std::string> to_srgb8(image_ptr& image, bool with_alpha)
{
    const bool has_alpha = vips_image_hasalpha(image.get()) != 0;
    if (has_alpha && !with_alpha) {
        const int colour_bands = vips_image_get_bands(image.get()) - 1;
        if (auto done = apply(image,
                              [&](VipsImage* in, VipsImage** out) {
                                  return vips_extract_band(in, out, 0, "n", colour_bands, nullptr);
                              });
            !done) {
            return done;
        }
    }
    if (auto done = apply(image,
                          [](VipsImage* in, VipsImage** out) {
                              return vips_colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
                          });
        !done) {
        return done;
    }
    if (vips_image_get_format(image.get()) != VIPS_FORMAT_UCHAR) {
        if (auto done =
                apply(image, [](VipsImage* in,
                                VipsImage** out) { return vips_cast_uchar(in, out, nullptr); });
            !done) {
            return done;
        }
    }
    if (with_alpha && !has_alpha) {
        if (auto done = apply(image,
                              [](VipsImage* in, VipsImage** out) {
                                  return vips_bandjoin_const1(in, out, 255.0, nullptr);
                              });
            !done) {
            return done;
        }
    }
    const int bands = with_alpha ? 4 : 3;
    if (vips_image_get_bands(image.get()) != bands) {
        return std::unexpected(fmt::format("{} bands after conversion to {}",
                                           vips_image_get_bands(image.get()),
                                           with_alpha ? "RGBA" : "RGB"));
    }
    return {};
}

struct region_unref {
    void operator()(VipsRegion* region) const { g_object_unref(region); }
};

// The samples of `image` (in its own format), computed now, top to bottom in
// strips straight into the result: one copy of the picture, and every
// decoder error reaches us.
std::expected<std::vector<std::uint8_t>, std::string> write_to_memory(VipsImage* image)
{
    constexpr int strip = 64;
    const int width = vips_image_get_width(image);
    const int height = vips_image_get_height(image);
    const auto line = static_cast<std::size_t>(VIPS_IMAGE_SIZEOF_LINE(image));
    std::vector<std::uint8_t> samples(line * static_cast<std::size_t>(height));
    const std::unique_ptr<VipsRegion, region_unref> region(vips_region_new(image));
    for (int top = 0; top < height; top += strip) {
        VipsRect rows{0, top, width, std::min(strip, height - top)};
        if (vips_region_prepare(region.get(), &rows) != 0) {
            return std::unexpected(vips_message());
        }
        for (int y = top; y < top + rows.height; ++y) {
            std::memcpy(samples.data() + static_cast<std::size_t>(y) * line,
                        VIPS_REGION_ADDR(region.get(), 0, y), line);
        }
    }
    return samples;
}

pixel_image with_samples(VipsImage* image, std::vector<std::uint8_t> samples)
{
    return {vips_image_get_width(image), vips_image_get_height(image), vips_image_get_bands(image),
            std::move(samples)};
}

// Decodes a checked PNG or JPEG to 8-bit sRGB, with or without alpha.
std::expected<pixel_image, std::string> decode_8bit(std::span<const std::byte> bytes,
                                                    bool with_alpha)
{
    const auto header = check_picture(bytes);
    if (!header) {
        return std::unexpected(header.error());
    }
    init_vips_once();
    auto image = open_header(bytes, header->format);
    if (!image) {
        return std::unexpected(image.error());
    }
    // Decode straight from the loader: a later step would hide its errors.
    auto decoded = write_to_memory(image->get());
    if (!decoded) {
        return std::unexpected(decoded.error());
    }
    VipsImage* loaded = image->get();
    if (vips_image_get_bands(loaded) == (with_alpha ? 4 : 3) &&
        vips_image_get_format(loaded) == VIPS_FORMAT_UCHAR &&
        vips_image_get_interpretation(loaded) == VIPS_INTERPRETATION_sRGB) {
        return with_samples(loaded, std::move(*decoded));
    }
    image_ptr raw(
        vips_image_new_from_memory(decoded->data(), decoded->size(), vips_image_get_width(loaded),
                                   vips_image_get_height(loaded), vips_image_get_bands(loaded),
                                   vips_image_get_format(loaded)));
    if (!raw) {
        return std::unexpected(vips_message());
    }
    raw->Type = vips_image_get_interpretation(loaded);
    if (auto converted = to_srgb8(raw, with_alpha); !converted) {
        return std::unexpected(converted.error());
    }
    auto converted_samples = write_to_memory(raw.get());
    if (!converted_samples) {
        return std::unexpected(converted_samples.error());
    }
    return with_samples(raw.get(), std::move(*converted_samples));
}

// Encodes `image` with one of libvips's buffer savers; the encoder's message.
template <class Save>
std::expected<std::string, std::string> save_to_string(const pixel_image& image, Save save)
{
    init_vips_once();
    image_ptr wrapped(vips_image_new_from_memory(image.data.data(), image.data.size(), image.width,
                                                 image.height, image.bands, VIPS_FORMAT_UCHAR));
    if (!wrapped) {
        return std::unexpected(vips_message());
    }
    wrapped->Type = image.bands >= 3 ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W;
    void* buffer = nullptr;
    std::size_t length = 0;
    if (save(wrapped.get(), &buffer, &length) != 0) {
        return std::unexpected(vips_message());
    }
    std::string out(static_cast<const char*>(buffer), length);
    g_free(buffer);
    return out;
}

} // namespace

std::optional<image_format> sniff_format(std::span<const std::byte> bytes)
{
    static constexpr unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char jpeg[] = {0xff, 0xd8, 0xff};
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0) {
        return image_format::png;
    }
    if (bytes.size() >= sizeof jpeg && std::memcmp(bytes.data(), jpeg, sizeof jpeg) == 0) {
        return image_format::jpeg;
    }
    return std::nullopt;
}

std::expected<pixel_image, std::string> decode_rgb(std::span<const std::byte> bytes)
{
    return decode_8bit(bytes, false);
}

std::expected<pixel_image, std::string> decode_rgba(std::span<const std::byte> bytes)
{
    return decode_8bit(bytes, true);
}

std::expected<std::string, std::string> encode_jpeg(const pixel_image& image, int quality)
{
    return save_to_string(image, [quality](VipsImage* in, void** buffer, std::size_t* length) {
        return vips_jpegsave_buffer(in, buffer, length, "Q", quality, nullptr);
    });
}

std::expected<std::string, std::string> encode_png(const pixel_image& image)
{
    return save_to_string(image, [](VipsImage* in, void** buffer, std::size_t* length) {
        return vips_pngsave_buffer(in, buffer, length, nullptr);
    });
}

} // namespace quillamo::imagekit
