#include "generation/strict_json.hpp"

#include <gtest/gtest.h>

#include <string>

namespace quillamo::generation {
namespace {

std::string nested(std::size_t levels, std::string_view inner = "0")
{
    return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

TEST(StrictJson, OnlyJsonWhiteSpaceMayStandAroundTheValue)
{
    for (const std::string_view text : {"{}", " \t\r\n[1, 2]\n", "\"OK\"", "0", "null"}) {
        EXPECT_TRUE(parse_strict_json(text).has_value()) << text;
    }
    const std::string_view refused[] = {
        "",
        "OK",
        "\xEF\xBB\xBF{}",   // byte-order mark
        "```json\n{}\n```", // fence
        "{} trailing",
        "{}{}",
        "{\"a\": 1",  // truncated
        "\xC2\xA0{}", // no-break space is not JSON white space
        "// note\n{}",
    };
    for (const auto text : refused) {
        EXPECT_FALSE(parse_strict_json(text).has_value()) << text;
    }
}

TEST(StrictJson, NestingBeyond512LevelsIsNotJson)
{
    EXPECT_TRUE(parse_strict_json(nested(512)).has_value());
    EXPECT_TRUE(parse_strict_json("{\"a\":" + nested(511) + "}").has_value());
    // Brackets inside strings, escaped quotes included, are not levels.
    EXPECT_TRUE(parse_strict_json(nested(512, R"("[[{\"[[")")).has_value());

    EXPECT_EQ(parse_strict_json(nested(513)).error(),
              "parse error at line 1, column 513: nesting deeper than 512 levels");
    EXPECT_EQ(parse_strict_json("[\n" + nested(512) + "]").error(),
              "parse error at line 2, column 512: nesting deeper than 512 levels");
    EXPECT_FALSE(parse_strict_json(nested(100'000)).has_value());
}

TEST(StrictJson, AnswerMessageQuotesTheTextAsReceived)
{
    EXPECT_EQ(parse_answer_json("{\"x\": 1}", "JSON bài học không hợp lệ").value(),
              nlohmann::json({{"x", 1}}));
    const auto refused = parse_answer_json("```json\n{}\n```", "JSON bài học không hợp lệ");
    ASSERT_FALSE(refused.has_value());
    EXPECT_TRUE(refused.error().starts_with("JSON bài học không hợp lệ: parse error at line 1, "))
        << refused.error();
    EXPECT_TRUE(refused.error().ends_with("\n---\n```json\n{}\n```")) << refused.error();
}

} // namespace
} // namespace quillamo::generation
