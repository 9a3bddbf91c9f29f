// The connection test against the AI service stand-in.

#include "generation/vertex_connection.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>

#include "ai/testing/standin_fixture.hpp"
#include "ai/text_generation.hpp"
#include "base/file_io.hpp"
#include "flood_server.hpp"
#include "lessons/lesson_schema.hpp"

namespace quillamo::generation {
namespace {

using ai::testing::json;
using quillamo::testing::error_of;
using log_lines = quillamo::testing::log_lines;

// The project id has to be the one in the key that key_json() gives, since the message is built
// from the opened service.
const std::string reached = "Kết nối thành công tới project p-123";
const std::string model_label = "Test connection [model: gemini-2.5-pro]";

// Builds the full message around one attempt's error: the outer sentence counts the models, the
// inner one the attempts. Both counts are 1 because the connection test passes one model and
// attempt_options{1, 0}.
std::string failed_with(std::string_view attempt_error)
{
    return fmt::format("Test connection: cả 1 model đều thất bại. Lỗi cuối: {}: thất bại sau 1 lần "
                       "thử. Lỗi cuối: {}",
                       model_label, attempt_error);
}

class vertex_connection_test : public ai::testing::standin_test {
protected:
    std::filesystem::path rejected_file = data / "logs" / "last-invalid-lesson.json";

    connection_test_result run()
    {
        auto result = test_vertex_connection(ctx, service());
        // error() is evaluated only when the check fails, so it is not touched while the result
        // holds a value.
        EXPECT_TRUE(result.has_value()) << result.error();
        seen(result ? result->message : result.error());
        return result.value_or(connection_test_result{false, "<command error>"});
    }
};

// Sends one reply of each kind through the connection test. Several failing replies quote words of
// the answer check, to prove that ok depends on the step that failed and not on the text of the
// message.
TEST_F(vertex_connection_test, ReachedUnlessTheRequestItselfFailed)
{
    const std::string lesson_body =
        R"({"cac_buoc":[{"loai":"kham_pha","noi_dung":{"audio":"a","visual":"v","giai_thich":"g"}}]})";
    // Bodies that quote the phrase of the answer check's messages.
    const std::string phrase_body = R"({"error":{"message":"Yêu cầu không hợp lệ"}})";
    // One scripted reply and what must follow from it. For a failing reply an empty message means
    // that only the start of the error is compared, and an empty logged_error means that the log
    // line is checked only up to the attempt number.
    struct reply_case {
        std::string name;
        json reply;
        bool ok;
        std::string message;            // the attempt's error when !ok
        std::string rejected = "older"; // last-invalid-lesson.json afterwards
        std::string logged_error = "";  // start of the error line, "" for the success line
    };
    // Both refused answers count as reached, but they differ on disk: "OK" is not JSON and leaves
    // the older file alone, while the JSON that is no lesson replaces it.
    const reply_case cases[] = {
        {"valid lesson", {{"text", lesson_body}}, true, reached},
        {"plain OK", {{"text", "OK"}}, true, reached, "older", "JSON bài học không hợp lệ: "},
        {"JSON, not a lesson",
         {{"text", R"({"answer": "OK"})"}},
         true,
         reached,
         R"({"answer": "OK"})",
         "Nội dung bài học không hợp lệ: cac_buoc thiếu hoặc không phải mảng"},
        {"429 quoting the phrase",
         {{"status", 429}, {"json", json::parse(phrase_body)}},
         false,
         "Vertex trả lỗi 429 Too Many Requests: " + phrase_body},
        {"500",
         {{"status", 500}, {"json", {{"error", "x"}}}},
         false,
         R"(Vertex trả lỗi 500 Internal Server Error: {"error":"x"})"},
        {"no text, answer quoting the phrase",
         {{"json", {{"candidates", json::array()}, {"note", "không hợp lệ"}}}},
         false,
         R"(Không tìm thấy text trong phản hồi: {"candidates":[],"note":"không hợp lệ"})"},
        {"body not JSON, quoting the phrase",
         {{"status", 200}, {"body", "không hợp lệ"}, {"contentType", "text/plain"}},
         false,
         ""},
    };
    store_key(key_json());
    std::filesystem::create_directories(data / "logs");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for every case, as an earlier one may have replaced it. The temporary
        // stream closes at the end of this statement, so the text is on disk before run() starts.
        std::ofstream(rejected_file, std::ios::binary) << "older";
        standin.reset();
        // The log keeps growing over the cases, so the lines already there are counted and skipped
        // later.
        const auto earlier_lines = logged().size();
        script({{"gemini-2.5-pro", {c.reply}}});

        const auto result = run();
        EXPECT_EQ(result.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(result.message, reached);
        } else if (c.message.empty()) {
            // The parser's own detail follows this prefix and is left open.
            EXPECT_TRUE(result.message.starts_with(failed_with("Phản hồi không phải JSON: ")))
                << result.message;
        } else {
            EXPECT_EQ(result.message, failed_with(c.message));
        }
        EXPECT_EQ(read_file(rejected_file).value_or(""), c.rejected);

        // One attempt: the call line, then the success or the error line; never a wait.
        const auto all_lines = logged();
        // Keeps this case's lines only: two earlier cases of two lines each put four lines ahead
        // of the third case, and its slice starts after them.
        const log_lines lines(all_lines.begin() + static_cast<std::ptrdiff_t>(earlier_lines),
                              all_lines.end());
        // Has to stop the test on failure, because both lines are indexed below.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], (std::pair<std::string, std::string>{
                                "info", model_label + ": gọi Vertex (lần 1/1)..."}));
        if (c.ok && c.logged_error.empty()) {
            EXPECT_EQ(lines[1],
                      (std::pair<std::string, std::string>{"info", model_label + ": thành công"}));
        } else {
            // A refused answer is logged as an error even though the connection test reports ok.
            EXPECT_EQ(lines[1].first, "error");
            EXPECT_TRUE(lines[1].second.starts_with(model_label + ": lỗi lần 1: " + c.logged_error))
                << lines[1].second;
        }
        EXPECT_TRUE(waits.empty());

        const auto requests = content_requests();
        ASSERT_EQ(requests.size(), 1u);
        // The expected request carries the JSON type and the lesson schema, which shows that the
        // check takes the same path as a real lesson.
        const json config = {{"responseMimeType", "application/json"},
                             {"responseSchema", lessons::build_lesson_response_schema("").value()}};
        EXPECT_EQ(requests[0]["body"],
                  ai::text_request_body(connection_test_prompt, config)); // the whole schema
    }
}

