// Lesson generation against the AI service stand-in with scripted replies.

#include "generation/lesson_generation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/testing/standin_fixture.hpp"
#include "ai/text_generation.hpp"
#include "base/file_io.hpp"
#include "base/quoted_text.hpp"
#include "generation/lesson_prompt.hpp"
#include "lessons/lesson_schema.hpp"
#include "lessons/lesson_validator.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::generation {
namespace {

using ai::testing::json;
using quillamo::testing::error_of;
using log_lines = quillamo::testing::log_lines;

// A lesson the validator accepts; its answer "5" becomes the number 5, and its
// own id differs from the one the command is given.
const std::string valid_lesson =
    R"({"lesson_id":"khac","ten_bai":"Đếm","cac_buoc":[)"
    R"({"loai":"kham_pha","noi_dung":{"audio":"a","visual":"v","giai_thich":"g"}},)"
    R"({"loai":"luyen_tap","items":[{"type":"tap_count","audio":"Có mấy quả táo?",)"
    R"("image_hint":"quả táo","answer":"5"}]}]})";

// Arrays, numbers and objects without a cac_buoc array all parse as JSON and are then refused with
// this one message, so several tests below share it.
const std::string not_a_lesson_message =
    "Nội dung bài học không hợp lệ: cac_buoc thiếu hoặc không phải mảng";

json text_reply(const std::string& text)
{
    return {{"text", text}};
}

// Expected lessons go through the project's own normaliser, so the answer "5" compares equal to
// the number 5. Calling value() on a refused lesson throws, so a fixture that stops being valid
// fails its test at once.
json normalised(const std::string& text)
{
    return lessons::normalize_lesson(json::parse(text)).value();
}

// Fits one model and one attempt: both counts are fixed in the text, so a caller must pass a
// single model and options {1, 0}. The label appears twice, for the whole run and for the model's
// own failure. An empty attempt_error yields the bare prefix, which the case table strips off to
// get at the attempt's error.
std::string final_message(std::string_view label, std::string_view model,
                          std::string_view attempt_error)
{
    return fmt::format("{0}: cả 1 model đều thất bại. Lỗi cuối: {0} [model: {1}]: thất bại sau 1 "
                       "lần thử. Lỗi cuối: {2}",
                       label, model, attempt_error);
}

class lesson_generation_test : public ai::testing::standin_test {
protected:
    workspace::workspace_paths paths{dir.path() / "ws" / "app"};
    std::filesystem::path rejected_file = data / "logs" / "last-invalid-lesson.json";

    // The first number of the options is the attempts per model, so {1, 0} logs "lần 1/1". Passing
    // {} as models leaves the list empty, which selects the default models.
    lesson_request request(std::string lesson_id, std::vector<std::string> models = {"m-1"},
                           ai::attempt_options options = {1, 0}) const
    {
        return {std::move(lesson_id), "Đếm đến 5",       {"Đếm", "So sánh"},
                std::nullopt,         std::move(models), options};
    }

    std::expected<json, std::string> run(const lesson_request& r)
    {
        // The command opens the service itself, so the key has to be stored before the call. The
        // test of refused ids calls the command directly because it must run without one.
        store_key(key_json());
        auto out = generate_lesson_json(ctx, service(), paths, r);
        if (!out) {
            seen(out.error());
        }
        return out;
    }

