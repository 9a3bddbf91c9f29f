// The image kit: sniffing, refusals before decoding, RGB conversion, our
// Lanczos-3 against libvips's reducer and a direct evaluation, and the
// cover-and-crop geometry.

#include <gtest/gtest.h>

#include <vips/vips.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "imagekit/image.hpp"
#include "imagekit/resample.hpp"

namespace quillamo::imagekit {
namespace {

// Calls `sample` in storage order, row by row and band by band within a pixel, so the pushed
// values already have the layout of pixel_image. A lambda that returns int has its result narrowed
// to 8 bits.
pixel_image make(int width, int height, int bands,
                 const std::function<std::uint8_t(int x, int y, int b)>& sample)
{
    pixel_image image{width, height, bands, {}};
    image.data.reserve(static_cast<std::size_t>(width) * height * bands);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int b = 0; b < bands; ++b) {
                image.data.push_back(sample(x, y, b));
            }
        }
    }
    return image;
}

// Encodes with libvips directly, as a fixture.
std::string save(const pixel_image& image, const char* saver, int bits = 8)
{
    // libvips must be started before any other call to it. Starting it again is harmless, so each
    // user in this file does so for itself.
    VIPS_INIT("imagekit_test");
    // The vips image borrows the samples instead of copying them, so `image` must stay alive until
    // the write below has finished.
    VipsImage* in = vips_image_new_from_memory(image.data.data(), image.data.size(), image.width,
                                               image.height, image.bands, VIPS_FORMAT_UCHAR);
    VipsImage* wide = nullptr;
    // Multiplying by 257 repeats the byte in both halves of the 16-bit sample: 200 becomes 51400,
    // which is 0xC8C8, and 255 becomes 65535. Reducing to the high byte gives the old value back,
    // so 8-bit and 16-bit rows can share their expected numbers. vips_linear1 yields floats here,
    // hence the second cast.
    if (bits == 16) {
        vips_cast_ushort(in, &wide, nullptr);
        VipsImage* scaled = nullptr;
        vips_linear1(wide, &scaled, 257.0, 0.0, "uchar", FALSE, nullptr);
        g_object_unref(wide);
        vips_cast_ushort(scaled, &wide, nullptr);
        g_object_unref(scaled);
        // Marks the samples as using the 16-bit range. One or two bands count as grey, three or
        // four as RGB, with the even counts carrying alpha.
        wide->Type = image.bands >= 3 ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_GREY16;
    }
    void* buffer = nullptr;
    std::size_t length = 0;
    // The suffix in `saver` selects the encoder. `wide` is still null for 8-bit fixtures, which
    // are written straight from `in`.
    const int failed =
        vips_image_write_to_buffer(wide != nullptr ? wide : in, saver, &buffer, &length, nullptr);
    g_object_unref(in);
    if (wide != nullptr) {
        g_object_unref(wide);
    }
    // EXPECT is used because the fatal ASSERT macros only compile in functions that return void.
    EXPECT_EQ(failed, 0) << vips_error_buffer();
    std::string out(static_cast<const char*>(buffer), length);
    g_free(buffer);
    return out;
}

// The span points into `text`. A temporary string passed here lives until the end of the full
// expression, which is long enough for a decode call wrapped around it but not for a span kept in
// a variable.
std::span<const std::byte> bytes_of(const std::string& text)
{
    return std::as_bytes(std::span(text.data(), text.size()));
}

// Points at band 0 of the pixel. In a picture 3 wide with 4 bands, pixel (0, 1) starts at (1 * 3 +
// 0) * 4 = 12. The cast comes first so that the product is computed in std::size_t.
const std::uint8_t* at(const pixel_image& image, int x, int y)
{
    return image.data.data() + (static_cast<std::size_t>(y) * image.width + x) * image.bands;
}

