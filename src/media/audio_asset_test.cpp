// The narration command against the stand-in, down to the clip a decoder
// reads back.

#include "media/audio_asset.hpp"

#include <opusfile.h>

#include "ai/speech.hpp"
#include "ai/testing/test_helpers.hpp"
#include "media/testing/media_fixture.hpp"

namespace quillamo::media {
namespace {

using ai::speech_model;
using ai::speech_request_body;
using quillamo::testing::answer_with;
using testing::b64;
using testing::json;

class speech_command_test : public testing::media_test {
protected:
    // Fills the bytes with a repeatable, varying pattern: 0, 37, 74 and so on, with index 7 giving
    // 259 % 251 = 8.
    static std::string pcm_base64(std::size_t bytes)
    {
        std::string pcm(bytes, '\0');
        for (std::size_t i = 0; i < bytes; ++i) {
            pcm[i] = static_cast<char>((i * 37) % 251);
        }
        return b64(pcm);
    }

    // `bytes` counts raw PCM bytes before base64, two to a sample, so an odd count leaves half a
    // sample at the end.
    static json speech_reply(std::size_t bytes, std::string_view mime = "audio/L16;rate=24000")
    {
        return {{"inline", pcm_base64(bytes)}, {"mimeType", mime}};
    }

    // The 48 kHz length and the rate libopusfile reads from the clip.
    static std::pair<std::int64_t, std::uint32_t> decoded(const std::filesystem::path& clip)
    {
        int error = 0;
        OggOpusFile* file = op_open_file(clip.c_str(), &error);
        // A clip that cannot be opened gives a length of -1, which matches no expected value, so
        // the test fails on the comparison and not on a null pointer.
        if (file == nullptr) {
            return {-1, 0};
        }
        // op_pcm_total counts at 48 kHz whatever the source rate, while the header keeps the
        // original rate. Both are read before op_free, which releases the header too.
        const std::pair<std::int64_t, std::uint32_t> out{op_pcm_total(file, -1),
                                                         op_head(file, -1)->input_sample_rate};
        op_free(file);
        return out;
    }

