// get_access_token against the token endpoint of the stand-in.

#include "ai/access_token.hpp"
#include "ai/testing/standin_fixture.hpp"
#include "ai/testing/test_helpers.hpp"
#include "base/file_io.hpp"

namespace quillamo::ai {
namespace {

using quillamo::testing::error_of;
using testing::json;

class access_token_test : public testing::standin_test {};

TEST_F(access_token_test, EveryCallSignsAFreshGrant)
{
    store_key(key_json());
    EXPECT_EQ(get_access_token(app).value_or(""), "tok-1");
    EXPECT_EQ(get_access_token(app).value_or(""), "tok-2");

    const auto requests = standin.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& request : requests) {
        EXPECT_EQ(request["method"], "POST");
        EXPECT_EQ(request["path"], "/token");
        EXPECT_EQ(request["headers"]["content-type"], "application/x-www-form-urlencoded");
        ASSERT_TRUE(request["jwt"]["valid"].get<bool>()) << request.dump();
        EXPECT_EQ(request["jwt"]["header"],
                  (json{{"alg", "RS256"}, {"kid", "kid-1"}, {"typ", "JWT"}}));
        const auto& claims = request["jwt"]["claims"];
        EXPECT_EQ(claims["iss"], "author@p-123.example");
        EXPECT_EQ(claims["aud"], standin.token_url());
        EXPECT_EQ(claims["scope"], "https://www.googleapis.com/auth/cloud-platform");
        EXPECT_EQ(claims["exp"].get<std::int64_t>(), claims["iat"].get<std::int64_t>() + 3600);
    }
}

TEST_F(access_token_test, KeyFileFailures)
{
    const std::string bad_key = "Không đọc được service-account key: Bad service account key: ";
    auto no_material = key_json();
    no_material.erase("private_key");
    auto bad_pem = key_json();
    bad_pem["private_key"] =
        "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADAN\n-----END PRIVATE KEY-----\n";
    auto wrong_type = key_json();
    wrong_type["client_email"] = 5;

    struct key_case {
        std::optional<std::string> stored; // nothing stored when absent
        std::string want;                  // the message, or its start when `prefix`
        bool prefix = false;
    };
    const key_case cases[] = {
        {std::nullopt, "Chưa cấu hình service-account JSON. Vào Cài đặt Vertex để chọn file."},
        {"not json at all", bad_key, true},
        {key_json().dump().substr(0, 600), bad_key, true}, // cut inside the PEM
        {R"({"project_id":"p-123"})", bad_key + "missing field `private_key` at line 1 column ",
         true},
        {no_material.dump(), bad_key + "missing field `private_key`", true},
        {wrong_type.dump(), bad_key + "invalid type: integer", true},
        {bad_pem.dump(), "Không khởi tạo được authenticator: ", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(data / "credentials.json");
        if (c.stored) {
            store_key(*c.stored);
        }
        const auto message = seen(error_of(get_access_token(app)));
        if (c.prefix) {
            EXPECT_TRUE(message.starts_with(c.want)) << message;
        } else {
            EXPECT_EQ(message, c.want);
        }
        EXPECT_EQ(message.find("MIIE"), std::string::npos) << message; // no piece of the PEM
    }
    EXPECT_TRUE(standin.requests().empty()); // none of these reached the token service

    // A folder where the key should be cannot be read.
    std::filesystem::remove(data / "credentials.json");
    std::filesystem::create_directory(data / "credentials.json");
    EXPECT_EQ(seen(error_of(get_access_token(app))),
              "Không đọc được service-account key: " + std::string(not_regular_file_text));

    quillamo::testing::test_app_handle lost{std::filesystem::path{}, "unknown path"};
    EXPECT_EQ(error_of(get_access_token(lost)), "unknown path");
}

TEST_F(access_token_test, TokenServiceFailures)
{
    const std::string failed = "Không lấy được access token: ";
    struct reply_case {
        json reply;
        std::string want;
    };
    const reply_case cases[] = {
        {json{{"status", 400},
              {"json", {{"error", "invalid_grant"}, {"error_description", "nope"}}}},
         failed + "the token service answered 400 Bad Request: invalid_grant: nope"},
        {json{{"status", 503}, {"body", "<html>busy</html>"}},
         failed + "the token service answered 503 Service Unavailable"},
        {json{{"json", json::object()}}, "Access token rỗng"},
        {json{{"json", {{"access_token", ""}}}}, "Access token rỗng"},
        {json{{"json", {{"access_token", nullptr}}}}, "Access token rỗng"},
        {json{{"json", {{"access_token", 5}}}},
         failed + "the token answer's access_token is not a text"},
        {json{{"json", {{"access_token", "tok-x\r\nX-Evil: 1"}}}},
         failed + "the access token holds characters other than printable ASCII"},
        {json{{"json", {{"access_token", "tok-ẽ"}}}},
         failed + "the access token holds characters other than printable ASCII"},
    };
    store_key(key_json());
    for (const auto& c : cases) {
        script({{"token", {c.reply}}});
        EXPECT_EQ(seen(error_of(get_access_token(app))), c.want) << c.reply.dump();
    }

    script({{"token", {{{"body", "tok-secret-ish not json"}}}}});
    const auto not_json = seen(error_of(get_access_token(app)));
    EXPECT_TRUE(not_json.starts_with(failed + "the token answer is not JSON: ")) << not_json;

    script({{"token", {{{"drop", true}, {"json", json::object()}}}}});
    EXPECT_TRUE(seen(error_of(get_access_token(app))).starts_with(failed));

    // The stand-in refuses an assertion made for another audience.
    auto elsewhere = key_json();
    elsewhere["token_uri"] = standin.token_url() + "?x=1";
    store_key(elsewhere);
    EXPECT_EQ(seen(error_of(get_access_token(app))),
              failed + "the token service answered 400 Bad Request: invalid_grant: aud is not " +
                  standin.token_url());
}

TEST_F(access_token_test, TokenUriMustBeHttpsOrLoopback)
{
    const std::string failed = "Không lấy được access token: ";
    for (const char* uri : {"http://token.example/token", "ftp://127.0.0.1/token", "not a url"}) {
        auto key = key_json();
        key["token_uri"] = uri;
        store_key(key);
        const auto message = seen(error_of(get_access_token(app)));
        EXPECT_TRUE(message.starts_with(failed)) << message;
    }
    EXPECT_TRUE(standin.requests().empty());
}

} // namespace
} // namespace quillamo::ai