// The CRC that PNG uses, computed bit by bit, so the fixtures do not depend on the zlib routine
// that the header walk calls.
std::uint32_t crc32(std::string_view data)
{
    std::uint32_t crc = 0xffffffffU;
    for (const char c : data) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) {
            // The subtraction gives a mask of all ones when the low bit is set and zero otherwise,
            // so the polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xedb88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

// Overwrites four bytes in place, most significant first: 16385 is written as 00 00 40 01. The
// string must already reach at_offset + 4.
void put_be32(std::string& bytes, std::size_t at_offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[at_offset + i] = static_cast<char>((value >> (24 - 8 * i)) & 0xff);
    }
}

// A PNG whose header claims width x height (the IHDR checksum fixed).
std::string png_claiming(int width, int height)
{
    std::string png = save(make(4, 4, 3, [](int, int, int) { return 7; }), ".png");
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width is at 16
    // and the height at 20. The 13 data bytes end at 29, where the checksum sits. It covers type
    // and data, the 17 bytes from 12, so it has to be computed after both sizes are written.
    put_be32(png, 16, static_cast<std::uint32_t>(width));
    put_be32(png, 20, static_cast<std::uint32_t>(height));
    put_be32(png, 29, crc32(std::string_view(png).substr(12, 17)));
    return png;
}

