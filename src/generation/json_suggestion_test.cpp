// The JSON suggestion frame against the AI service stand-in: requests as
// sent, the answer check inside every attempt, log lines, final messages.

#include "generation/json_suggestion.hpp"

#include <string>
#include <vector>

#include "ai/testing/standin_fixture.hpp"
#include "ai/testing/test_helpers.hpp"
#include "base/quoted_text.hpp"
#include "generation/meo_cards.hpp"
#include "generation/shop_items.hpp"
#include "generation/story_text.hpp"
#include "generation/story_topics.hpp"

namespace quillamo::generation {
namespace {

using ai::testing::json;
using quillamo::testing::error_of;

class json_suggestion_test : public ai::testing::standin_test {
protected:
    // A suggestion holds the existing names as a span, so the vector lives in the fixture and
    // outlasts every run.
    std::vector<std::string> names = {"Nón lá"};

    void SetUp() override
    {
        standin_test::SetUp();
        store_key(key_json());
    }

    // The default options leave models, retries and delay unset, which is how a test asks for the
    // built-in values.
    std::expected<nlohmann::ordered_json, std::string> run(const json_suggestion& instance,
                                                           ai::generation_options options = {})
    {
        auto result = run_json_suggestion(ctx, service(), instance, options);
        if (!result) {
            seen(result.error());
        }
        return result;
    }

