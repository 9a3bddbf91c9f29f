/*
 * Checks which answer texts parse_answer_json takes and what it says about the rest. The cases
 * cover stray text around the value, zero bytes, long refused texts and nesting depth. Several
 * tests compare message text literally, so new wording in the parser's errors or in quoted_text
 * makes them fail.
 */
#include "generation/strict_json.hpp"

#include <gtest/gtest.h>

#include <string>

#include "base/quoted_text.hpp"

namespace quillamo::generation {
namespace {

constexpr std::string_view what = "JSON bài học không hợp lệ";

// nested(2) gives [[0]], two levels deep; a scalar `inner` adds none.
std::string nested(std::size_t levels, std::string_view inner = "0")
{
    return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

TEST(StrictJson, OnlyJsonWhiteSpaceMayStandAroundTheValue)
{
    for (const std::string_view text : {"{}", " \t\r\n[1, 2]\n", "\"OK\"", "0", "null"}) {
        EXPECT_TRUE(parse_answer_json(text, what).has_value()) << text;
    }
    // The explicit lengths keep what follows a zero byte; a string_view made from the bare literal
    // would end at the first one.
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
        std::string_view("{}\0 trailing", 12), // nlohmann ends the text at a zero byte
        std::string_view("[1,\n 2]\0", 9),
    };
    for (const auto text : refused) {
        const auto parsed = parse_answer_json(text, what);
        ASSERT_FALSE(parsed.has_value()) << text;
        EXPECT_TRUE(parsed.error().starts_with("JSON bài học không hợp lệ: ")) << parsed.error();
        EXPECT_TRUE(parsed.error().ends_with("\n---\n" + quoted_text(text))) << parsed.error();
    }
}

TEST(StrictJson, AZeroByteIsPlacedInTheMessage)
{
    const auto parsed = parse_answer_json(std::string_view("[1,\n 2]\0{}", 11), what);
    ASSERT_FALSE(parsed.has_value());
    EXPECT_TRUE(parsed.error().starts_with(
        "JSON bài học không hợp lệ: parse error at line 2, column 4: syntax error while parsing "
        "value - invalid literal; last read: '<U+0000>'"))
        << parsed.error();
}

TEST(StrictJson, TheRefusedTextIsQuotedInPartWithControlsShown)
{
    // The start is 11 visible characters, a line feed and a control character, 13 in all. With 487
    // x's the quoted part reaches 500, and 2,000,013 - 500 leaves 1,999,513. The two escaped
    // characters count as one each.
    const std::string text = "Đây là bài:\n\x01" + std::string(2'000'000, 'x');
    const std::string message = parse_answer_json(text, what).error();
    // The parser quotes the first byte of "Đ" alone: not UTF-8, so replaced.
    EXPECT_EQ(message, "JSON bài học không hợp lệ: parse error at line 1, column 1: syntax error "
                       "while parsing value - invalid literal; last read: '\xEF\xBF\xBD'\n---\n"
                       "Đây là bài:\\n\\u0001" +
                           std::string(487, 'x') + "… (còn 1.999.513 ký tự)");
}

TEST(StrictJson, NestingBeyond512LevelsIsNotJson)
{
    EXPECT_TRUE(parse_answer_json(nested(512), what).has_value());
    // The object is a level too: 1 + 511 arrays reach the limit of 512 exactly.
    EXPECT_TRUE(parse_answer_json("{\"a\":" + nested(511) + "}", what).has_value());
    // Brackets inside strings, escaped quotes included, are not levels.
    EXPECT_TRUE(parse_answer_json(nested(512, R"("[[{\"[[")"), what).has_value());

    // Cuts off `what` and the ": " after it, leaving the parser's message and the quoted text.
    const auto too_deep = [](const std::string& text) {
        return parse_answer_json(text, what).error().substr(what.size() + 2);
    };
    // The text has 513 + 1 + 513 = 1027 characters: 500 are shown and 527 are counted as left.
    EXPECT_EQ(too_deep(nested(513)),
              "parse error at line 1, column 513: nesting deeper than 512 levels\n---\n" +
                  std::string(500, '[') + "… (còn 527 ký tự)");
    EXPECT_TRUE(too_deep("[\n" + nested(512) + "]")
                    .starts_with("parse error at line 2, column 512: nesting deeper than 512 "
                                 "levels\n---\n"));
    // Depth far past the limit must end in an ordinary refusal, not exhaust the stack.
    EXPECT_FALSE(parse_answer_json(nested(100'000), what).has_value());
}

} // namespace
} // namespace quillamo::generation