// A JPEG whose frame header claims width x height.
std::string jpeg_claiming(int width, int height)
{
    std::string jpeg = save(make(16, 16, 3, [](int, int, int) { return 7; }), ".jpg");
    // Starts after the two-byte SOI and looks for a baseline (C0) or progressive (C2) frame
    // marker. Behind the marker come two length bytes and one precision byte, so the height is at
    // i + 5 and the width at i + 7, each with its high byte first. A JPEG has no checksum to
    // repair.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<std::uint8_t>(jpeg[i + 1]);
        if (static_cast<std::uint8_t>(jpeg[i]) == 0xff && (marker == 0xc0 || marker == 0xc2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xff);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xff);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

TEST(ImageKit, RefusesAnythingButWholePngAndJpegWithinTheCaps)
{
    const pixel_image small =
        make(40, 30, 3, [](int x, int y, int b) { return (x + y * b) % 256; });
    const std::string png = save(small, ".png");
    const std::string jpeg = save(small, ".jpg");
    // The array holds zero bytes, so the string is built below from an explicit length; sizeof
    // less one leaves out the terminating zero.
    static constexpr char gif[] = "GIF89a\x01\x00\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00"
                                  "\x01\x00\x00\x02\x02\x44\x01\x00;";
    // The expected checksum message relies on the middle byte lying in a chunk's type, data or
    // checksum. A changed length field could be reported as truncation instead.
    std::string flipped = png;
    flipped[flipped.size() / 2] ^= 0x10;
    // Both sides are under 16384, but 8193 * 8193 is 67125249, just over the cap of 67108864, so
    // this exercises the pixel limit alone.
    const std::string too_big = "the picture is 8193 x 8193 pixels; at most 16384 a side and "
                                "67108864 pixels are read";
    struct row {
        const char* what;
        std::string bytes;
        std::string error; // empty: libvips's own message
    };
    // The cuts fall on format boundaries: 8 bytes are the bare PNG signature, the last 12 bytes of
    // a PNG are its empty IEND chunk, and the last 2 of a JPEG are its EOI marker. In the final
    // row 16384 * 4096 equals the pixel cap exactly, which shows that the limit itself is allowed.
    for (const auto& r : std::initializer_list<row>{
             {"webp", save(small, ".webp"), "not a PNG or JPEG picture"},
             {"gif", std::string(gif, sizeof gif - 1), "not a PNG or JPEG picture"},
             {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"/>",
              "not a PNG or JPEG picture"},
             {"junk", "hello, not a picture", "not a PNG or JPEG picture"},
             {"empty", "", "not a PNG or JPEG picture"},
             {"png signature only", png.substr(0, 8), "truncated PNG data"},
             {"truncated png", png.substr(0, png.size() / 2), "truncated PNG data"},
             {"png without IEND", png.substr(0, png.size() - 12), "truncated PNG data"},
             {"png with a flipped bit", flipped, "a PNG chunk fails its checksum"},
             {"truncated jpeg", jpeg.substr(0, jpeg.size() / 2), "truncated JPEG data"},
             {"jpeg without EOI", jpeg.substr(0, jpeg.size() - 2), "truncated JPEG data"},
             {"png wider than 16384", png_claiming(16385, 1),
              "the picture is 16385 x 1 pixels; at most 16384 a side and 67108864 pixels are "
              "read"},
             {"png over 64 megapixels", png_claiming(8193, 8193), too_big},
             {"jpeg taller than 16384", jpeg_claiming(1, 16385),
              "the picture is 1 x 16385 pixels; at most 16384 a side and 67108864 pixels are "
              "read"},
             {"jpeg over 64 megapixels", jpeg_claiming(8193, 8193), too_big},
             // Within the caps the header passes; the lying file fails in the decoder.
             {"png at the caps", png_claiming(16384, 4096), ""},
         }) {
        auto got = decode_rgb(bytes_of(r.bytes));
        ASSERT_FALSE(got) << r.what;
        if (r.error.empty()) {
            EXPECT_FALSE(got.error().empty());
            // A cap refusal starts with these words, so their absence shows that the size was
            // accepted and the failure came later.
            EXPECT_FALSE(got.error().starts_with("the picture is")) << got.error();
        } else {
            EXPECT_EQ(got.error(), r.error) << r.what;
        }
    }
}

TEST(ImageKit, DecodesToEightBitRgbDroppingAlpha)
{
    // The colour is constant while alpha varies, so blending against a background would change
    // some pixels, whereas dropping alpha leaves all of them at 200, 10, 20.
    const auto rgba = make(3, 2, 4, [](int x, int, int b) {
        const std::uint8_t colour[] = {200, 10, 20};
        return b < 3 ? colour[b] : static_cast<std::uint8_t>(x * 100); // alpha 0, 100, 200
    });
    struct row {
        const char* what;
        std::string bytes;
        std::uint8_t r, g, b;
    };
    for (const auto& c : std::initializer_list<row>{
             {"rgba png", save(rgba, ".png"), 200, 10, 20},
             {"rgba png 16-bit", save(rgba, ".png", 16), 200, 10, 20},
             {"grey png", save(make(3, 2, 1, [](int, int, int) { return 90; }), ".png"), 90, 90,
              90},
             {"grey+alpha png",
              save(make(3, 2, 2, [](int, int, int b) { return b == 0 ? 90 : 0; }), ".png"), 90, 90,
              90},
         }) {
        auto got = decode_rgb(bytes_of(c.bytes));
        ASSERT_TRUE(got) << c.what << ": " << got.error();
        EXPECT_EQ(got->bands, 3) << c.what;
        EXPECT_EQ(got->width, 3) << c.what;
        EXPECT_EQ(got->height, 2) << c.what;
        for (int x = 0; x < 3; ++x) {
            const auto* p = at(*got, x, 1);
            EXPECT_EQ((std::array{p[0], p[1], p[2]}), (std::array{c.r, c.g, c.b}))
                << c.what << " x=" << x;
        }
    }
    const auto jpeg =
        decode_rgb(bytes_of(save(make(16, 8, 3, [](int, int, int b) { return b * 100; }), ".jpg")));
    ASSERT_TRUE(jpeg) << jpeg.error();
    // JPEG is lossy, so the blue sample, 2 * 100, is compared with a tolerance.
    EXPECT_NEAR(at(*jpeg, 5, 5)[2], 200, 3);
}

TEST(ImageKit, DecodesToEightBitRgbaKeepingAlpha)
{
    const auto rgba = make(3, 2, 4, [](int x, int, int b) {
        const std::uint8_t colour[] = {200, 10, 20};
        return b < 3 ? colour[b] : static_cast<std::uint8_t>(x * 100); // alpha 0, 100, 200
    });
    const auto grey = make(3, 2, 1, [](int, int, int) { return 90; });
    using rgba_row = std::array<std::uint8_t, 12>; // the three pixels of row 1
    struct row {
        const char* what;
        std::string bytes;
        rgba_row want;
    };
    // Alpha values of 0, 1 and 2 in the last row would expose rounding or a forced 255, and the
    // colour beside alpha 0 must survive unchanged.
    for (const auto& c : std::initializer_list<row>{
             {"rgba png", save(rgba, ".png"), {200, 10, 20, 0, 200, 10, 20, 100, 200, 10, 20, 200}},
             {"rgba png 16-bit",
              save(rgba, ".png", 16),
              {200, 10, 20, 0, 200, 10, 20, 100, 200, 10, 20, 200}},
             {"rgb png",
              save(make(3, 2, 3, [](int, int, int b) { return b * 7; }), ".png"),
              {0, 7, 14, 255, 0, 7, 14, 255, 0, 7, 14, 255}},
             {"grey png", save(grey, ".png"), {90, 90, 90, 255, 90, 90, 90, 255, 90, 90, 90, 255}},
             {"grey png 16-bit",
              save(grey, ".png", 16),
              {90, 90, 90, 255, 90, 90, 90, 255, 90, 90, 90, 255}},
             {"grey+alpha png",
              save(make(3, 2, 2, [](int x, int, int b) { return b == 0 ? 90 : x; }), ".png"),
              {90, 90, 90, 0, 90, 90, 90, 1, 90, 90, 90, 2}},
         }) {
        auto got = decode_rgba(bytes_of(c.bytes));
        ASSERT_TRUE(got) << c.what << ": " << got.error();
        EXPECT_EQ(got->bands, 4) << c.what;
        EXPECT_EQ(got->width, 3) << c.what;
        EXPECT_EQ(got->height, 2) << c.what;
        rgba_row row_one{};
        // Row 1 begins at offset 12 and its 12 samples run to the end of the data.
        std::copy_n(at(*got, 0, 1), row_one.size(), row_one.begin());
        EXPECT_EQ(row_one, c.want) << c.what;
    }
    const auto jpeg = decode_rgba(
        bytes_of(save(make(16, 8, 3, [](int, int, int b) { return b * 100; }), ".jpg")));
    ASSERT_TRUE(jpeg) << jpeg.error();
    EXPECT_NEAR(at(*jpeg, 5, 5)[2], 200, 3);
    EXPECT_EQ(at(*jpeg, 5, 5)[3], 255);

    // The kit's refusals hold for RGBA too.
    EXPECT_FALSE(decode_rgba(bytes_of("GIF89a")).has_value());
}

TEST(ImageKit, PngRoundTripKeepsEveryRgbaSample)
{
    // The sum reaches 437 at the far corner and wraps to 181, so the samples spread over the byte
    // range. Unequal sides make a swap of width and height visible.
    const auto picture = make(7, 5, 4, [](int x, int y, int b) {
        return static_cast<std::uint8_t>(x * 31 + y * 17 + b * 61);
    });
    const auto png = encode_png(picture);
    ASSERT_TRUE(png) << png.error();
    EXPECT_EQ(sniff_format(bytes_of(*png)), image_format::png);
    const auto back = decode_rgba(bytes_of(*png));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->height, 5);
    EXPECT_EQ(back->data, picture.data);
}