    // Has to agree with the label format in generate_audio_asset for lesson "bai-1", step 2, item
    // 0 and this text; the tests that speak "x" spell out their own.
    const std::string label = "Âm [bai-1 · bước 2 · câu 0] \"Một cộng một bằng hai\"";
};

// 4801 bytes hold 2400 whole samples and one odd byte that is dropped. 2400 samples at 24 kHz last
// 0.1 s, which is 4800 at the decoder's 48 kHz. The file put there beforehand shows that an
// existing clip is replaced.
TEST_F(speech_command_test, WritesAClipOfExactlyTheSamplesReceived)
{
    const auto clip_path = content / "assets/audio/bai-1/2-0.opus";
    put(clip_path, "old clip");
    script({{std::string(speech_model), {speech_reply(4801)}}});
    // A retry count of 0 still makes one attempt, as "lần 1/1" in the log shows.
    const auto saved =
        generate_audio_asset(media, "bai-1", 2, 0, "Một cộng một bằng hai", 0, std::nullopt);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, clip_path);
    EXPECT_EQ(decoded(clip_path), (std::pair<std::int64_t, std::uint32_t>{4800, 24000}));
    EXPECT_EQ(logged(), (quillamo::testing::log_lines{
                            {"info", label + ": gọi Vertex (lần 1/1)..."},
                            {"info", label + ": thành công"},
                        }));
    ASSERT_EQ(content_requests().size(), 1u);
    EXPECT_EQ(content_requests()[0]["body"], speech_request_body("Một cộng một bằng hai"));
    for (const auto& event : app.events()) {
        EXPECT_NE(event.name, "model-stats"); // speech is not counted
    }
    EXPECT_TRUE(stats.snapshot().empty());
}

TEST_F(speech_command_test, EmptyAndOneBytePcmGiveEmptyClips)
{
    for (const std::size_t bytes : {0u, 1u}) {
        script({{std::string(speech_model), {speech_reply(bytes, "audio/L16;rate=16000")}}});
        // Neither length holds a whole sample, so the clip opens with its rate but has length 0.
        // The byte count also serves as the item index, which gives the two clips separate paths.
        const auto saved = generate_audio_asset(media, "bai-1", 0, bytes, "a", 0, 0);
        ASSERT_TRUE(saved.has_value()) << saved.error();
        EXPECT_EQ(decoded(*saved), (std::pair<std::int64_t, std::uint32_t>{0, 16000}));
    }
}

TEST_F(speech_command_test, TheWalkIsRetriedWithinTheAttempts)
{
    // Two unusable answers come before the good one: inline data without its data field, then "A",
    // which is not valid base64. With no options given the log shows four attempts, of which three
    // are used, with a 4000 ms wait after each failure.
    const json no_data = {{"json", answer_with({{{"inlineData", {{"mimeType", "audio/L16"}}}}})}};
    script({{std::string(speech_model), {no_data, {{"inline", "A"}}, speech_reply(960)}}});
    const auto saved = generate_audio_asset(media, "bai-1", 2, 0, "Một cộng một bằng hai",
                                            std::nullopt, std::nullopt);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(content_requests().size(), 3u);
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(4000)));
    const auto lines = logged();
    // A failed attempt logs three lines (call, error, wait) and the successful one two, so 3 + 3 +
    // 2 = 8. Index 4 is therefore the second error and index 7 the success.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].second, label + ": gọi Vertex (lần 1/4)...");
    EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{
                            "error", label + ": lỗi lần 1: inlineData thiếu trường data"}));
    EXPECT_EQ(lines[2],
              (std::pair<std::string, std::string>{"warn", label + ": chờ 4000ms rồi thử lại..."}));
    EXPECT_TRUE(
        lines[4].second.starts_with(label + ": lỗi lần 2: Không giải mã được base64 audio: "));
    EXPECT_EQ(lines[7].second, label + ": thành công");
}

TEST_F(speech_command_test, AnUnsupportedRateEndsTheCommandAfterOneRequest)
{
    // The second reply would be usable, so a request count of 1 proves that a refused rate is not
    // retried.
    script({{std::string(speech_model),
             {speech_reply(4800, "audio/L16;rate=22050"), speech_reply(4800)}}});
    const auto saved = generate_audio_asset(media, "bai-1", 2, 0, "x", 3, 0);
    EXPECT_EQ(seen_error(saved),
              "Sample rate 22050Hz không được Opus hỗ trợ (chỉ 8000/12000/16000/24000/48000Hz)");
    EXPECT_EQ(content_requests().size(), 1u);
    // The log still ends in success because the speech request itself succeeded; the encoding
    // error shows in the returned result alone.
    EXPECT_EQ(logged().back().second, "Âm [bai-1 · bước 2 · câu 0] \"x\": thành công");
    EXPECT_TRUE(content_files().empty());
}

TEST_F(speech_command_test, EveryAttemptFailingNamesTheLabelAndTheLastError)
{
    // The two attempts fail differently, so the message shows that the last error is the one kept.
    script({{std::string(speech_model),
             {{{"status", 500}, {"body", "oops"}}, {{"status", 503}, {"json", {{"e", 1}}}}}}});
    const auto saved = generate_audio_asset(media, "bai-1", 2, 0, "x", 2, 0);
    EXPECT_EQ(seen_error(saved), "Âm [bai-1 · bước 2 · câu 0] \"x\": thất bại sau 2 lần thử. Lỗi "
                                 "cuối: Vertex trả lỗi 503 Service Unavailable: {\"e\":1}");
    // A delay of 0 is still passed to the wait, once between the two attempts and not after the
    // last.
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(0)});
    EXPECT_TRUE(content_files().empty());
}

} // namespace
} // namespace quillamo::media