    std::string rejected_text() const { return read_file(rejected_file).value_or("<none>"); }
};

TEST_F(lesson_generation_test, AcceptedLessonIsWrittenWholeAndAnswered)
{
    const auto lesson_path = paths.lesson_file_path("g1-1.1");
    // The old file is longer than the new lesson, so a write that only replaced the start would
    // leave a tail of x and break the exact comparison below.
    ASSERT_TRUE(workspace::write_file_with_dirs(lesson_path, std::string(5000, 'x')));
    script({{"m-1", {text_reply(valid_lesson)}}});

    auto r = request("g1-1.1");
    r.bai_tien_quyet = "g1-0.9";
    const auto answer = run(r);

    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(*answer, normalised(valid_lesson));
    EXPECT_EQ((*answer)["cac_buoc"][1]["items"][0]["answer"], 5);
    EXPECT_EQ((*answer)["lesson_id"], "khac"); // stored under the argument, unchanged
    const auto file = read_file(lesson_path).value_or("");
    EXPECT_EQ(file, workspace::pretty_json_text(*answer));
    // cac_buoc comes first although the reply begins with lesson_id, since nlohmann::json keeps
    // object keys sorted.
    EXPECT_TRUE(file.starts_with("{\n  \"cac_buoc\": [\n    {\n")) << file.substr(0, 40);
    EXPECT_EQ(json::parse(file), *answer);
    EXPECT_FALSE(std::filesystem::exists(rejected_file));

    // The request as fixed: the prompt, JSON asked for under the reduced schema, nothing else.
    const auto requests = content_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0]["path"].get<std::string>().ends_with("/models/m-1:generateContent"));
    const std::string prompt = build_lesson_prompt(r.lesson_id, r.ten_bai, r.muc_tieu, "g1-0.9");
    const json config = {{"responseMimeType", "application/json"},
                         {"responseSchema", lessons::build_lesson_response_schema(prompt).value()}};
    EXPECT_EQ(requests[0]["body"], ai::text_request_body(prompt, config));
    // The empty prompt gives a different schema, so the body comparison above could not pass if
    // the request's schema had been built without regard to the prompt.
    EXPECT_NE(config["responseSchema"], lessons::build_lesson_response_schema("").value());

    EXPECT_EQ(logged(), (log_lines{{"info", "Bài g1-1.1 [model: m-1]: gọi Vertex (lần 1/1)..."},
                                   {"info", "Bài g1-1.1 [model: m-1]: thành công"}}));
}