TEST(ImageKit, CoverCropGeometry)
{
    // Red left half, blue right half: scaled to 2048 x 1024, the middle 1024 columns.
    const auto split = make(2000, 1000, 3, [](int x, int, int b) {
        // Band 0 is 255 where x < 1000, band 2 is 255 elsewhere, and band 1 stays 0.
        return static_cast<std::uint8_t>((x < 1000) == (b == 0) && b != 1 ? 255 : 0);
    });
    const auto decoded = decode_rgb(bytes_of(save(split, ".png"))).value();
    const auto cropped = cover_crop(decoded, 1024, 1024);
    ASSERT_EQ(cropped.width, 1024);
    ASSERT_EQ(cropped.height, 1024);
    // The scale is 1.024 and the crop starts at scaled column 512, so the colour edge, at scaled
    // column 1024, lands between output columns 511 and 512. The filter reaches 3 source pixels,
    // about 3.07 output columns, so 508 and 516 are far enough away to be pure colours.
    for (int y : {0, 500, 1023}) {
        EXPECT_EQ(at(cropped, 0, y)[0], 255);
        EXPECT_EQ(at(cropped, 508, y)[0], 255);
        EXPECT_EQ(at(cropped, 508, y)[2], 0);
        EXPECT_GT(at(cropped, 511, y)[0], at(cropped, 511, y)[2]);
        EXPECT_LT(at(cropped, 512, y)[0], at(cropped, 512, y)[2]);
        EXPECT_EQ(at(cropped, 516, y)[2], 255);
        EXPECT_EQ(at(cropped, 1023, y)[2], 255);
    }
    // Enlarged to cover; a tall picture keeps its middle rows.
    const auto tiny = make(100, 100, 3, [](int x, int y, int) { return (x * 7 + y * 3) % 256; });
    const auto big = cover_crop(tiny, 1024, 1024);
    EXPECT_EQ(big.width, 1024);
    EXPECT_EQ(big.height, 1024);
    // Only rows 15 to 24 are white. The width already fits, so the scale is 1 and the crop starts
    // at row 15; output row 5 is source row 20. A crop from the top would read black.
    const auto tall = make(10, 40, 1, [](int, int y, int) { return y < 15 || y >= 25 ? 0 : 255; });
    const auto middle = cover_crop(tall, 10, 10);
    EXPECT_EQ(middle.height, 10);
    EXPECT_EQ(at(middle, 5, 5)[0], 255);
    // Every output sample can come only from the single source pixel, so even the far corner must
    // keep its blue of 2 * 50.
    const auto one = cover_crop(make(1, 1, 3, [](int, int, int b) { return b * 50; }), 1000, 500);
    EXPECT_EQ(one.width, 1000);
    EXPECT_EQ(at(one, 999, 499)[2], 100);
}

