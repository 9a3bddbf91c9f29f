// The text kind's request and answer check.

#include <gtest/gtest.h>

#include "ai/testing/test_helpers.hpp"
#include "ai/text_generation.hpp"

namespace quillamo::ai {
namespace {

using quillamo::testing::error_of;

// nlohmann::json keeps object members sorted by key, so contents comes before generationConfig and
// parts before role. Comparing the whole text also pins that quotes are escaped and that
// Vietnamese letters stay UTF-8.
TEST(TextGeneration, RequestBodyMembersInByteOrder)
{
    const nlohmann::json config = {{"responseMimeType", "application/json"},
                                   {"responseSchema", {{"type", "STRING"}}}};
    EXPECT_EQ(
        text_request_body("Vẽ \"x\"", config),
        R"({"contents":[{"parts":[{"text":"Vẽ \"x\""}],"role":"USER"}],)"
        R"("generationConfig":{"responseMimeType":"application/json","responseSchema":{"type":"STRING"}}})");
}

TEST(TextGeneration, AnswerMustBeOneNonEmptyJsonString)
{
    // White space around the JSON string is allowed by JSON itself; white space inside it is
    // trimmed after the escapes are decoded. A line break between two letters stays.
    const std::pair<std::string_view, std::string_view> accepted[] = {
        {R"("  hai quả táo  ")", "hai quả táo"},
        {" \t\r\n\"x\"\n ", "x"},
        {R"("\u3000 nền \u00a0")", "nền"}, // Unicode white space is trimmed too
        {R"("a\nb")", "a\nb"},
    };
    for (const auto& [text, want] : accepted) {
        EXPECT_EQ(check_json_string_answer(text).value_or("<failed>"), want) << text;
    }

    // These are valid JSON strings that trim to nothing, so they get their own message instead of
    // the invalid-JSON one.
    for (const std::string_view empty : {R"("")", R"("   ")", R"("\u2003\t")"}) {
        EXPECT_EQ(error_of(check_json_string_answer(empty)), "Prompt sinh ra rỗng");
    }

    const std::string_view refused[] = {"OK", R"({"prompt":"x"})", R"("x" y)", R"(["x"])",
                                        "",   "\xEF\xBB\xBF\"x\""};
    for (const auto text : refused) {
        const auto checked = check_json_string_answer(text);
        // Stops the test here if the text was accepted, since error() may not be read on a result
        // that holds a value.
        ASSERT_FALSE(checked.has_value()) << text;
        EXPECT_TRUE(checked.error().starts_with("Kết quả không phải chuỗi JSON hợp lệ: "))
            << checked.error();
        // The refused text follows the separator unchanged; for the empty text the message ends
        // with the separator itself.
        EXPECT_TRUE(checked.error().ends_with("\n---\n" + std::string(text))) << checked.error();
    }
    EXPECT_EQ(check_json_string_answer(R"({"prompt":"x"})").error(),
              "Kết quả không phải chuỗi JSON hợp lệ: invalid type: map, expected a string\n---\n"
              R"({"prompt":"x"})");
}

} // namespace
} // namespace quillamo::ai