// The rows fall into three groups. Text that strict parsing refuses counts as a failed check but
// leaves the kept file alone; JSON that the validator refuses counts too and is kept byte for
// byte, outer blanks included, as " [1, 2]\n" shows; a failed exchange or a reply without text is
// no failed check and keeps nothing.
TEST_F(lesson_generation_test, EachAnswerIsCheckedStrictly)
{
    // A lesson the validator would accept, but for a member 100,000 levels deep.
    const std::string deep = valid_lesson.substr(0, valid_lesson.size() - 1) +
                             R"(,"phan_thuong":)" + std::string(100'000, '[') +
                             std::string(100'000, ']') + "}";
    const std::string phrase_body = R"({"error":{"message":"Yêu cầu không hợp lệ"}})";
    struct answer_case {
        std::string name;
        json reply;
        std::string attempt_error; // exact, or the start when `rejected` is empty and not JSON
        bool from_check;
        std::string rejected; // what last-invalid-lesson.json then holds
    };
    const std::string old_rejected = "older rejected answer";
    // Doubles as a switch: a row whose attempt_error equals this prefix is also checked for the
    // quoted answer at the end of its message.
    const std::string not_json = "JSON bài học không hợp lệ: ";
    // nlohmann's parser would skip a byte-order mark by itself, so that row holds only while the
    // mark is refused separately. The cut body's expected error is empty, which any text starts
    // with, so from_check and the kept file are what that row really tests. In the last row the
    // 513th bracket is the first beyond the limit of 512 levels, hence column 513.
    const answer_case cases[] = {
        {"OK", text_reply("OK"), not_json, true, old_rejected},
        {"fenced", text_reply("```json\n" + valid_lesson + "\n```"), not_json, true, old_rejected},
        {"truncated", text_reply(valid_lesson.substr(0, 60)), not_json, true, old_rejected},
        {"byte-order mark", text_reply("\xEF\xBB\xBF" + valid_lesson), not_json, true,
         old_rejected},
        {"100,000 levels", text_reply(deep), not_json, true, old_rejected},
        {"array", text_reply(" [1, 2]\n"), not_a_lesson_message, true, " [1, 2]\n"},
        {"number", text_reply("42"), not_a_lesson_message, true, "42"},
        {"other object", text_reply(R"({"answer": "OK"})"), not_a_lesson_message, true,
         R"({"answer": "OK"})"},
        {"429",
         {{"status", 429}, {"json", json::parse(phrase_body)}},
         "Vertex trả lỗi 429 Too Many Requests: " + phrase_body,
         false,
         old_rejected},
        {"500",
         {{"status", 500}, {"body", "oops"}},
         "Phản hồi không phải JSON: ",
         false,
         old_rejected},
        {"no text",
         {{"json", {{"candidates", json::array()}}}},
         R"(Không tìm thấy text trong phản hồi: {"candidates":[]})",
         false,
         old_rejected},
        {"cut body",
         {{"json", {{"x", std::string(4000, 'y')}}}, {"cutBody", true}},
         "",
         false,
         old_rejected},
        {"error body 100,000 levels deep",
         {{"status", 500},
          {"body", std::string(100'000, '[') + std::string(100'000, ']')},
          {"contentType", "application/json"}},
         "Phản hồi không phải JSON: parse error at line 1, column 513: nesting deeper than 512 "
         "levels",
         false,
         old_rejected},
    };
    const auto vertex = exchange();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(workspace::write_file_with_dirs(rejected_file, old_rejected));
        script({{"m-1", {c.reply}}});
        const std::string models[] = {"m-1"};
        const auto result =
            generate_lesson_with_fallback(ctx, vertex, "prompt", "Bài t", models, {1, 0});
        ASSERT_FALSE(result.has_value());
        const std::string prefix = final_message("Bài t", "m-1", "");
        const auto& message = seen(result.error().message);
        // The output is cut at 300 bytes because the deep case puts about 200,000 brackets into
        // the message.
        ASSERT_TRUE(message.starts_with(prefix)) << message.substr(0, 300);
        const std::string attempt_error = message.substr(prefix.size());
        if (c.attempt_error == not_json) {
            EXPECT_TRUE(attempt_error.starts_with(not_json)) << attempt_error.substr(0, 300);
            // The refused text closes the message in quoted form, after a line of three dashes,
            // and has to be there in full.
            EXPECT_TRUE(attempt_error.ends_with("\n---\n" +
                                                quoted_text(c.reply["text"].get<std::string>())));
        } else {
            EXPECT_TRUE(attempt_error.starts_with(c.attempt_error)) << attempt_error;
        }
        EXPECT_EQ(result.error().from_check, c.from_check);
        EXPECT_EQ(rejected_text(), c.rejected);
    }
    EXPECT_TRUE(std::ranges::none_of(logged(), [](const auto& line) {
        return line.second.find("thành công") != std::string::npos;
    }));
}

TEST_F(lesson_generation_test, DefaultModelsInOrderWithWaitsAndHandOvers)
{
    // Sixteen replies serve four default models with four attempts each; "*" stands for whichever
    // model is asked. Each reply is an array, so it parses but is refused.
    script({{"*", std::vector<json>(16, text_reply("[]"))}});
    const auto result =
        run(request("g4-7.3", {}, ai::derive_attempt_options(std::nullopt, std::nullopt)));

    EXPECT_EQ(error_of(result), "Bài g4-7.3: cả 4 model đều thất bại. Lỗi cuối: Bài g4-7.3 [model: "
                                "gemini-3.1-pro-preview]: thất bại sau 4 lần thử. Lỗi cuối: " +
                                    not_a_lesson_message);
    const std::vector<std::string> order = {"gemini-2.5-pro", "gemini-3.5-flash",
                                            "gemini-3-flash-preview", "gemini-3.1-pro-preview"};
    const auto requests = content_requests();
    ASSERT_EQ(requests.size(), 16u);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_TRUE(requests[i]["path"].get<std::string>().ends_with("/models/" + order[i / 4] +
                                                                     ":generateContent"))
            << i;
        // Integer division finds the first request of the same model: for i = 6, 6 / 4 * 4 is 4. A
        // retry therefore has to repeat the body unchanged.
        EXPECT_EQ(requests[i]["body"], requests[i / 4 * 4]["body"]) << i;
    }
    // Three waits per model, 4 * 3 = 12: none follows a model's last attempt, so moving to the
    // next model costs no wait.
    EXPECT_EQ(waits, std::vector<std::chrono::milliseconds>(12, std::chrono::milliseconds(4000)));

    std::vector<std::string> hand_overs;
    for (const auto& [level, line] : logged()) {
        if (level == "warn" && line.find("chuyển sang") != std::string::npos) {
            hand_overs.push_back(line);
        }
    }
    // The one {} is filled with each model's name in the loop, which needs fmt::runtime since the
    // text is put together at run time. The message inside it must hold no braces of its own.
    const std::string failed_model =
        " thất bại hoàn toàn (Bài g4-7.3 [model: {}]: thất bại sau 4 lần thử. Lỗi cuối: " +
        not_a_lesson_message + ") -> chuyển sang model kế tiếp ";
    // The last model has no successor, so four models give three hand-overs and order[k + 1] stays
    // in range.
    ASSERT_EQ(hand_overs.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(hand_overs[k], "Bài g4-7.3: model " + order[k] +
                                     fmt::format(fmt::runtime(failed_model), order[k]) +
                                     order[k + 1]);
    }
    EXPECT_FALSE(std::filesystem::exists(paths.lessons_dir()));
}

TEST_F(lesson_generation_test, ZeroRetriesMeansOneAttemptPerModelAndNoWait)
{
    script({{"*", {text_reply("[]"), text_reply("[]")}}});
    const auto result =
        run(request("g1-1.1", {"m-1", "m-2"}, ai::derive_attempt_options(0, std::nullopt)));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(content_requests().size(), 2u);
    EXPECT_TRUE(waits.empty());
    EXPECT_TRUE(std::ranges::none_of(
        logged(), [](const auto& line) { return line.second.find("chờ") != std::string::npos; }));
}

TEST_F(lesson_generation_test, RejectedAnswerThatCannotBeKeptChangesNothingElse)
{
    // A "logs" that is a file, and a data folder that cannot be found at all.
    ASSERT_TRUE(workspace::write_file_with_dirs(data / "logs", std::string("not a folder")));
    quillamo::testing::test_app_handle lost{std::filesystem::path()};
    ai::loop_context lost_ctx{lost, [](std::chrono::milliseconds) {}};
    const auto vertex = exchange();
    for (ai::loop_context* c : {&ctx, &lost_ctx}) {
        // The first reply is refused and the second accepted, so with options {2, 0} the same
        // model succeeds on its second attempt although the refused answer could not be kept.
        script({{"m-1", {text_reply("[]"), text_reply(valid_lesson)}}});
        const std::string models[] = {"m-1"};
        const auto result =
            generate_lesson_with_fallback(*c, vertex, "prompt", "Bài t", models, {2, 0});
        ASSERT_TRUE(result.has_value()) << result.error().message;
        EXPECT_EQ(*result, normalised(valid_lesson));
        const auto lines = quillamo::testing::studio_lines(c == &ctx ? app : lost);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1],
                  (std::pair<std::string, std::string>{"error", "Bài t [model: m-1]: lỗi lần 1: " +
                                                                    not_a_lesson_message}));
    }
    EXPECT_EQ(read_file(data / "logs").value_or(""), "not a folder");
}

