// The generation rows read their arguments by name and answer as the page expects.

#include "generation/commands.hpp"

#include <gtest/gtest.h>

#include "ai/testing/standin_fixture.hpp"
#include "base/file_io.hpp"
#include "generation/lesson_prompt.hpp"
#include "generation/picture_prompts.hpp"

namespace quillamo::generation {
namespace {

using ai::testing::json;
using quillamo::testing::find_row;

class generation_rows_test : public ai::testing::standin_test {
protected:
    ai::vertex_service vertex;
    workspace::workspace_paths paths{dir.path() / "ws" / "app"};
    std::vector<bridge::command_entry> rows;

    void SetUp() override
    {
        standin_test::SetUp();
        vertex = service(); // the stand-in listens from here on
        rows = generation_commands(app, vertex, paths);
    }

    // Looks the row up by name and runs it. A missing row records a failure but does not abort the
    // test; the "no row" error then keeps the null pointer from being dereferenced and fails the
    // caller's own check.
    bridge::command_result invoke(std::string_view name, const json& args)
    {
        const auto* row = find_row(rows, name);
        EXPECT_NE(row, nullptr) << name;
        return row ? row->run(args) : std::unexpected(std::string("no row"));
    }
};

// A complete, valid argument set whose numbers agree (36 - 6 = 30). It is returned by value so
// that a test can spoil one member, and its zero delay keeps a retry from waiting.
json bar_model_args()
{
    return {{"partALabel", "Bố"},      {"partBLabel", "Con"}, {"audio", "Bố hơn con 30 tuổi."},
            {"model", "compare"},      {"partA", 36},         {"partB", 6},
            {"unknown", "difference"}, {"answer", 30},        {"retryDelayMs", 0}};
}

TEST_F(generation_rows_test, GenerateLessonJson)
{
    // The text puts `b` before `a`, so the file check below can tell sorted members from members
    // kept in the model's order.
    const std::string lesson =
        R"({"cac_buoc":[{"loai":"kham_pha","noi_dung":{"audio":"a","visual":"v","giai_thich":"g"}}],"b":1,"a":2})";
    store_key(key_json());
    script({{"m-x", {{{"text", lesson}}}}});

    // A single string in braces becomes a one-element array here, as `mucTieu` and `models` need.
    // The null `retryDelayMs` must be accepted like an absent one, not refused as ill-typed.
    const auto answer = invoke("generate_lesson_json", {{"lessonId", "g2-3.1"},
                                                        {"tenBai", "Cộng"},
                                                        {"mucTieu", {"Cộng có nhớ"}},
                                                        {"baiTienQuyet", "g2-3.0"},
                                                        {"models", {"m-x"}},
                                                        {"maxRetries", 1},
                                                        {"retryDelayMs", nullptr}});
    ASSERT_TRUE(answer.has_value()) << answer.error();
    // A missing file reads as an empty string and fails the comparison. Equality with `dump(2)`
    // also fixes the two-space indent and the lack of a trailing newline.
    const auto file = read_file(paths.lesson_file_path("g2-3.1")).value_or("");
    EXPECT_EQ(answer->dump(2), file); // members in the file's order
    EXPECT_TRUE(file.starts_with("{\n  \"a\": 2,\n  \"b\": 1,")) << file;

    const auto requests = content_requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::vector<std::string> objectives = {"Cộng có nhớ"};
    // The expected text comes from the real prompt builder, so this checks that each argument
    // reaches its own parameter, not the wording of the prompt. The body is recorded as a string
    // and needs its own parse.
    EXPECT_EQ(
        json::parse(requests[0]["body"].get<std::string>())["contents"][0]["parts"][0]["text"],
        build_lesson_prompt("g2-3.1", "Cộng", objectives, "g2-3.0"));
}

TEST_F(generation_rows_test, TestVertexConnection)
{
    store_key(key_json());
    script({{"gemini-2.5-pro", {{{"text", "OK"}}}}});
    // This row takes no arguments. The model's "OK" does not appear in the answer, and the
    // compared text also fixes the member order: `ok` before `message`, which sorting would
    // reverse.
    const auto answer = invoke("test_vertex_connection", json::object());
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(answer->dump(), R"({"ok":true,"message":"Kết nối thành công tới project p-123"})");
}

TEST_F(generation_rows_test, PicturePromptsTakeTheTextPath)
{
    store_key(key_json());
    // Both replies are JSON strings. The first decodes to spaces and a no-break space, which
    // counts as empty and costs an attempt; the second decodes to a line break and inner quotes
    // that must survive while the outer spaces are trimmed.
    script(
        {{"gemini-2.5-flash",
          {{{"text", R"("  \u00a0 ")"}}, {{"text", "\"  Một túi đường\\n\\\"trắng\\\".  \""}}}}});
    const auto answer = invoke("suggest_doc_can_image_prompt",
                               {{"audio", "Túi đường nặng mấy ki-lô-gam?"}, {"retryDelayMs", 0}});
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(*answer, "Một túi đường\n\"trắng\".");

    const auto requests = content_requests();
    ASSERT_EQ(requests.size(), 2U);
    // The retry must repeat the first request: same model, same string schema, same prompt.
    for (const auto& request : requests) {
        EXPECT_NE(request["path"].get<std::string>().find("/models/gemini-2.5-flash:"),
                  std::string::npos);
        const auto body = json::parse(request["body"].get<std::string>());
        EXPECT_EQ(body["generationConfig"].dump(),
                  R"({"responseMimeType":"application/json","responseSchema":{"type":"STRING"}})");
        EXPECT_EQ(body["contents"][0]["parts"][0]["text"],
                  build_doc_can_image_prompt("Túi đường nặng mấy ki-lô-gam?"));
    }
    const std::string model = "Gợi ý prompt ảnh doc_can/doc_binh_dong [model: gemini-2.5-flash]";
    // Entry 0 announces the first call, so the refusal of the blank reply is entry 1.
    EXPECT_EQ(logged()[1], (std::pair<std::string, std::string>{
                               "error", model + ": lỗi lần 1: Prompt sinh ra rỗng"}));
    EXPECT_EQ(logged().back().second, model + ": thành công");

    // The other two rows send their own request texts under their own labels.
    standin.reset();
    // The "*" script answers whichever model is asked and hands out its replies in order, so the
    // first command gets "a" and the second "b".
    script({{"*", {{{"text", R"("a")"}}, {{"text", R"("b")"}}}}});
    EXPECT_EQ(invoke("suggest_bar_model_image_prompt", bar_model_args()).value_or("?"), "a");
    EXPECT_EQ(
        invoke("suggest_kham_pha_image_prompt", {{"audio", "x"}, {"visual", ""}}).value_or("?"),
        "b");
    const auto sent = content_requests();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(json::parse(sent[0]["body"].get<std::string>())["contents"][0]["parts"][0]["text"],
              build_bar_model_prompt("Bố", "Con", "Bố hơn con 30 tuổi.", "compare", 36, 6,
                                     "difference", 30));
    EXPECT_EQ(json::parse(sent[1]["body"].get<std::string>())["contents"][0]["parts"][0]["text"],
              build_kham_pha_image_prompt("x", ""));
    const auto lines = logged();
    for (const std::string label : {"Gợi ý prompt ảnh bar_model", "Gợi ý prompt ảnh kham_pha"}) {
        // Searched rather than indexed, because both commands write to the same log.
        EXPECT_NE(std::ranges::find(lines,
                                    std::pair<std::string, std::string>{
                                        "info", label + " [model: gemini-2.5-flash]: thành công"}),
                  lines.end())
            << label;
    }
}

TEST_F(generation_rows_test, IllTypedNumbersAreRefusedBeforeAnything)
{
    store_key(key_json());
    // A string, a fraction and 2^63, which is one more than the largest signed 64-bit integer.
    // None may be converted, rounded or wrapped into a number.
    for (const json& bad : {json("5"), json(2.5), json(9223372036854775808ULL)}) {
        auto args = bar_model_args();
        args["partA"] = bad;
        const auto answer = invoke("suggest_bar_model_image_prompt", args);
        ASSERT_FALSE(answer.has_value()) << bad;
        EXPECT_TRUE(answer.error().starts_with(
            "invalid args `partA` for command `suggest_bar_model_image_prompt`: "))
            << answer.error();
    }
    EXPECT_TRUE(standin.requests().empty());
}

TEST_F(generation_rows_test, WithoutAKeyEveryCommandFailsAtTheKeyFile)
{
    // The seven suggestion rows with arguments that can all be read, empty strings and lists
    // included, so the only thing left to fail is the key file.
    const std::vector<std::pair<std::string, json>> calls = {
        {"suggest_bar_model_image_prompt", bar_model_args()},
        {"suggest_doc_can_image_prompt", {{"audio", ""}}},
        {"suggest_kham_pha_image_prompt", {{"audio", ""}, {"visual", ""}}},
        {"suggest_shop_items", {{"existingNames", json::array()}, {"count", 3}}},
        {"suggest_story_topics", {{"count", 3}, {"grade", 0}, {"existingTitles", json::array()}}},
        {"suggest_story_text", {{"grade", 2}, {"topicHint", ""}, {"pageCount", 5}}},
        {"suggest_meo_cards", {{"existingTitles", json::array()}, {"grade", 2}, {"count", 5}}},
    };
    for (const auto& [name, args] : calls) {
        const auto answer = invoke(name, args);
        ASSERT_FALSE(answer.has_value()) << name;
        EXPECT_TRUE(answer.error().starts_with("Không đọc được file: ")) << answer.error();
    }
    // Not even a token was asked for, and the empty log shows that no attempt was started.
    EXPECT_TRUE(standin.requests().empty());
    EXPECT_TRUE(logged().empty());
}

TEST_F(generation_rows_test, JsonSuggestionAnswersTheParsedValue)
{
    store_key(key_json());
    // `zz` and `a` are outside the schema; they must come back with the rest instead of being
    // dropped or refused.
    const std::string answer = R"([{"title":"Số Pi","chu_de":"Lịch sử toán học","grade":3,)"
                               R"("gist":" g ","zz":null,"a":[]}])";
    script({{"m", {{{"text", answer}}}}});
    // Zero retries still allows one attempt, otherwise this call could not succeed.
    const auto topics = invoke("suggest_story_topics", {{"count", 1},
                                                        {"grade", 3},
                                                        {"existingTitles", {"số e"}},
                                                        {"models", {"m"}},
                                                        {"maxRetries", 0}});
    ASSERT_TRUE(topics.has_value()) << topics.error();
    // Converting to the sorted `json` type makes the comparison blind to member order.
    EXPECT_EQ(json(*topics), json::parse(answer));
}

} // namespace
} // namespace quillamo::generation
