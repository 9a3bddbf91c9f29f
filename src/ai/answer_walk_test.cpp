// Taking text and pictures out of generateContent answers.

#include <gtest/gtest.h>

#include "ai/answer_walk.hpp"
#include "ai/testing/test_helpers.hpp"

namespace quillamo::ai {
namespace {

using quillamo::testing::error_of;

using json = nlohmann::json;

TEST(AnswerWalk, TextOnlyFromTheFirstPartOfTheFirstCandidate)
{
    const json found = json::parse(R"({"candidates":[{"content":{"parts":[{"text":"hi"}]}}]})");
    EXPECT_EQ(first_part_text(found).value_or(""), "hi");

    const char* missing[] = {
        R"({})",
        R"({"candidates":[]})",
        R"({"candidates":{"content":{"parts":[{"text":"x"}]}}})",
        R"({"candidates":[{"finishReason":"SAFETY"}],"promptFeedback":{"blockReason":"SAFETY"}})",
        R"({"candidates":[{"content":{"parts":[]}}]})",
        R"({"candidates":[{"content":{"parts":[{"inlineData":{}},{"text":"second"}]}}]})",
        R"({"candidates":[{"content":{"parts":[{"text":7}]}}]})",
        R"([{"candidates":[]}])",
    };
    for (const char* text : missing) {
        const json answer = json::parse(text);
        EXPECT_EQ(error_of(first_part_text(answer)),
                  "Không tìm thấy text trong phản hồi: " + answer.dump())
            << text;
    }
}

TEST(AnswerWalk, FirstPartCarryingPictureData)
{
    const json second = json::parse(
        R"({"candidates":[{"content":{"parts":[{"text":"lead"},{"inlineData":{"data":"QUJD","mimeType":"image/png"}}]}}]})");
    EXPECT_EQ(first_inline_picture(second).value_or(""), "QUJD");

    const json skipped = json::parse(
        R"({"candidates":[{"content":{"parts":[{"inlineData":{"mimeType":"image/png"}},{"inlineData":{"data":5}},{"text":"no"}]}}]})");
    EXPECT_EQ(error_of(first_inline_picture(skipped)),
              "Không tìm thấy ảnh (inlineData) trong phản hồi: " + skipped.dump());

    for (const char* text : {R"({"candidates":[{"content":{"parts":{"text":"x"}}}]})",
                             R"({"candidates":[{"finishReason":"SAFETY"}]})", R"({})"}) {
        const json answer = json::parse(text);
        EXPECT_EQ(error_of(first_inline_picture(answer)),
                  "Không tìm thấy parts trong phản hồi: " + answer.dump())
            << text;
        EXPECT_FALSE(answer_parts(answer).has_value());
    }
}

} // namespace
} // namespace quillamo::ai
