// Keying magenta out of an RGBA buffer.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ai/magenta_key.hpp"
#include "ai/testing/test_helpers.hpp"
#include "imagekit/image.hpp"

namespace quillamo::ai {
namespace {

// Runs one pixel as a four-byte buffer of its own, so the alpha it returns depends on that pixel
// alone.
std::uint8_t keyed_alpha(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    std::array<std::uint8_t, 4> pixel = {r, g, b, a};
    key_out_magenta(pixel);
    EXPECT_EQ(pixel[0], r); // colours are never touched
    EXPECT_EQ(pixel[1], g);
    EXPECT_EQ(pixel[2], b);
    return pixel[3];
}

TEST(MagentaKey, WorkedValues)
{
    struct pixel_case {
        std::uint8_t r, g, b, a, want;
    };
    // With R and B at 255 the distance is G itself, since d = sqrt(0 + G² + 0), so these rows put
    // a pixel exactly on a radius or one step beside it. G = 139 gives 255 × 79 / 80 = 251.8,
    // truncated to 251.
    const pixel_case cases[] = {
        {255, 0, 255, 255, 0},     // the key colour
        {255, 60, 255, 255, 0},    // exactly at the inner radius
        {255, 61, 255, 255, 3},    // 255 × 1/80 = 3.19, truncated
        {255, 100, 255, 255, 127}, // half way: 127.5, truncated
        {255, 100, 255, 128, 64},  // the existing alpha is multiplied
        {255, 139, 255, 255, 251},
        {255, 140, 255, 255, 255}, // exactly at the outer radius: untouched
        {255, 255, 255, 255, 255}, // white
        {0, 0, 0, 255, 255},       // black
        {0, 0, 0, 7, 7},
        {255, 0, 255, 0, 0}, // fully transparent stays so
        {200, 200, 200, 0, 0},
        {235, 30, 240, 200, 0},  // near magenta: d = sqrt(400 + 900 + 225) = 39.05
        {180, 30, 220, 255, 89}, // d = sqrt(5625 + 900 + 1225) = 88.03: 255 × 0.3504 = 89.36
    };
    for (const auto& c : cases) {
        // The conversions to int matter for the failure text: a std::uint8_t streams as a
        // character, not as a number.
        EXPECT_EQ(keyed_alpha(c.r, c.g, c.b, c.a), c.want)
            << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a};
    }
}

TEST(MagentaKey, EveryPixelOfABufferOnce)
{
    // Three pixels: the key colour, one far away (d is about 333) and one at d = 100. Their three
    // different results show that the walk advances by whole pixels.
    std::vector<std::uint8_t> rgba = {255, 0, 255, 255, 10, 20, 30, 255, 255, 100, 255, 255};
    key_out_magenta(rgba);
    EXPECT_EQ(rgba,
              (std::vector<std::uint8_t>{255, 0, 255, 0, 10, 20, 30, 255, 255, 100, 255, 127}));
    std::vector<std::uint8_t> none;
    key_out_magenta(none); // an empty buffer is fine
}

// A picture as the model would send it: magenta on the left, white on the
// right, with an anti-aliased border of 8 columns when there is room for one.
std::vector<std::uint8_t> half_magenta(int width, int height, bool jpeg)
{
    // Three bands and no alpha, so the alpha seen after keying starts from the opaque value that
    // decoding to RGBA supplies.
    imagekit::pixel_image image{width, height, 3, {}};
    const int border = width >= 32 ? 8 : 0;
    const int start = (width - border) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // For a width of 32 the border starts at column (32 - 8) / 2 = 12, and green climbs
            // from 25 there to 200 at column 19. Without a border the last case is never reached.
            const int green = x < start ? 0 : x >= start + border ? 255 : (x - start + 1) * 25;
            image.data.insert(image.data.end(), {255, std::uint8_t(green), 255});
        }
    }
    const auto encoded = jpeg ? imagekit::encode_jpeg(image, 90) : imagekit::encode_png(image);
    return {encoded->begin(), encoded->end()};
}

imagekit::pixel_image decoded(const std::vector<std::uint8_t>& png)
{
    EXPECT_EQ(imagekit::sniff_format(std::as_bytes(std::span(png))), imagekit::image_format::png);
    return imagekit::decode_rgba(std::as_bytes(std::span(png))).value();
}

TEST(MagentaRemoval, JpegInPngOutWithARampAtTheBorder)
{
    const auto keyed = remove_magenta_background(half_magenta(32, 8, true));
    ASSERT_TRUE(keyed.has_value()) << keyed.error();
    const auto image = decoded(*keyed);
    ASSERT_EQ(image.bands, 4);
    const auto alpha = [&](int x, int y) { return image.data[(y * 32 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(31, 7), 255);
    // The border's middle (green about 100) is partly transparent.
    EXPECT_GT(alpha(15, 4), 0);
    // Column 15 was drawn with green (15 - 12 + 1) × 25 = 100, which would key to 127. JPEG loss
    // can shift that value, so only a range is checked.
    EXPECT_LT(alpha(15, 4), 255);
}

TEST(MagentaRemoval, PngKeepsItsSizeAndItsTransparency)
{
    imagekit::pixel_image one{1, 1, 4, {255, 0, 255, 255}};
    const auto one_png = imagekit::encode_png(one).value();
    const auto keyed = remove_magenta_background(
        std::span(reinterpret_cast<const std::uint8_t*>(one_png.data()), one_png.size()));
    ASSERT_TRUE(keyed.has_value()) << keyed.error();
    const auto image = decoded(*keyed);
    EXPECT_EQ(image.width, 1);
    EXPECT_EQ(image.data, (std::vector<std::uint8_t>{255, 0, 255, 0}));

    // At width 4 the two left columns are the key colour and the two right ones white, in both
    // rows. The input has three bands, yet the output carries an alpha of 0 or 255 per pixel.
    const auto plain = decoded(remove_magenta_background(half_magenta(4, 2, false)).value());
    EXPECT_EQ(plain.data,
              (std::vector<std::uint8_t>{255, 0,   255, 0,   255, 0,   255, 0,   255, 255, 255,
                                         255, 255, 255, 255, 255, 255, 0,   255, 0,   255, 0,
                                         255, 0,   255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST(MagentaRemoval, RefusesWhatIsNoPicture)
{
    const std::string_view gif = "GIF89a\x01\x00\x01\x00";
    const std::vector<std::vector<std::uint8_t>> refused = {
        {},
        {'n', 'o', 't'},
        {gif.begin(), gif.end()},
        [] {
            // Half of a PNG still begins with the PNG signature, so here it is the missing data,
            // not an unknown format, that must be refused.
            auto cut = half_magenta(8, 8, false);
            cut.resize(cut.size() / 2);
            return cut;
        }(),
    };
    for (const auto& bytes : refused) {
        const auto message = quillamo::testing::error_of(remove_magenta_background(bytes));
        EXPECT_TRUE(message.starts_with("Không đọc được ảnh để tách nền: ")) << message;
        // The prefix alone is not enough: the reason must follow it.
        EXPECT_GT(message.size(), std::string_view("Không đọc được ảnh để tách nền: ").size());
    }
}

} // namespace
} // namespace quillamo::ai
