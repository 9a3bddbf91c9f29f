// The text and picture kinds end to end against the stand-in: requests as
// sent, the studio-log lines, the statistics, the answers.

#include "ai/image_generation.hpp"
#include "ai/testing/standin_fixture.hpp"
#include "ai/testing/test_helpers.hpp"
#include "ai/text_generation.hpp"
#include "base/base64.hpp"
#include "imagekit/image.hpp"

namespace quillamo::ai {
namespace {

using quillamo::testing::error_of;
using testing::json;

class generation_flow_test : public testing::standin_test {
protected:
    static json error_reply(int status)
    {
        return {{"status", status}, {"json", {{"error", {{"code", status}}}}}};
    }
};

TEST_F(generation_flow_test, TextWithTheDefaultsFallsBackAndTrims)
{
    const auto vertex = exchange();
    // Four different failures use up the first model: two error statuses, a body that is not JSON,
    // and a blocked answer without text. The second model first sends a JSON object where a string
    // is wanted, then a JSON string with blanks around it, which comes back trimmed.
    script({{"gemini-2.5-flash",
             {error_reply(429),
              error_reply(500),
              {{"status", 502}, {"body", "<html>Bad Gateway</html>"}, {"contentType", "text/html"}},
              {{"blocked", true}}}},
            {"gemini-3-flash-preview",
             {{{"text", R"({"prompt":"x"})"}}, {{"text", R"("  hai quả táo  ")"}}}}});
    // The empty list stands for "use the default models", and the two absent options give 4
    // attempts with 4000 ms between them.
    const auto text = generate_text_with_fallback(
        ctx, vertex, "Gợi ý", "Gợi ý ảnh", {}, derive_attempt_options(std::nullopt, std::nullopt));
    ASSERT_TRUE(text.has_value()) << text.error();
    EXPECT_EQ(*text, "hai quả táo");

    EXPECT_EQ(requested_models(),
              (std::vector<std::string>{"gemini-2.5-flash", "gemini-2.5-flash", "gemini-2.5-flash",
                                        "gemini-2.5-flash", "gemini-3-flash-preview",
                                        "gemini-3-flash-preview"}));
    // The body asks for a JSON string as the answer, which is why the scripted texts carry their
    // own quotes. It does not depend on the model, so one expected value serves both.
    const std::string body = text_request_body("Gợi ý", {{"responseMimeType", "application/json"},
                                                         {"responseSchema", {{"type", "STRING"}}}});
    for (const auto& request : content_requests()) {
        EXPECT_EQ(request["body"], body); // byte for byte, every attempt
    }
    // Three waits within the first model and one within the second; the hand-over has none.
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(4, std::chrono::milliseconds(4000)));

    const std::string a = "Gợi ý ảnh [model: gemini-2.5-flash]";
    const std::string b = "Gợi ý ảnh [model: gemini-3-flash-preview]";
    const auto lines = logged();
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(
        lines[1],
        (std::pair<std::string, std::string>{
            "error",
            a + R"(: lỗi lần 1: Vertex trả lỗi 429 Too Many Requests: {"error":{"code":429}})"}));
    EXPECT_TRUE(lines[7].second.starts_with(a + ": lỗi lần 3: Phản hồi không phải JSON: "));
    EXPECT_EQ(
        lines[10].second,
        a + R"(: lỗi lần 4: Không tìm thấy text trong phản hồi: {"candidates":[{"finishReason":"SAFETY"}],"promptFeedback":{"blockReason":"SAFETY"}})");
    EXPECT_TRUE(
        lines[11].second.starts_with("Gợi ý ảnh: model gemini-2.5-flash thất bại hoàn toàn (" + a +
                                     ": thất bại sau 4 lần thử."));
    EXPECT_TRUE(lines[11].second.ends_with("-> chuyển sang model kế tiếp gemini-3-flash-preview"));
    EXPECT_EQ(lines[13].second,
              b + ": lỗi lần 1: Kết quả không phải chuỗi JSON hợp lệ: invalid type: "
                  "map, expected a string\n---\n{\"prompt\":\"x\"}");
    EXPECT_EQ(lines[16], (std::pair<std::string, std::string>{"info", b + ": thành công"}));
}

TEST_F(generation_flow_test, TextFailingEverywhereNestsTheLastError)
{
    const auto vertex = exchange();
    // Both texts are valid JSON strings, one of blanks and one empty. Since the answer is trimmed,
    // blanks count as empty too.
    script({{"*", {{{"text", R"("   ")"}}, {{"text", R"("")"}}}}});
    const std::vector<std::string> models = {"m1", "m2"};
    // A retry count of 0 means one attempt per model, so the default delay of 4000 ms is not used.
    const auto text = generate_text_with_fallback(ctx, vertex, "p", "L", models,
                                                  derive_attempt_options(0, std::nullopt));
    EXPECT_EQ(seen(error_of(text)),
              "L: cả 2 model đều thất bại. Lỗi cuối: L [model: m2]: thất bại sau 1 lần thử. Lỗi "
              "cuối: Prompt sinh ra rỗng");
    EXPECT_TRUE(waits.empty());
}

class picture_flow_test : public generation_flow_test {
protected:
    model_stats_store stats;