// A busy test picture (waves and a fine checker) whose filtered values stay
// within 0 to 255: libvips rounds and clamps between its two passes.
pixel_image test_pattern(int width, int height)
{
    // The terms add at most 60 + 30 + 20 = 110 to either side of 128, so samples lie between 18
    // and 238 and the cast cannot wrap. The band number shifts the waves, which makes mixed-up
    // bands show.
    return make(width, height, 3, [](int x, int y, int b) {
        const double wave = 60 * std::sin(x * 0.7 + b) + 30 * std::cos(y * 0.45 * (b + 1));
        const int checker = (x / 3 + y / 5) % 2 == 0 ? 20 : -20;
        return static_cast<std::uint8_t>(std::lround(128 + wave + checker));
    });
}

TEST(ImageKit, ReductionsMatchLibvipsReducer)
{
    // Sizes the shrink factors divide exactly, as libvips scales by the factor.
    const auto source = test_pattern(300, 210);
    VIPS_INIT("imagekit_test");
    VipsImage* in = vips_image_new_from_memory(source.data.data(), source.data.size(), source.width,
                                               source.height, 3, VIPS_FORMAT_UCHAR);
    // The results are 200 x 140, 150 x 105 and 80 x 56, all without remainder.
    for (const double shrink : {1.5, 2.0, 3.75}) {
        VipsImage* out = nullptr;
        ASSERT_EQ(vips_reduce(in, &out, shrink, shrink, "kernel", VIPS_KERNEL_LANCZOS3, nullptr), 0)
            << vips_error_buffer();
        const int w = vips_image_get_width(out);
        const int h = vips_image_get_height(out);
        std::size_t size = 0;
        // libvips computes pixels on demand, so the reduction runs here and still reads from
        // `source`. The returned buffer belongs to the caller and is released with g_free.
        auto* expected = static_cast<std::uint8_t*>(vips_image_write_to_memory(out, &size));
        g_object_unref(out);
        const auto ours = lanczos3_scale(source, w, h, {0, 0, w, h});
        // Fatal on a mismatch, because the loop below indexes both buffers up to `size`.
        ASSERT_EQ(ours.data.size(), size);
        int worst = 0;
        double total = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const int d = std::abs(int{ours.data[i]} - int{expected[i]});

            worst = std::max(worst, d);
            total += d;
        }
        g_free(expected);
        // Two limits catch different errors: a result that is one level too high everywhere passes
        // the limit of 3 but has a mean of 1.0, which fails the second check.
        EXPECT_LE(worst, 3) << "shrink " << shrink;
        EXPECT_LE(total / static_cast<double>(size), 0.5) << "shrink " << shrink;
    }
    g_object_unref(in);
}