    static json text_reply(const std::string& text) { return {{"text", text}}; }
};

// Compares each request body as exact text, so a renamed property, a lost enum value or a changed
// `required` list fails here.
TEST_F(json_suggestion_test, RequestsCarryEachInstanceSchemaExactly)
{
    // Object members appear in alphabetical order because the body is dumped from the sorted
    // `json` type; arrays such as `required` and `enum` keep the order they were written in.
    const std::string config = R"("generationConfig":{"responseMimeType":"application/json",)";
    const std::string item_text = R"({"type":"STRING"})";
    const std::string item_integer = R"({"type":"INTEGER"})";
    // Three pages, to match the page count of 3 given to the story instance below.
    const json story = {{"title", "Số Pi"},
                        {"chu_de", "Nhà toán học"},
                        {"character_description", "c"},
                        {"pages", json::array({{{"text", "t"}, {"image_prompt", "i"}},
                                               {{"text", "t"}, {"image_prompt", "i"}},
                                               {{"text", "t"}, {"image_prompt", "i"}}})}};
    // Each answer passes its own validator, so one request per case is enough. The validator can
    // be looser than the schema: the cards answer leaves out `dap_an` and `width`, which its
    // schema lists as required, and is still accepted.
    const struct {
        json_suggestion instance;
        std::string answer;
        std::string schema;
    } cases[] = {
        {shop_items_suggestion(names, 2),
         R"([{"name":"Mèo","category":"pet","price":80,"prompt":"mèo"}])",
         R"({"items":{"properties":{"category":{"enum":["look","background","pet"],"type":"STRING"},)"
         R"("name":{"type":"STRING"},"price":{"type":"INTEGER"},"prompt":{"type":"STRING"}},)"
         R"("required":["name","category","price","prompt"],"type":"OBJECT"},"type":"ARRAY"})"},
        {story_topics_suggestion(1, 0, names),
         R"([{"title":"Số Pi","chu_de":"Nhà toán học","grade":2,"gist":"g"}])",
         R"({"items":{"properties":{"chu_de":{"enum":["Nhà toán học","Lịch sử toán học",)"
         R"("Ứng dụng thực tế"],"type":"STRING"},"gist":{"type":"STRING"},)"
         R"("grade":{"type":"INTEGER"},"title":{"type":"STRING"}},)"
         R"("required":["title","chu_de","grade","gist"],"type":"OBJECT"},"type":"ARRAY"})"},
        {story_text_suggestion(3, "", 3), story.dump(),
         R"({"properties":{"character_description":{"type":"STRING"},"chu_de":{"enum":)"
         R"(["Nhà toán học","Lịch sử toán học","Ứng dụng thực tế"],"type":"STRING"},)"
         R"("pages":{"items":{"properties":{"image_prompt":{"type":"STRING"},)"
         R"("text":{"type":"STRING"}},"required":["text","image_prompt"],"type":"OBJECT"},)"
         R"("type":"ARRAY"},"title":{"type":"STRING"}},)"
         R"("required":["title","chu_de","character_description","pages"],"type":"OBJECT"})"},
        {meo_cards_suggestion(names, 2, 1),
         R"([{"title":"Chu vi","kind":"khai_niem","giai_thich":"g","figure_kind":"grid_rows","rows":3}])",
         R"({"items":{"properties":{"chu_de":)" + item_text + R"(,"dap_an":)" + item_text +
             R"(,"figure_kind":{"enum":["rect_perimeter","rect_area","grid_rows","number_line"],)"
             R"("type":"STRING"},"from":)" +
             item_integer + R"(,"giai_thich":)" + item_text + R"(,"height":)" + item_integer +
             R"(,"jumps":{"items":)" + item_integer +
             R"(,"type":"ARRAY"},"kind":{"enum":["khai_niem","do_vui"],"type":"STRING"},"rows":)" +
             item_integer + R"(,"title":)" + item_text + R"(,"to":)" + item_integer +
             R"(,"unit":)" + item_text + R"(,"width":)" + item_integer +
             R"(},"required":["title","chu_de","kind","giai_thich","dap_an","figure_kind",)"
             R"("width","height","unit","rows","from","to","jumps"],"type":"OBJECT"},"type":"ARRAY"})"},
    };
    for (const auto& c : cases) {
        // Clears the earlier case's requests, so the count and body below belong to this case
        // alone.
        standin.reset();
        script({{"gemini-2.5-pro", {text_reply(c.answer)}}});
        const auto label = c.instance.label();
        // An empty model list means the same as none: the defaults apply, and the first of them,
        // gemini-2.5-pro, answers at once.
        const auto result = run(c.instance, {std::vector<std::string>{}, std::nullopt, 0});
        ASSERT_TRUE(result.has_value()) << label << ": " << result.error();
        ASSERT_EQ(content_requests().size(), 1U) << label;
        EXPECT_EQ(requested_models(), std::vector<std::string>{"gemini-2.5-pro"}) << label;
        const std::string body = content_requests()[0]["body"];
        // The prompt is dumped as a JSON string so that its quotes, line breaks and Vietnamese
        // letters are escaped just as they are in the body.
        EXPECT_EQ(body, R"({"contents":[{"parts":[{"text":)" + json(c.instance.prompt()).dump() +
                            R"(}],"role":"USER"}],)" + config + R"("responseSchema":)" + c.schema +
                            "}}")
            << label;
    }
}

TEST_F(json_suggestion_test, ValidAnswerComesBackAsParsed)
{
    // Everything a validator may overlook but must not repair: padded strings, an unknown nested
    // member, a repeated key, and the largest signed 64-bit price. Two items are also enough when
    // 5 were asked for.
    const std::string answer =
        R"( [{"name":"  Mũ  ","category":"look","price":300,"prompt":" vẽ mũ ","note":{"x":[1,2.5]}},)"
        R"({"name":"Mèo","category":"pet","price":9223372036854775807,"prompt":"m","dup":1,"dup":2}] )";
    script({{"m", {text_reply(answer)}}});
    // Zero retries becomes one attempt, logged below as 1/1.
    const auto result = run(shop_items_suggestion(names, 5), {std::vector<std::string>{"m"}, 0, 0});
    ASSERT_TRUE(result.has_value()) << result.error();
    // Both sides go through the order-keeping parser, so only the spaces outside the array may
    // vanish; those inside "  Mũ  " must remain.
    EXPECT_EQ(result->dump(), nlohmann::ordered_json::parse(answer).dump()); // members in order
    EXPECT_EQ(logged(), (quillamo::testing::log_lines{
                            {"info", "Gợi ý 5 món đồ cửa hàng [model: m]: gọi Vertex (lần 1/1)..."},
                            {"info", "Gợi ý 5 món đồ cửa hàng [model: m]: thành công"}}));

    standin.reset();
    // The padded `chu_de` still matches its allowed value, and four pages pass although 3 were
    // asked for. The answer keeps the padding and the extra member.
    const std::string padded =
        R"({"title":"T","chu_de":"  Ứng dụng thực tế ","character_description":"c",)"
        R"("pages":[{"text":"a","image_prompt":"b"},{"text":"a","image_prompt":"b"},)"
        R"({"text":"a","image_prompt":"b","extra":true},{"text":"a","image_prompt":"b"}]})";
    script({{"m", {text_reply(padded)}}});
    const auto story = run(story_text_suggestion(2, "", 3), {std::vector<std::string>{"m"}, 0, 0});
    ASSERT_TRUE(story.has_value()) << story.error();
    EXPECT_EQ(story->dump(), nlohmann::ordered_json::parse(padded).dump());
}

TEST_F(json_suggestion_test, RejectedEveryTimeTriesEveryModelFourTimes)
{
    // Sixteen replies: 4 default models times 4 default attempts. An empty list parses well, so
    // each refusal comes from the validator.
    script({{"*", std::vector<json>(16, text_reply("[]"))}});
    const auto result = run(shop_items_suggestion(names, 3));
    const std::string label = "Gợi ý 3 món đồ cửa hàng";
    const std::string first = label + " [model: gemini-2.5-pro]";
    // The message nests three levels: the whole fall-back, the last model tried, and the
    // validator's own words.
    EXPECT_EQ(error_of(result),
              label + ": cả 4 model đều thất bại. Lỗi cuối: " + label +
                  " [model: gemini-3.1-pro-preview]: thất bại sau 4 lần thử. Lỗi cuối: Danh sách "
                  "gợi ý rỗng");
    EXPECT_EQ(requested_models().size(), 16U);
    // Requests 0 to 3 go to the first model, so index 4 is the first one sent to the second.
    EXPECT_EQ(requested_models()[4], "gemini-3.5-flash");
    // Three waits per model, 3 * 4 = 12: none follows a model's last attempt, and none is added
    // when the model changes.
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(12, std::chrono::milliseconds(4000)));

