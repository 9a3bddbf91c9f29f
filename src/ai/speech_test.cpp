// Narration: the request, the answer walk and the rate.

#include "ai/speech.hpp"

#include "ai/testing/standin_fixture.hpp"

namespace quillamo::ai {
namespace {

using quillamo::testing::answer_with;
using testing::json;

TEST(Speech, RequestBodyByteForByte)
{
    EXPECT_EQ(speech_prompt_prefix.size(), 155u);
    EXPECT_EQ(
        speech_request_body(" Một  cộng một "),
        R"({"contents":[{"parts":[{"text":"Hãy đọc với tốc độ tự nhiên như người bình thường, phát âm rõ ràng, giọng ấm áp thân thiện, phù hợp cho bé 6 tuổi:  Một  cộng một "}],"role":"USER"}],"generationConfig":{"responseModalities":["AUDIO"],"speechConfig":{"voiceConfig":{"prebuiltVoiceConfig":{"voiceName":"Kore"}}}}})");
}

TEST(Speech, RateFromTheMimeType)
{
    const std::pair<std::string_view, std::uint32_t> cases[] = {
        {"audio/L16;codec=pcm;rate=24000", 24000},
        {"audio/L16;rate=16000", 16000},
        {"audio/L16", 24000},
        {"audio/L16;rate=+8000", 8000},
        {"rate=16000;codec=pcm", 24000}, // digits, then more text
        {"audio/L16;rate=22050", 22050},
        {"rate=12000rate=48000", 12000}, // up to the next "rate="
        {"rate=", 24000},
        {"rate=+", 24000},
        {"rate=++8000", 24000},
        {"rate=-8000", 24000},
        {"rate= 8000", 24000},
        {"rate=4294967295", 4294967295u},
        {"rate=4294967296", 24000},
        {"RATE=8000", 24000},
        {"", 24000},
    };
    for (const auto& [mime, rate] : cases) {
        EXPECT_EQ(sample_rate_from_mime_type(mime), rate) << mime;
    }
}

TEST(Speech, AnswerWalk)
{
    const json audio = {{"inlineData", {{"mimeType", "audio/L16;rate=16000"}, {"data", "AAEC"}}}};
    const json other = {{"inlineData", {{"data", "AwQ="}}}};

    // A text part first: the part after it; two audio parts: the first.
    auto clip = speech_clip_from_answer(answer_with({{{"text", "Đây"}}, audio, other}));
    ASSERT_TRUE(clip.has_value()) << clip.error();
    EXPECT_EQ(clip->pcm, (std::vector<std::uint8_t>{0, 1, 2}));
    EXPECT_EQ(clip->sample_rate, 16000u);
    clip = speech_clip_from_answer(answer_with({other, audio}));
    ASSERT_TRUE(clip.has_value()) << clip.error();
    EXPECT_EQ(clip->pcm, (std::vector<std::uint8_t>{3, 4}));
    EXPECT_EQ(clip->sample_rate, 24000u);
    clip = speech_clip_from_answer(
        answer_with({{{"inlineData", {{"mimeType", 16000}, {"data", ""}}}}}));
    ASSERT_TRUE(clip.has_value()) << clip.error();
    EXPECT_TRUE(clip->pcm.empty());
    EXPECT_EQ(clip->sample_rate, 24000u);

    const json no_parts = {{"candidates", json::array()}};
    const json text_only = answer_with({{{"text", "x"}}});
    const std::pair<json, std::string> failures[] = {
        {no_parts, R"(Không tìm thấy parts trong phản hồi: {"candidates":[]})"},
        {text_only,
         R"(Không tìm thấy audio (inlineData) trong phản hồi: {"candidates":[{"content":{"parts":[{"text":"x"}]}}]})"},
        {answer_with({{{"inlineData", {{"mimeType", "audio/L16"}}}}, audio}),
         "inlineData thiếu trường data"},
        {answer_with({{{"inlineData", nullptr}}}), "inlineData thiếu trường data"},
        {answer_with({{{"inlineData", {{"data", 7}}}}}), "inlineData thiếu trường data"},
        {answer_with({{{"inlineData", {{"data", "AA*A"}}}}}),
         "Không giải mã được base64 audio: Invalid symbol 42, offset 2."},
    };
    for (const auto& [answer, message] : failures) {
        const auto failed = speech_clip_from_answer(answer);
        EXPECT_EQ(failed ? "" : failed.error(), message);
    }
}

} // namespace
} // namespace quillamo::ai
