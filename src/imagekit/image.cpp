/*
 * Decodes PNG and JPEG bytes into 8-bit sRGB pixels and encodes pixels back, through the libvips
 * functions that load_vips() provides. A decode checks the picture, opens it, computes its samples
 * into memory and, unless they already have the wanted layout, wraps them as a new image, converts
 * that and computes again. libvips images are lazy: opening or converting only describes the work,
 * which runs in write_to_memory, so many errors first show up there. Failures travel as strings,
 * mostly libvips's own text.
 */
#include "imagekit/image.hpp"

#include "imagekit/picture_header.hpp"

#include "imagekit/vips_library.hpp"

#include <algorithm>
#include <cstring>
#include <memory>

#include <fmt/format.h>

namespace quillamo::imagekit {

namespace {

// libvips images are GObjects; this gives up one reference, and the image is freed with the last
// one.
struct image_unref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using image_ptr = std::unique_ptr<VipsImage, image_unref>;

// libvips's pending error text, lines joined, then cleared.
std::string vips_message(const vips_library& vips)
{
    char* copied = vips.error_buffer_copy();
    std::string text = copied != nullptr ? copied : "";
    // The copy belongs to the caller and is freed once text holds it; g_free accepts null.
    g_free(copied);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    // Done after the trimming, so "a\nb\n" becomes "a;b" without a trailing semicolon.
    std::ranges::replace(text, '\n', ';');
    return text.empty() ? std::string("libvips failed") : text;
}

// Replaces `image` with the result of `step`, or answers libvips's message.
template <class Step>
std::expected<void, std::string> apply(const vips_library& vips, image_ptr& image, Step step)
{
    VipsImage* out = nullptr;
    // On failure image keeps its old value and nothing is taken over from out.
    if (step(image.get(), &out) != 0) {
        return std::unexpected(vips_message(vips));
    }
    // Only our reference to the input goes; the new image holds its own for as long as it needs
    // the input.
    image.reset(out);
    return {};
}

// Reads the header and leaves the pixels for later. The image refers to bytes without copying
// them, so they must outlive it. Sequential access means that the rows can be read once, from top
// to bottom, which is how write_to_memory asks for them. Any format other than png goes to the
// JPEG loader.
std::expected<image_ptr, std::string>
open_header(const vips_library& vips, std::span<const std::byte> bytes, image_format format)
{
    auto* data = const_cast<std::byte*>(bytes.data()); // libvips reads, never writes
    VipsImage* opened = nullptr;
    const int failed =
        format == image_format::png
            ? vips.pngload_buffer(data, bytes.size(), &opened, "access", VIPS_ACCESS_SEQUENTIAL,
                                  "fail_on", VIPS_FAIL_ON_ERROR, nullptr)
            : vips.jpegload_buffer(data, bytes.size(), &opened, "access", VIPS_ACCESS_SEQUENTIAL,
                                   "fail_on", VIPS_FAIL_ON_ERROR, nullptr);
    if (failed != 0) {
        return std::unexpected(vips_message(vips));
    }
    return image_ptr(opened);
}

// Converts to 8-bit sRGB, with an alpha band (255 where the picture has
// none) when `with_alpha`, else without one.
std::expected<void, std::string> to_srgb8(const vips_library& vips, image_ptr& image,
                                          bool with_alpha)
{
    // Taken once at the start, because the steps below change the bands.
    const bool has_alpha = vips.image_hasalpha(image.get()) != 0;
    if (has_alpha && !with_alpha) {
        // Alpha is the last band, so keeping the bands before it drops it: 4 bands become 3, and
        // grey with alpha becomes plain grey.
        const int colour_bands = vips.image_get_bands(image.get()) - 1;
        if (auto done = apply(vips, image,
                              [&](VipsImage* in, VipsImage** out) {
                                  return vips.extract_band(in, out, 0, "n", colour_bands, nullptr);
                              });
            !done) {
            return done;
        }
    }
    if (auto done = apply(vips, image,
                          [&](VipsImage* in, VipsImage** out) {
                              // Also settles the band count: grey with one band comes out with
                              // three.
                              return vips.colourspace(in, out, VIPS_INTERPRETATION_sRGB, nullptr);
                          });
        !done) {
        return done;
    }
    if (vips.image_get_format(image.get()) != VIPS_FORMAT_UCHAR) {
        if (auto done = apply(
                vips, image,
                [&](VipsImage* in, VipsImage** out) { return vips.cast_uchar(in, out, nullptr); });
            !done) {
            return done;
        }
    }
    if (with_alpha && !has_alpha) {
        if (auto done = apply(vips, image,
                              [&](VipsImage* in, VipsImage** out) {
                                  // Added after the cast to 8 bits, where 255 means fully opaque.
                                  return vips.bandjoin_const1(in, out, 255.0, nullptr);
                              });
            !done) {
            return done;
        }
    }
    const int bands = with_alpha ? 4 : 3;
    // Callers rely on exactly 3 or 4 bands, so a picture that ends up with another number is
    // refused here.
    if (vips.image_get_bands(image.get()) != bands) {
        return std::unexpected(fmt::format("{} bands after conversion to {}",
                                           vips.image_get_bands(image.get()),
                                           with_alpha ? "RGBA" : "RGB"));
    }
    return {};
}

struct region_unref {
    void operator()(VipsRegion* region) const { g_object_unref(region); }
};

// The first byte of row `y` of a region prepared from column 0.
const VipsPel* row_start(const VipsRegion& region, int y)
{
    // The region holds only some rows, the first being valid.top: with a top of 64, row 66 starts
    // 2 * bpl bytes in. bpl is the distance between rows and may be larger than a row.
    return region.data +
           static_cast<std::size_t>(y - region.valid.top) * static_cast<std::size_t>(region.bpl);
}

// The samples of `image` (in its own format), computed now, top to bottom in
// strips straight into the result: one copy of the picture, and every
// decoder error reaches us.
std::expected<std::vector<std::uint8_t>, std::string> write_to_memory(const vips_library& vips,
                                                                      VipsImage* image)
{
    constexpr int strip = 64;
    const int width = vips.image_get_width(image);
    const int height = vips.image_get_height(image);
    // Bytes in one row without padding: 16-bit RGB, 100 pixels wide, takes 2 * 3 * 100 = 600.
    const auto line = static_cast<std::size_t>(vips.format_sizeof_unsafe(image->BandFmt)) *
                      static_cast<std::size_t>(image->Bands) * static_cast<std::size_t>(width);
    std::vector<std::uint8_t> samples(line * static_cast<std::size_t>(height));
    const std::unique_ptr<VipsRegion, region_unref> region(vips.region_new(image));
    for (int top = 0; top < height; top += strip) {
        // The last strip is cut to what is left: a height of 150 gives strips of 64, 64 and 22
        // rows.
        VipsRect rows{0, top, width, std::min(strip, height - top)};
        // This is where libvips decodes or converts the strip.
        if (vips.region_prepare(region.get(), &rows) != 0) {
            return std::unexpected(vips_message(vips));
        }
        for (int y = top; y < top + rows.height; ++y) {
            // Copied row by row, because rows in the region may lie further apart than line bytes.
            std::memcpy(samples.data() + static_cast<std::size_t>(y) * line, row_start(*region, y),
                        line);
        }
    }
    return samples;
}

// The samples must have been computed from this same image, which supplies the size and the band
// count.
pixel_image with_samples(const vips_library& vips, VipsImage* image,
                         std::vector<std::uint8_t> samples)
{
    return {vips.image_get_width(image), vips.image_get_height(image), vips.image_get_bands(image),
            std::move(samples)};
}

// Decodes a checked PNG or JPEG to 8-bit sRGB, with or without alpha.
std::expected<pixel_image, std::string> decode_8bit(std::span<const std::byte> bytes,
                                                    bool with_alpha)
{
    // Runs before libvips is loaded or sees the bytes, and supplies the format that picks the
    // loader.
    const auto header = check_picture(bytes);
    if (!header) {
        return std::unexpected(header.error());
    }
    const auto library = load_vips();
    if (!library) {
        return std::unexpected(library.error());
    }
    const vips_library& vips = **library;
    auto image = open_header(vips, bytes, header->format);
    if (!image) {
        return std::unexpected(image.error());
    }
    // Decode straight from the loader: a later step would hide its errors.
    auto decoded = write_to_memory(vips, image->get());
    if (!decoded) {
        return std::unexpected(decoded.error());
    }
    VipsImage* loaded = image->get();
    // Already the wanted layout, as with an 8-bit sRGB picture of three bands and no alpha asked
    // for: the samples are moved out without a second pass.
    if (vips.image_get_bands(loaded) == (with_alpha ? 4 : 3) &&
        vips.image_get_format(loaded) == VIPS_FORMAT_UCHAR &&
        vips.image_get_interpretation(loaded) == VIPS_INTERPRETATION_sRGB) {
        return with_samples(vips, loaded, std::move(*decoded));
    }
    // Wraps the samples without copying them. decoded is declared earlier and so outlives raw, and
    // it must stay unchanged until the conversion has been computed.
    image_ptr raw(
        vips.image_new_from_memory(decoded->data(), decoded->size(), vips.image_get_width(loaded),
                                   vips.image_get_height(loaded), vips.image_get_bands(loaded),
                                   vips.image_get_format(loaded)));
    if (!raw) {
        return std::unexpected(vips_message(vips));
    }
    // Plain memory says nothing about colour, so the source's interpretation is handed on; the
    // conversion to sRGB starts from it.
    raw->Type = vips.image_get_interpretation(loaded);
    if (auto converted = to_srgb8(vips, raw, with_alpha); !converted) {
        return std::unexpected(converted.error());
    }
    // The steps of to_srgb8 run only now, so their errors can still appear here.
    auto converted_samples = write_to_memory(vips, raw.get());
    if (!converted_samples) {
        return std::unexpected(converted_samples.error());
    }
    return with_samples(vips, raw.get(), std::move(*converted_samples));
}

// Encodes `image` with one of libvips's buffer savers; the encoder's message.
template <class Save>
std::expected<std::string, std::string> save_to_string(const pixel_image& image, Save save)
{
    const auto library = load_vips();
    if (!library) {
        return std::unexpected(library.error());
    }
    const vips_library& vips = **library;
    // Refers to the caller's pixels without a copy; they are needed until save has returned.
    image_ptr wrapped(vips.image_new_from_memory(image.data.data(), image.data.size(), image.width,
                                                 image.height, image.bands, VIPS_FORMAT_UCHAR));
    if (!wrapped) {
        return std::unexpected(vips_message(vips));
    }
    // One or two bands are marked as grey, three or more as sRGB.
    wrapped->Type = image.bands >= 3 ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W;
    void* buffer = nullptr;
    std::size_t length = 0;
    if (save(vips, wrapped.get(), &buffer, &length) != 0) {
        return std::unexpected(vips_message(vips));
    }
    std::string out(static_cast<const char*>(buffer), length);
    // The saver allocated the buffer, and it is released once out has its copy.
    g_free(buffer);
    return out;
}

} // namespace

// Looks at the leading signature only, so a match does not prove that the rest of the picture is
// whole.
std::optional<image_format> sniff_format(std::span<const std::byte> bytes)
{
    static constexpr unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr unsigned char jpeg[] = {0xff, 0xd8, 0xff};
    // The size is compared first, so memcmp does not read past a short input; fewer than three
    // bytes match neither format.
    if (bytes.size() >= sizeof png && std::memcmp(bytes.data(), png, sizeof png) == 0) {
        return image_format::png;
    }
    if (bytes.size() >= sizeof jpeg && std::memcmp(bytes.data(), jpeg, sizeof jpeg) == 0) {
        return image_format::jpeg;
    }
    return std::nullopt;
}

// Alpha is dropped without blending: a transparent pixel keeps the colour stored under it.
std::expected<pixel_image, std::string> decode_rgb(std::span<const std::byte> bytes)
{
    return decode_8bit(bytes, false);
}

// Pictures without alpha come out fully opaque.
std::expected<pixel_image, std::string> decode_rgba(std::span<const std::byte> bytes)
{
    return decode_8bit(bytes, true);
}

// quality is passed on to libvips as "Q" without a check here.
std::expected<std::string, std::string> encode_jpeg(const pixel_image& image, int quality)
{
    return save_to_string(image, [quality](const vips_library& vips, VipsImage* in, void** buffer,
                                           std::size_t* length) {
        return vips.jpegsave_buffer(in, buffer, length, "Q", quality, nullptr);
    });
}

// The bands are passed as they are, so alpha in a four-band image is kept.
std::expected<std::string, std::string> encode_png(const pixel_image& image)
{
    return save_to_string(
        image, [](const vips_library& vips, VipsImage* in, void** buffer, std::size_t* length) {
            return vips.pngsave_buffer(in, buffer, length, nullptr);
        });
}

} // namespace quillamo::imagekit