    const auto lines = logged();
    // A model writes 4 call lines, 4 error lines and 3 wait lines, 11 in all. The 3 changes
    // between four models bring the total to 47.
    ASSERT_EQ(lines.size(), 4U * 11 + 3);
    quillamo::testing::log_lines want;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        want.push_back({"info", fmt::format("{}: gọi Vertex (lần {}/4)...", first, attempt)});
        want.push_back(
            {"error", fmt::format("{}: lỗi lần {}: Danh sách gợi ý rỗng", first, attempt)});
        // The fourth attempt has no successor, so no wait is announced after it.
        if (attempt < 4) {
            want.push_back({"warn", first + ": chờ 4000ms rồi thử lại..."});
        }
    }
    want.push_back({"warn", label + ": model gemini-2.5-pro thất bại hoàn toàn (" + first +
                                ": thất bại sau 4 lần thử. Lỗi cuối: Danh sách gợi ý rỗng) -> "
                                "chuyển sang model kế tiếp gemini-3.5-flash"});
    // The first model's 11 lines and the change to the second model make 12.
    EXPECT_EQ(quillamo::testing::log_lines(lines.begin(), lines.begin() + 12), want);
    // The last entry is still an attempt's error: the final failure is returned, not logged.
    EXPECT_TRUE(lines.back().second.ends_with("lỗi lần 4: Danh sách gợi ý rỗng"));
}

