// What the AI client takes from an answer: at most its cap, quoted in part,
// never a credential the service echoed. Against a flood on loopback and
// posters that answer what a test needs.

#include <iostream>

#include "ai/access_token.hpp"
#include "ai/answer_walk.hpp"
#include "ai/speech.hpp"
#include "ai/testing/standin_fixture.hpp"
#include "ai/testing/test_helpers.hpp"
#include "flood_server.hpp"

namespace quillamo::ai {
namespace {

using namespace std::chrono_literals;
using quillamo::testing::error_of;
using test_support::flood_body;
using testing::json;

constexpr std::size_t mib = 1024 * 1024;

class answer_bounds_test : public testing::standin_test {
protected:
    std::int64_t now_seconds() const
    {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // A poster that answers `status` and `body`, whatever was sent.
    static post_fn answering(long status, std::string body)
    {
        return [status, body](const post_request&) -> std::expected<post_reply, std::string> {
            return post_reply{status, body};
        };
    }
};

TEST_F(answer_bounds_test, FloodsStopAtTheCapAndTheServiceStillAnswers)
{
    constexpr std::uint64_t flood_bytes = 200 * mib;
    for (const auto kind :
         {flood_body::announced, flood_body::unannounced, flood_body::endless_chunked}) {
        test_support::flood_server flood(kind, flood_bytes);
        ASSERT_TRUE(flood.start());
        struct call {
            const char* what;
            std::size_t cap;
            std::function<std::string()> run;
            std::string message;
        };
        const call calls[] = {
            {"generateContent", max_content_answer_bytes,
             [&] {
                 const vertex_exchange vertex(net_poster(60s, max_content_answer_bytes),
                                              flood.base_url(), "p-123", "tok-x");
                 return error_of(vertex.exchange("m", "{}"));
             },
             "Lỗi mạng: Phản hồi từ " + flood.base_url() +
                 "/v1beta1/projects/p-123/locations/global/publishers/google/models/"
                 "m:generateContent vượt quá giới hạn 64 MiB."},
            {"token", max_token_answer_bytes,
             [&] {
                 auto key = key_json();
                 key["token_uri"] = flood.base_url() + "/token";
                 store_key(key);
                 return error_of(get_access_token(app));
             },
             "Không lấy được access token: Phản hồi từ " + flood.base_url() +
                 "/token vượt quá giới hạn 1 MiB."},
        };
        for (const auto& c : calls) {
            const test_support::peak_resident_meter meter;
            const std::string message = seen(c.run());
            const auto growth = meter.growth();
            std::cout << c.what << ", flood kind " << static_cast<int>(kind) << ": peak memory +"
                      << growth / mib << " MiB for a cap of " << c.cap / mib << " MiB\n";
            EXPECT_EQ(message, c.message);
            EXPECT_LT(growth, 2 * c.cap + 100 * 1000 * 1000) << c.what;
        }
    }
    // The real service is still reached, token and answer.
    const auto vertex = exchange();
    script({{"m", {{{"json", {{"ok", true}}}}}}});
    const auto answer = vertex.exchange("m", "{}");
    ASSERT_TRUE(answer.has_value()) << answer.error();
    EXPECT_EQ(*answer, (json{{"ok", true}}));
}

TEST_F(answer_bounds_test, LongAnswersAreQuotedInPart)
{
    const std::string long_text(mib, 'x');
    const std::string error_body = json{{"error", {{"message", long_text}}}}.dump();
    const std::string no_parts = json{{"candidates", json::array()}, {"note", long_text}}.dump();
    ASSERT_EQ(error_body.size(), 1048600u);
    const std::string shown_error = error_body.substr(0, 500) + "… (còn 1.048.100 ký tự)";
    const vertex_exchange failing(answering(500, error_body), "https://h.example", "p", "t");
    EXPECT_EQ(error_of(failing.exchange("m", "{}")),
              "Vertex trả lỗi 500 Internal Server Error: " + shown_error);

    // Not JSON: the parser's quote of the text is cut the same way.
    const vertex_exchange garbled(answering(200, "\"" + long_text), "https://h.example", "p", "t");
    const std::string not_json = error_of(garbled.exchange("m", "{}"));
    EXPECT_TRUE(not_json.starts_with("Phản hồi không phải JSON: ")) << not_json.substr(0, 200);
    EXPECT_TRUE(not_json.ends_with(" ký tự)")) << not_json.substr(0, 200);
    EXPECT_LT(not_json.size(), 1000u);

    const json answer = json::parse(no_parts);
    for (const std::string& message :
         {error_of(first_part_text(answer)), error_of(first_inline_picture(answer)),
          error_of(speech_clip_from_answer(answer))}) {
        EXPECT_TRUE(message.ends_with("… (còn 1.048.103 ký tự)")) << message.substr(0, 200);
        EXPECT_LT(message.size(), 700u);
    }
}

TEST_F(answer_bounds_test, EchoedCredentialsNeverReachAMessageOrTheLog)
{
    // A token endpoint that repeats the signed assertion in its refusal.
    store_key(key_json());
    std::string assertion;
    const post_fn echo_assertion =
        [&](const post_request& request) -> std::expected<post_reply, std::string> {
        assertion = request.body.substr(request.body.find("assertion=") + 10);
        return post_reply{400, json{{"error", "invalid_grant"},
                                    {"error_description", "JWT " + assertion + " is not valid"}}
                                   .dump()};
    };
    const std::string refused = seen(error_of(
        access_token_for_key_file(data / "credentials.json", echo_assertion, now_seconds())));
    ASSERT_GT(assertion.size(), 100u);
    EXPECT_EQ(refused, "Không lấy được access token: the token service answered 400 Bad Request: "
                       "invalid_grant: JWT *** is not valid");

    // A service that repeats the Authorization header, as JSON and as text
    // that the parser's message quotes.
    const std::string bearer = "ya29.a0Af-secret-bearer-token";
    for (const std::string& body :
         {json{{"error", {{"message", "Bad credentials: Bearer " + bearer}}}}.dump(),
          "\"Authorization: Bearer " + bearer}) {
        const vertex_exchange vertex(
            [&](const post_request& request) -> std::expected<post_reply, std::string> {
                EXPECT_EQ(request.headers.at(0).second, "Bearer " + bearer);
                return post_reply{401, body};
            },
            "https://h.example", "p", bearer);
        const auto failed = generate_content_with_retry<json>(
            ctx, "Echo", attempt_options{2, 0}, [&]() -> attempt_outcome<json> {
                auto answer = vertex.exchange("m", "{}");
                if (!answer) {
                    return std::unexpected(attempt_failure{std::move(answer.error())});
                }
                return std::move(*answer);
            });
        ASSERT_FALSE(failed);
        EXPECT_NE(seen(failed.error().message).find("***"), std::string::npos)
            << failed.error().message;
    }
    const auto lines = logged();
    ASSERT_FALSE(lines.empty());
    for (const auto& [level, line] : lines) {
        EXPECT_EQ(line.find(bearer), std::string::npos) << line;
    }
    for (const auto& message : messages) {
        EXPECT_EQ(message.find(bearer), std::string::npos) << message;
        EXPECT_EQ(message.find(assertion), std::string::npos) << message;
    }
}

} // namespace
} // namespace quillamo::ai