TEST_F(lesson_generation_test, LessonFileThatCannotBeWrittenFailsTheCommand)
{
    // A plain file takes the place of the lessons folder, so generation succeeds and only the
    // write below it fails, here with ENOTDIR.
    ASSERT_TRUE(workspace::write_file_with_dirs(paths.lessons_dir(), std::string("a file")));
    script({{"m-1", {text_reply(valid_lesson)}}});
    const auto result = run(request("g1-1.1"));
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), "Not a directory (os error 20)");
}

TEST_F(lesson_generation_test, UnusableIdsAreRefusedBeforeAnyFileOrRequest)
{
    using namespace std::string_literals;
    struct row {
        std::string id;
        std::string shown; // control characters visible
    };
    // The s suffix keeps the length: "g1\0x"s holds four characters, while a plain literal turned
    // into a string would end after "g1".
    for (const auto& [id, shown] : std::initializer_list<row>{{""s, ""},
                                                              {"."s, "."},
                                                              {".."s, ".."},
                                                              {"a/b"s, "a/b"},
                                                              {"a\\b"s, "a\\b"},
                                                              {"g1:1"s, "g1:1"},
                                                              {"g1\0x"s, "g1\\u0000x"},
                                                              {"g1\n"s, "g1\\n"},
                                                              {"\x7f"s, "\\u007f"}}) {
        std::filesystem::remove(data / "credentials.json"); // a read would fail differently
        const auto result = generate_lesson_json(ctx, service(), paths, request(id));
        EXPECT_EQ(error_of(result), "Tên không hợp lệ để làm tên file: \"" + shown + "\"");
    }
    // Neither a request nor the content folder exists afterwards, so an id is refused before
    // either is needed.
    EXPECT_TRUE(standin.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(paths.content_dir()));
}

} // namespace
} // namespace quillamo::generation
