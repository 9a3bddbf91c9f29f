// One generateContent exchange against the stand-in: the address, the
// header, the body as sent, and every failure's message.

#include "ai/testing/standin_fixture.hpp"
#include "ai/testing/test_helpers.hpp"

namespace quillamo::ai {
namespace {

using quillamo::testing::error_of;
using testing::json;

class vertex_exchange_test : public testing::standin_test {};

TEST_F(vertex_exchange_test, PostsTheBodyWithTheBearerToken)
{
    // The fixture's exchange carries project p-123 and token tok-1, which the path and header
    // checks below expect.
    const auto vertex = exchange();
    // A script maps a model name to its list of replies; here one reply whose JSON body is
    // {"ok":true}.
    script({{"gemini-2.5-flash", {{{"json", {{"ok", true}}}}}}});
    const std::string body = R"({"contents":[{"parts":[{"text":"Xin chào"}],"role":"USER"}]})";
    const auto answer = vertex.exchange("gemini-2.5-flash", body);
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(*answer, (json{{"ok", true}}));

    const auto sent = content_requests();
    // An assertion rather than an expectation, because sent[0] is read next.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "POST");
    EXPECT_EQ(sent[0]["path"], "/v1beta1/projects/p-123/locations/global/publishers/google/models/"
                               "gemini-2.5-flash:generateContent");
    EXPECT_EQ(sent[0]["headers"]["authorization"], "Bearer tok-1");
    EXPECT_EQ(sent[0]["headers"]["content-type"], "application/json");
    // Compared as text, so the body must go out byte for byte, not parsed and written again.
    EXPECT_EQ(sent[0]["body"], body);
}

TEST_F(vertex_exchange_test, IdsAreOnePathSegmentEach)
{
    // The dots in the first name stay because other characters surround them, while ".." is
    // encoded whole. A slash must not split the id into two segments, and "?" or "#" would
    // otherwise end the path. The empty id gives an empty segment.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"gemini-3.1-flash-image", "gemini-3.1-flash-image"},
        {"a/b", "a%2Fb"},
        {"..", "%2E%2E"},
        {"m ?#", "m%20%3F%23"},
        {"ả", "%E1%BA%A3"},
        {"", ""},
    };
    for (const auto& [id, segment] : cases) {
        EXPECT_EQ(path_segment(id), segment) << id;
    }
    // An empty post function is enough, since model_url sends nothing. The base address has a
    // trailing slash to show that it is dropped, and the slash in "p/1" and the colon in "m:x"
    // show that both ids are encoded.
    const vertex_exchange vertex(post_fn{}, "https://h.example/", "p/1", "t");
    EXPECT_EQ(vertex.model_url("m:x"),
              "https://h.example/v1beta1/projects/p%2F1/locations/global/publishers/google/models/"
              "m%3Ax:generateContent");

    // The stand-in finds the model under its decoded name.
    const auto real = exchange();
    script({{"a/b", {{{"json", json::object()}}}}});
    EXPECT_TRUE(real.exchange("a/b", "{}").has_value());
    // The recorded path is still in its encoded form, although the reply was found under "a/b".
    EXPECT_EQ(content_requests().back()["path"],
              "/v1beta1/projects/p-123/locations/global/publishers/google/models/"
              "a%2Fb:generateContent");
}

TEST_F(vertex_exchange_test, EveryFailureHasItsMessage)
{
    // A short time-out, so that the reply that hangs ends the exchange soon instead of holding up
    // the test.
    const auto vertex = exchange(std::chrono::milliseconds(800));
    struct reply_case {
        json reply;
        std::string want; // the message, or its start when `prefix`
        bool prefix = false;
    };
    // Replies with a JSON body are judged by status and quoted with sorted keys, so code comes
    // before status. Status 599 has no known name and still gets a message. The HTML page, the
    // empty body, the trailing text and the cut body all count as not JSON, whatever their status,
    // while a dropped or late reply is a network failure. The cases marked true are matched by
    // their start only, as the rest of the message comes from the parser or the transport.
    const reply_case cases[] = {
        {json{{"status", 503}, {"json", {{"error", {{"status", "UNAVAILABLE"}, {"code", 503}}}}}},
         R"(Vertex trả lỗi 503 Service Unavailable: {"error":{"code":503,"status":"UNAVAILABLE"}})"},
        {json{{"status", 429}, {"json", {{"error", {{"code", 429}}}}}},
         R"(Vertex trả lỗi 429 Too Many Requests: {"error":{"code":429}})"},
        {json{{"status", 599}, {"json", json::array()}},
         "Vertex trả lỗi 599 <unknown status code>: []"},
        {json{{"status", 302},
              {"json", {{"moved", true}}},
              {"headers", {{"Location", "/elsewhere"}}}},
         R"(Vertex trả lỗi 302 Found: {"moved":true})"},
        {json{{"status", 502},
              {"body", "<html><body>Bad gateway</body></html>"},
              {"contentType", "text/html"}},
         "Phản hồi không phải JSON: ", true},
        {json{{"status", 200}, {"body", ""}}, "Phản hồi không phải JSON: ", true},
        {json{{"status", 200}, {"body", "{\"a\":1} trailing"}}, "Phản hồi không phải JSON: ", true},
        {json{{"text", "cut"}, {"cutBody", true}}, "Phản hồi không phải JSON: ", true},
        {json{{"text", "dropped"}, {"drop", true}}, "Lỗi mạng: ", true},
        {json{{"text", "late"}, {"hang", true}}, "Lỗi mạng: ", true},
    };
    for (const auto& c : cases) {
        // Each case scripts a single reply for the same model. The requests add up across the
        // scripts, which the count after the loop relies on.
        script({{"m", {c.reply}}});
        const auto message = seen(error_of(vertex.exchange("m", "{}")));
        if (c.prefix) {
            EXPECT_TRUE(message.starts_with(c.want)) << c.reply.dump() << " gave " << message;
        } else {
            EXPECT_EQ(message, c.want) << c.reply.dump();
        }
    }
    // One request per exchange: the redirect was not followed.
    EXPECT_EQ(content_requests().size(), std::size(cases));

    // A cut body and a parse failure are told apart from a missing status.
    script({{"m", {{{"text", "cut"}, {"cutBody", true}}}}});
    // The prefix is the same as for a parse failure, but the reason comes from reading the body,
    // so the parser's words must be absent. This call also uses up the only scripted reply, which
    // leaves none for the next request.
    const auto cut = seen(error_of(vertex.exchange("m", "{}")));
    EXPECT_EQ(cut.find("parse error"), std::string::npos) << cut;

    // No reply scripted: the stand-in's 500; a token it never issued: 401.
    EXPECT_EQ(
        error_of(vertex.exchange("m", "{}")),
        R"(Vertex trả lỗi 500 Internal Server Error: {"error":{"code":500,"message":"no scripted reply"}})");
    const vertex_exchange stranger(net_poster(std::chrono::seconds(5), max_content_answer_bytes),
                                   standin.base_url(), "p-123", "not-issued");
    EXPECT_TRUE(
        error_of(stranger.exchange("m", "{}")).starts_with("Vertex trả lỗi 401 Unauthorized: "));
}

} // namespace
} // namespace quillamo::ai
