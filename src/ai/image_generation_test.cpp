// The picture kind's request pieces.

#include <gtest/gtest.h>

#include "ai/image_generation.hpp"
#include "base/unicode.hpp"

namespace quillamo::ai {
namespace {

TEST(ImageGeneration, TruncatesByCharacters)
{
    // Ten letters four times over: 40 characters but more than 40 bytes, so a cut that counted
    // bytes would come too early.
    const std::string letters40 = "ĐẶNGVĂNLÂMĐẶNGVĂNLÂMĐẶNGVĂNLÂMĐẶNGVĂNLÂM";
    EXPECT_EQ(truncate_with_ellipsis("", 40), "");
    EXPECT_EQ(truncate_with_ellipsis(letters40, 40), letters40);
    EXPECT_EQ(truncate_with_ellipsis(letters40 + "Ế", 40), letters40 + "…");
    EXPECT_EQ(truncate_with_ellipsis(letters40 + "ỆỆỆỆỆ", 40), letters40 + "…");
    // With n = 0 the first character is already one too many, so nothing but the ellipsis is left.
    EXPECT_EQ(truncate_with_ellipsis("abc", 0), "…");
}

TEST(ImageGeneration, PromptAndRule)
{
    EXPECT_EQ(full_image_prompt("Con mèo", " phong cách tranh", false),
              "Con mèo. phong cách tranh");
    const std::string keyed = full_image_prompt("a", " b", true);
    EXPECT_TRUE(keyed.ends_with(magenta_background_rule()));
    // The single blank comes from the suffix " b"; the joining adds just the period.
    EXPECT_EQ(keyed.substr(0, 4), "a. b");
    // 385 characters, beginning with one blank, naming the key colour.
    EXPECT_EQ(truncate_with_ellipsis(magenta_background_rule(), 385), magenta_background_rule());
    // Together with the check above this pins the length: unchanged at 385 means no more than 385
    // characters, changed at 384 means no fewer.
    EXPECT_NE(truncate_with_ellipsis(magenta_background_rule(), 384), magenta_background_rule());
    EXPECT_TRUE(magenta_background_rule().starts_with(" Nền PHẢI"));
    EXPECT_NE(magenta_background_rule().find("#FF00FF"), std::string_view::npos);
}

TEST(ImageGeneration, ReferenceTypeFromTheSignature)
{
    // The eight signature bytes and one more, so the check must accept a longer input; `first(8)`
    // below tries the exact length and `png_cut` one byte less.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0};
    const std::vector<std::uint8_t> png_cut(png.begin(), png.begin() + 7);
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0};
    EXPECT_EQ(reference_mime_type(png), "image/png");
    EXPECT_EQ(reference_mime_type(std::span(png).first(8)), "image/png");
    EXPECT_EQ(reference_mime_type(png_cut), "image/jpeg");
    EXPECT_EQ(reference_mime_type(jpeg), "image/jpeg");
    // An empty span falls through to JPEG without a byte being read.
    EXPECT_EQ(reference_mime_type({}), "image/jpeg");
}

TEST(ImageGeneration, RequestBodiesByteForByte)
{
    // Stops right before the value of `imageOutputOptions`, the point where the two expected
    // bodies differ. Members stand in sorted order, not in the order the builder lists them.
    const std::string tail =
        R"("generationConfig":{"candidateCount":1,"imageConfig":{"aspectRatio":"1:1","imageOutputOptions":)";
    const std::string safety =
        R"("safetySettings":[{"category":"HARM_CATEGORY_DANGEROUS_CONTENT","method":"PROBABILITY","threshold":"BLOCK_MEDIUM_AND_ABOVE"}]})";
    EXPECT_EQ(
        image_request_body("p", std::nullopt, false),
        R"({"contents":[{"parts":[{"text":"p"}],"role":"USER"}],)" + tail +
            R"({"compressionQuality":85,"mimeType":"image/jpeg"},"imageSize":"1K"},"responseModalities":["TEXT","IMAGE"]},)" +
            safety);
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF};
    // The bytes FF D8 FF split into the six-bit values 63, 61, 35, 63, which give "/9j/". The
    // input is labelled JPEG by its own bytes while the output asks for PNG, with no
    // `compressionQuality`: the two types are chosen independently.
    EXPECT_EQ(
        image_request_body("p", std::span<const std::uint8_t>(jpeg), true),
        R"({"contents":[{"parts":[{"inlineData":{"data":"/9j/","mimeType":"image/jpeg"}},{"text":"p"}],"role":"USER"}],)" +
            tail +
            R"({"mimeType":"image/png"},"imageSize":"1K"},"responseModalities":["TEXT","IMAGE"]},)" +
            safety);
}

} // namespace
} // namespace quillamo::ai