TEST_F(json_suggestion_test, TextThatIsNotJsonFailsTheAttemptWithTheTextAsReceived)
{
    // A Markdown fence is not stripped, even though the JSON inside it is well formed.
    const std::string fenced = "```json\n[{\"title\":\"A\"}]\n```";
    // Far deeper than the limit of 512 levels. Reading must stop at bracket 513, hence column 513
    // in the message, instead of following all 100,000.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // The third reply is an empty list behind a byte order mark. Without the mark it would fail as
    // an empty list, so a parse error shows that the mark itself is refused.
    script({{"m", {text_reply(fenced), text_reply(deep), text_reply("\xEF\xBB\xBF[]")}}});
    const auto result =
        run(story_topics_suggestion(2, 0, names), {std::vector<std::string>{"m"}, 3, 0});
    const auto lines = logged();
    // Three calls, three errors and two waits, which puts the errors at entries 1, 4 and 7.
    ASSERT_EQ(lines.size(), 8U);
    const std::string attempt = "Gợi ý 2 ý tưởng câu chuyện toán học [model: m]: lỗi lần ";
    EXPECT_TRUE(lines[1].second.starts_with(attempt + "1: JSON ý tưởng không hợp lệ: parse error"))
        << lines[1].second;
    EXPECT_TRUE(lines[1].second.ends_with("\n---\n" + quoted_text(fenced)));
    EXPECT_TRUE(lines[4].second.starts_with(
        attempt + "2: JSON ý tưởng không hợp lệ: parse error at line 1, column 513: nesting "
                  "deeper than 512 levels\n---\n[[[["));
    EXPECT_TRUE(lines[7].second.starts_with(attempt + "3: JSON ý tưởng không hợp lệ: parse error"));
    // The returned message ends with the text as received, mark included, so the author can see
    // what the parser refused.
    EXPECT_TRUE(error_of(result).ends_with("\n---\n\xEF\xBB\xBF[]"));
}

// Cards turn the success line off. Failures, waits and calls are logged as usual, so the log
// simply ends with the call that succeeded.
TEST_F(json_suggestion_test, TipsCardsWriteNoSuccessLine)
{
    // The first reply is refused to show that error lines are unaffected. The second gives a
    // number line with `jumps` but no `from` or `to`, which is accepted.
    script({{"*",
             {text_reply("[]"),
              text_reply(R"([{"title":"Chu vi","kind":"do_vui","dap_an":"6","giai_thich":"g",)"
                         R"("figure_kind":"number_line","jumps":[2,3]}])")}}});
    const auto cards =
        run(meo_cards_suggestion(names, 2, 5), {std::vector<std::string>{"x"}, 2, 0});
    ASSERT_TRUE(cards.has_value()) << cards.error();
    const std::string model = "Gợi ý 5 thẻ Mẹo học toán Lớp 2 [model: x]";
    EXPECT_EQ(logged(),
              (quillamo::testing::log_lines{{"info", model + ": gọi Vertex (lần 1/2)..."},
                                            {"error", model + ": lỗi lần 1: Danh sách gợi ý rỗng"},
                                            {"warn", model + ": chờ 0ms rồi thử lại..."},
                                            {"info", model + ": gọi Vertex (lần 2/2)..."}}));

    standin.reset();
    // With a single attempt there is nothing to wait for, so the unset delay does not slow the
    // test.
    script({{"*", {text_reply("[]")}}});
    EXPECT_EQ(error_of(run(meo_cards_suggestion(names, 2, 5),
                           {std::vector<std::string>{"x"}, 1, std::nullopt})),
              "Gợi ý 5 thẻ Mẹo học toán Lớp 2: cả 1 model đều thất bại. Lỗi cuối: Gợi ý 5 thẻ Mẹo "
              "học toán Lớp 2 [model: x]: thất bại sau 1 lần thử. Lỗi cuối: Danh sách gợi ý rỗng");
}

TEST_F(json_suggestion_test, KeyAndTokenFailuresComeFirstAndSendNothing)
{
    // Takes away the key that `SetUp` stored. The run must then fail on the file before any
    // request, including one for a token.
    std::filesystem::remove(data / "credentials.json");
    const auto result = run(story_text_suggestion(1, "", 3));
    EXPECT_TRUE(error_of(result).starts_with("Không đọc được file: ")) << error_of(result);
    EXPECT_TRUE(standin.requests().empty());
}

} // namespace
} // namespace quillamo::generation