    // Two attempts 10 ms apart, few enough to script in full. The tests that expect no wait rely
    // on a second attempt being allowed.
    image_request request(std::vector<std::string> models, bool transparent = false) const
    {
        image_request out;
        out.prompt = "Con mèo";
        out.style_suffix = " tranh màu nước";
        out.label = "Ảnh mèo";
        out.models = std::move(models);
        out.options = derive_attempt_options(2, 10);
        out.transparent_background = transparent;
        return out;
    }

    // The index of the first event of `name` whose payload dump holds `part`.
    std::size_t event_index(std::string_view name, std::string_view part)
    {
        // A copy of the events, searched from the front. With no match the answer is the number of
        // events, one past the last index, so a missing event on the left of a "less than" check
        // cannot pass.
        const auto events = app.events();
        for (std::size_t i = 0; i < events.size(); ++i) {
            if (events[i].name == name &&
                events[i].payload.dump().find(part) != std::string::npos) {
                return i;
            }
        }
        return events.size();
    }
};

TEST_F(picture_flow_test, FirstModelFailsSecondDeliversAfterLeadText)
{
    const auto vertex = exchange();
    // The opening bytes of a JPEG with filler after them, not a picture that could be decoded. A
    // step that opened it would make this test fail.
    const std::vector<std::uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    // img-a: a part with "inlineData" but no "data", then an error status.
    const json no_data = {
        {"candidates",
         json::array(
             {{{"content",
                {{"parts", json::array({{{"inlineData", {{"mimeType", "image/png"}}}}})}}}}})}};
    const json lead_then_picture = {
        {"inline", base64_encode(jpeg)}, {"mimeType", "image/jpeg"}, {"leadText", "Đây"}};
    // The reply lists are spelled out as json::array because a braced list with a single object in
    // it may be read as that object instead of a list of one.
    script({{"img-a", json::array({json{{"json", no_data}}, error_reply(500)})},
            {"img-b", json::array({lead_then_picture})}});
    const auto picture =
        generate_image_with_fallback(ctx, vertex, stats, request({"img-a", "img-b"}));
    ASSERT_TRUE(picture.has_value()) << picture.error();
    EXPECT_EQ(*picture, jpeg); // not keyed: the bytes as decoded

    // Counts go by model, not by attempt: img-a failed twice and still has one failure. The first
    // number is successes, the second failures.
    EXPECT_EQ(stats.snapshot(), (model_stats_map{{"img-a", {0, 1}}, {"img-b", {1, 0}}}));
    // img-a's failure is counted before the hand-over line names img-b.
    EXPECT_LT(event_index("model-stats", "img-a"),
              event_index("studio-log", "chuyển sang model kế tiếp img-b"));
    const auto lines = logged();
    EXPECT_TRUE(lines[1].second.starts_with(
        "Ảnh mèo [model: img-a]: lỗi lần 1: Không tìm thấy ảnh (inlineData) trong phản hồi: "));

    // The prompt and its suffix are joined before the body is built, and both models must have
    // been sent exactly this text.
    const std::string body = image_request_body(
        full_image_prompt("Con mèo", " tranh màu nước", false), std::nullopt, false);
    for (const auto& sent : content_requests()) {
        EXPECT_EQ(sent["body"], body);
    }
    // Checks the joined prompt as written out, since the comparison above takes its expected value
    // from the same helpers.
    EXPECT_TRUE(body.find(R"("text":"Con mèo. tranh màu nước")") != std::string::npos);
}

TEST_F(picture_flow_test, UndecodableDataFailsTheModelAtOnce)
{
    const auto vertex = exchange();
    // In "QUJ=" the J stands for 9, binary 001001. Two bytes need just its upper four bits, and
    // the two left over are 01 instead of 00, so strict decoding refuses it. J is character 74 at
    // offset 2, as the message says. "QUJD" decodes to "ABC".
    script({{"img-a", {{{"inline", "QUJ="}}}},
            {"img-b", {{{"inline", "QUJD"}}}}}); // stray bits, then valid
    const auto picture =
        generate_image_with_fallback(ctx, vertex, stats, request({"img-a", "img-b"}));
    ASSERT_TRUE(picture.has_value()) << picture.error();
    EXPECT_EQ(*picture, (std::vector<std::uint8_t>{'A', 'B', 'C'}));
    EXPECT_TRUE(waits.empty()); // the next model at once
    const auto lines = logged();
    ASSERT_GE(lines.size(), 3u);
    // The attempt had found picture data and so logged a success. Decoding runs after the attempt
    // loop, which is why the failure follows on the next line.
    EXPECT_EQ(lines[1].second, "Ảnh mèo [model: img-a]: thành công");
    EXPECT_EQ(lines[2].second,
              "Ảnh mèo: model img-a thất bại hoàn toàn (Không giải mã được base64 ảnh: "
              "Invalid last symbol 74, offset 2.) -> chuyển sang model kế tiếp img-b");
    EXPECT_EQ(requested_models(), (std::vector<std::string>{"img-a", "img-b"}));
}

TEST_F(picture_flow_test, DefaultModelsAndTheReferencePicture)
{
    const auto vertex = exchange();
    // No models are given and no replies are scripted, so each default model is asked once and
    // fails.
    auto asked = request({});
    asked.options = derive_attempt_options(0, 0);
    // The eight signature bytes of a PNG and one more. Nine bytes make twelve base64 characters
    // without padding, "iVBORw0KGgoH", and the type sent is image/png.
    asked.reference_image =
        std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 7};
    const auto picture = generate_image_with_fallback(ctx, vertex, stats, asked);
    EXPECT_TRUE(
        seen(error_of(picture)).starts_with("Ảnh mèo: cả 4 model đều thất bại. Lỗi cuối: "));
    EXPECT_EQ(requested_models(),
              (std::vector<std::string>{"gemini-3.1-flash-lite-image", "gemini-3.1-flash-image",
                                        "gemini-3-pro-image", "gemini-2.5-flash-image"}));
    for (const auto& sent : content_requests()) {
        // Comparing the start of the body also fixes the order of the parts: the reference picture
        // comes first.
        EXPECT_TRUE(sent["body"].get<std::string>().starts_with(
            R"({"contents":[{"parts":[{"inlineData":{"data":"iVBORw0KGgoH","mimeType":"image/png"}},)"));
    }
    EXPECT_EQ(stats.snapshot().size(), 4u);
}

