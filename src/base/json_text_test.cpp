/*
 * Checks read_json at its depth limit, where 512 levels pass and more are refused with too_deep
 * set, and the wording of its two wrappers' failures. Inputs are built in memory, some a million
 * levels deep, so a reader that recursed per level would crash here.
 */
#include "base/json_text.hpp"

#include <string>

#include <gtest/gtest.h>

namespace quillamo {
namespace {

// nested(2) gives "[[1]]"; `inner` adds no level of its own.
std::string nested(std::size_t levels, std::string_view inner = "1")
{
    return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
}

TEST(ReadJson, NestingIsLimitedBeforeAnythingDeeperIsBuilt)
{
    EXPECT_TRUE(read_json(nested(max_json_depth)).has_value());
    // The object is a level itself, so 511 arrays inside it reach exactly 512.
    EXPECT_TRUE(read_json(R"({"a":)" + nested(max_json_depth - 1) + "}").has_value());

    // A million levels: refused without recursing (no crash), even unclosed.
    std::string objects;
    for (int i = 0; i < 1'000'000; ++i) {
        objects += R"({"a":)";
    }
    for (const auto& text : {nested(1'000'000), objects, std::string(1'000'000, '[') + "garbage"}) {
        const auto read = read_json(text);
        ASSERT_FALSE(read.has_value());
        EXPECT_TRUE(read.error().too_deep);
    }
    // Every bracket takes one column, so column 513 is the first level too deep.
    EXPECT_EQ(read_json(nested(1'000'000)).error().message,
              "parse error at line 1, column 513: nesting deeper than 512 levels");
    // A fault before the limit is reported as the parser's.
    const auto broken = read_json("[[x" + nested(1000));
    ASSERT_FALSE(broken.has_value());
    EXPECT_FALSE(broken.error().too_deep);
}

TEST(ReadJson, RedactedMessagesDropTheQuotedInput)
{
    const auto read = parse_json_redacted(R"({"secret": tru)");
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().find("tru"), std::string::npos) << read.error();
    EXPECT_TRUE(parse_json_redacted("\xEF\xBB\xBF{}").has_value());
    EXPECT_FALSE(parse_json_text("\xEF\xBB\xBF{}").has_value());
}

} // namespace
} // namespace quillamo