// The product sinc(x) * sinc(x / 3), written as one fraction. At zero that fraction is 0 / 0, so
// its limit of 1 is returned, and beyond 3 the kernel is zero.
double lanczos3(double x)
{
    if (std::abs(x) < 1e-12) {
        return 1.0;
    }
    if (std::abs(x) >= 3.0) {
        return 0.0;
    }
    return 3.0 * std::sin(std::numbers::pi * x) * std::sin(std::numbers::pi * x / 3.0) /
           (std::numbers::pi * std::numbers::pi * x * x);
}

TEST(ImageKit, EnlargementsMatchADirectLanczos3Evaluation)
{
    const auto source = test_pattern(23, 17);
    const int w = 100;
    const int h = 61;
    const auto ours = lanczos3_scale(source, w, h, {0, 0, w, h});
    const double sx = static_cast<double>(w) / source.width;
    const double sy = static_cast<double>(h) / source.height;
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Maps pixel centres, not corners. For x = 0 this gives 0.5 / 4.348 - 0.5, about
            // -0.385, which is left of the first source centre.
            const double cx = (x + 0.5) / sx - 0.5;
            const double cy = (y + 0.5) / sy - 0.5;
            for (int b = 0; b < 3; ++b) {
                double sum = 0;
                double weights = 0;
                for (int j = static_cast<int>(std::floor(cy)) - 3; j <= cy + 3; ++j) {
                    for (int i = static_cast<int>(std::floor(cx)) - 3; i <= cx + 3; ++i) {
                        const double weight = lanczos3(i - cx) * lanczos3(j - cy);
                        // Indices outside the picture take the nearest edge pixel, while the
                        // weight still uses the unclamped distance.
                        const int si = std::clamp(i, 0, source.width - 1);
                        const int sj = std::clamp(j, 0, source.height - 1);
                        sum += weight * at(source, si, sj)[b];
                        weights += weight;
                    }
                }
                // The sampled weights do not add up to exactly 1, so the sum is divided by their
                // total. Negative lobes can push a result out of range, hence the clamp.
                const long expected = std::clamp(std::lround(sum / weights), 0L, 255L);
                worst = std::max(worst, static_cast<int>(std::abs(expected - at(ours, x, y)[b])));
            }
        }
    }
    EXPECT_LE(worst, 1);
}

TEST(ImageKit, JpegRoundTrip)
{
    const auto cropped = cover_crop(test_pattern(64, 48), 32, 32);
    const auto jpeg = encode_jpeg(cropped, 75);
    ASSERT_TRUE(jpeg) << jpeg.error();
    EXPECT_EQ(sniff_format(bytes_of(*jpeg)), image_format::jpeg);
    const auto back = decode_rgb(bytes_of(*jpeg)).value();
    EXPECT_EQ(back.width, 32);
    EXPECT_EQ(back.height, 32);
    // Comparing sizes at two qualities shows that `quality` reaches the encoder without fixing
    // exact byte counts.
    EXPECT_LT(encode_jpeg(cropped, 20)->size(), encode_jpeg(cropped, 95)->size());
}

} // namespace
} // namespace quillamo::imagekit