TEST_F(picture_flow_test, TransparentBackgroundIsKeyedOnceOutsideTheAttempts)
{
    const auto vertex = exchange();
    // A picture of 2 by 1 pixels with three channels: one magenta pixel, the background colour to
    // be removed, and one dark pixel to be kept.
    const auto magenta = imagekit::encode_png({2, 1, 3, {255, 0, 255, 9, 9, 9}}).value();
    const std::vector<std::uint8_t> magenta_bytes(magenta.begin(), magenta.end());
    // img-a's data is valid base64 for the two letters "no", so decoding succeeds and the failure
    // comes from opening them as a picture.
    script({{"img-a", {{{"inline", base64_encode(std::vector<std::uint8_t>{'n', 'o'})}}}},
            {"img-b", {{{"inline", base64_encode(magenta_bytes)}}}}});
    const auto picture =
        generate_image_with_fallback(ctx, vertex, stats, request({"img-a", "img-b"}, true));
    ASSERT_TRUE(picture.has_value()) << picture.error();
    const auto keyed = imagekit::decode_rgba(std::as_bytes(std::span(*picture))).value();
    // Keying leaves the colours alone and changes the alpha: magenta becomes 255, 0, 255 with
    // alpha 0, and the dark pixel stays opaque at 255.
    EXPECT_EQ(keyed.data, (std::vector<std::uint8_t>{255, 0, 255, 0, 9, 9, 9, 255}));

    // img-a's bytes were no picture: that model failed at once, without a wait.
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(logged()[2].second.starts_with(
        "Ảnh mèo: model img-a thất bại hoàn toàn (Không đọc được ảnh để tách nền: "));
    EXPECT_EQ(stats.snapshot(), (model_stats_map{{"img-a", {0, 1}}, {"img-b", {1, 0}}}));

    // The flag goes into both the prompt and the body. The body then asks for PNG output, a format
    // that can carry the alpha channel.
    const std::string body = image_request_body(
        full_image_prompt("Con mèo", " tranh màu nước", true), std::nullopt, true);
    EXPECT_NE(body.find(R"("imageOutputOptions":{"mimeType":"image/png"})"), std::string::npos);
    for (const auto& sent : content_requests()) {
        EXPECT_EQ(sent["body"], body);
    }
}

} // namespace
} // namespace quillamo::ai
