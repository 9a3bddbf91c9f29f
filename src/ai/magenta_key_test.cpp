// Keying magenta out of an RGBA buffer.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ai/magenta_key.hpp"

namespace quillamo::ai {
namespace {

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
        EXPECT_EQ(keyed_alpha(c.r, c.g, c.b, c.a), c.want)
            << int{c.r} << "," << int{c.g} << "," << int{c.b} << "," << int{c.a};
    }
}

TEST(MagentaKey, EveryPixelOfABufferOnce)
{
    std::vector<std::uint8_t> rgba = {255, 0, 255, 255, 10, 20, 30, 255, 255, 100, 255, 255};
    key_out_magenta(rgba);
    EXPECT_EQ(rgba,
              (std::vector<std::uint8_t>{255, 0, 255, 0, 10, 20, 30, 255, 255, 100, 255, 127}));
    std::vector<std::uint8_t> none;
    key_out_magenta(none); // an empty buffer is fine
}

} // namespace
} // namespace quillamo::ai