// Goes through the failures in the order in which opening the service meets them: no key file, a
// key without a project id, then a refused token. The first run must come before any store_key
// call.
TEST_F(vertex_connection_test, KeyAndTokenFailuresAreAnsweredInTheResult)
{
    // No key stored.
    auto result = run();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.starts_with("Không đọc được file: ")) << result.message;

    auto no_project = key_json();
    no_project.erase("project_id");
    store_key(no_project);
    result = run();
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "File JSON không có trường project_id");

    // The key is complete again, so the token reply scripted next is the only thing that can fail.
    store_key(key_json());
    script({{"token", {{{"status", 400}, {"json", {{"error", "invalid_grant"}}}}}}});
    result = run();
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.starts_with("Không lấy được access token: ")) << result.message;

    // Covers all three runs: none of them got as far as asking the model or logging an attempt.
    EXPECT_TRUE(content_requests().empty());
    EXPECT_TRUE(logged().empty());

    // Only a key file whose place is unknown fails the command itself.
    quillamo::testing::test_app_handle lost{std::filesystem::path(), "no data folder"};
    // The wait does nothing; the call ends at the credentials path, before any attempt.
    ai::loop_context lost_ctx{lost, [](std::chrono::milliseconds) {}};
    EXPECT_EQ(error_of(test_vertex_connection(lost_ctx, service())), "no data folder");
}

// Checks that an answer without an end is cut off at max_connection_answer_bytes, both by the
// message and by the memory used.
TEST_F(vertex_connection_test, AnOverLongAnswerFailsAtTheCap)
{
    store_key(key_json());
    test_support::flood_server flood(test_support::flood_body::endless_chunked, 0);
    ASSERT_TRUE(flood.start());
    // Created after the server has started, so the server's start is not part of the growth.
    const test_support::peak_resident_meter meter;
    // The service is passed without a cap, because test_vertex_connection sets its own on a copy.
    // The 60 seconds leave room for the cap to be what ends the call, and the message below
    // confirms it.
    auto result = test_vertex_connection(ctx, {flood.base_url(), std::chrono::seconds(60)});
    std::cout << "Vertex connection test: peak memory +" << meter.growth() / (1024 * 1024)
              << " MiB for a cap of 1 MiB\n";
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->ok);
    EXPECT_EQ(seen(result->message),
              failed_with("Lỗi mạng: Phản hồi từ " + flood.base_url() +
                          "/v1beta1/projects/p-123/locations/global/publishers/google/models/"
                          "gemini-2.5-pro:generateContent vượt quá giới hạn 1 MiB."));
    // A loose bound: 2 * 1048576 + 100000000 is 102097152 bytes, enough for two capped answers and
    // the ordinary needs of the process.
    EXPECT_LT(meter.growth(), 2 * max_connection_answer_bytes + 100'000'000);

    script({{"gemini-2.5-pro", {{{"text", "OK"}}}}});
    EXPECT_TRUE(run().ok);
}

TEST(ConnectionTestResult, OkComesBeforeMessage)
{
    // Compared as text, because the order of the keys is the point.
    EXPECT_EQ(to_json({true, "Kết nối thành công tới project p-123"}).dump(),
              R"({"ok":true,"message":"Kết nối thành công tới project p-123"})");
}

} // namespace
} // namespace quillamo::generation
