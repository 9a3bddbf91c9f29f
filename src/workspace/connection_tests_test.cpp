// The presigner (published known answers, python3-botocore), and the R2 and
// Supabase checks against loopback stand-ins: the S3 stand-in checks every
// signature with botocore; the silent listener serves the time-outs.

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "flood_server.hpp"
#include "scripted_server.hpp"
#include "silent_listener.hpp"
#include "standin_process.hpp"
#include "workspace/connection_tests.hpp"
#include "workspace/sigv4.hpp"

namespace quillamo::workspace {
namespace {

using namespace std::chrono_literals;
using json = nlohmann::json;

std::chrono::system_clock::time_point utc(int y, unsigned mo, unsigned d, int h, int mi, int s)
{
    return std::chrono::sys_days{std::chrono::year{y} / mo / d} + std::chrono::hours{h} +
           std::chrono::minutes{mi} + std::chrono::seconds{s};
}

TEST(SigV4, PublishedKnownAnswers)
{
    const auto url = presign_url({"GET",
                                  "https",
                                  "examplebucket.s3.amazonaws.com",
                                  {"test.txt"},
                                  "us-east-1",
                                  "s3",
                                  "AKIAIOSFODNN7EXAMPLE",
                                  "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY",
                                  utc(2013, 5, 24, 0, 0, 0),
                                  86400s});
    EXPECT_EQ(url, "https://examplebucket.s3.amazonaws.com/test.txt?X-Amz-Algorithm=AWS4-HMAC-"
                   "SHA256&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1%2Fs3%"
                   "2Faws4_request&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&X-Amz-"
                   "SignedHeaders=host&X-Amz-Signature="
                   "aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404");
    const auto key =
        signing_key("wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY", "20150830", "us-east-1", "iam");
    std::string hex;
    for (const auto b : key) {
        hex += fmt::format("{:02x}", b);
    }
    EXPECT_EQ(hex, "c4afb1cc5771d871763a393e44b703571b55cc28424d1a5e86da6ed3c154a4b9");
}

TEST(SigV4, SameSignaturesAsBotocore)
{
    struct row {
        std::string method;
        std::string operation;
        std::string scheme;
        std::string host;
        std::string bucket;
        std::vector<std::string> key; // segments
        std::string secret;
        std::int64_t expires;
    };
    const std::vector<row> rows{
        {"PUT",
         "put_object",
         "https",
         "acct.r2.cloudflarestorage.com",
         "my-bucket",
         {"__zeb_connection_test_probe__"},
         "s3cret/+=",
         30},
        {"DELETE",
         "delete_object",
         "https",
         "0123abc.r2.cloudflarestorage.com",
         "b.1",
         {"__zeb_connection_test_probe__"},
         "x",
         30},
        {"GET",
         "get_object",
         "http",
         "acct.localhost:8123",
         "bucket",
         {"a b", "ü~*(x).txt"},
         "k",
         604800},
    };
    json cases = json::array();
    for (const auto& r : rows) {
        std::string key;
        for (const auto& segment : r.key) {
            key += (key.empty() ? "" : "/") + segment;
        }
        cases.push_back({{"operation", r.operation},
                         {"endpoint", r.scheme + "://" + r.host},
                         {"bucket", r.bucket},
                         {"key", key},
                         {"region", "auto"},
                         {"accessKeyId", "AKIDEXAMPLE"},
                         {"secretAccessKey", r.secret},
                         {"timestamp", "20240229T235959Z"},
                         {"expires", r.expires}});
    }
    const std::string command = "'" +
                                test_support::source_path("tests/support/botocore_presign.py") +
                                "' '" + cases.dump() + "'";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
        output.append(buffer, n);
    }
    ASSERT_EQ(::pclose(pipe), 0) << output;
    const auto theirs = json::parse(output);
    ASSERT_EQ(theirs.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        std::vector<std::string> segments{r.bucket};
        segments.insert(segments.end(), r.key.begin(), r.key.end());
        EXPECT_EQ(
            presign_url({r.method, r.scheme, r.host, segments, "auto", "s3", "AKIDEXAMPLE",
                         r.secret, utc(2024, 2, 29, 23, 59, 59), std::chrono::seconds(r.expires)}),
            theirs[i].get<std::string>());
    }
}

TEST(SigV4, RefusesRawFieldsThatCouldEndAHeaderLine)
{
    const presign_request good{
        "PUT", "https", "a.example", {"b"}, "auto", "s3", "id", "secret", utc(2024, 1, 1, 0, 0, 0),
        30s};
    ASSERT_TRUE(presign_url(good));
    const std::pair<std::string presign_request::*, const char*> cases[] = {
        {&presign_request::method, "method"},
        {&presign_request::scheme, "scheme"},
        {&presign_request::host, "host"},
        {&presign_request::region, "region"},
        {&presign_request::service, "service"}};
    for (const auto& [field, name] : cases) {
        for (const auto& bad : {std::string("\r\nX-Injected: 1"), std::string("a\nb"),
                                std::string("a b"), std::string("a\0b", 3)}) {
            auto request = good;
            request.*field = (request.*field) + bad;
            const auto url = presign_url(request);
            ASSERT_FALSE(url) << name;
            EXPECT_EQ(url.error(),
                      fmt::format("Không ký được địa chỉ: {} có ký tự không hợp lệ", name));
        }
    }
}

TEST(S3ErrorDetail, Table)
{
    struct row {
        const char* body;
        std::optional<std::string> detail;
    };
    for (const auto& r : std::initializer_list<row>{
             {"<Error><Code>AccessDenied</Code><Message>Access Denied</Message></Error>",
              "AccessDenied: Access Denied"},
             {"<Error><Message>only a message</Message></Error>", "only a message"},
             {"<Error><Code>NoSuchBucket</Code></Error>", "NoSuchBucket"},
             {"<Error><Code a=\"1\">X</Code><Message>m</Message></Error>", "m"},
             {"</Code>late<Code>", std::nullopt},
             {"<Code> a &amp; <b>b</b> </Code>", " a &amp; <b>b</b> "},
             {"<code>lower</code>", std::nullopt},
             {"", std::nullopt},
         }) {
        EXPECT_EQ(s3_error_detail(r.body), r.detail) << r.body;
    }
    EXPECT_EQ(xml_tag_text("<a>1</a><a>2</a>", "a"), "1");
}

// The S3 stand-in (python3-botocore), one for the suite, reset per test.
class r2_check_test : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_standin = new test_support::standin_process;
        auto started = s_standin->start({"/usr/bin/python3",
                                         test_support::source_path("tests/support/http_standin.py"),
                                         "--sigv4", "AKID", "r2-s3cret", "--bucket", "my bucket"});
        ASSERT_TRUE(started) << started.error();
    }
    static void TearDownTestSuite()
    {
        delete s_standin;
        s_standin = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_standin != nullptr);
        ASSERT_TRUE(s_standin->call("POST", "/__control/reset"));
        options.r2_loopback_port = static_cast<std::uint16_t>(s_standin->port());
    }

    void reply(const json& script)
    {
        ASSERT_TRUE(s_standin->call("POST", "/__control/replies", script.dump()));
    }
    json requests() { return json::parse(s_standin->call("GET", "/__control/requests").value()); }
    std::expected<void, std::string> check(std::string_view account = "acct-1",
                                           std::string_view secret = "r2-s3cret",
                                           std::string_view bucket = "my bucket")
    {
        return test_r2_connection(account, "AKID", secret, bucket, options);
    }

    static inline test_support::standin_process* s_standin = nullptr;
    connection_options options;
};

TEST_F(r2_check_test, PutsTheProbeThenDeletesIt)
{
    ASSERT_TRUE(check());
    const auto log = requests();
    ASSERT_EQ(log.size(), 2U);
    EXPECT_EQ(log[0]["method"], "PUT");
    EXPECT_EQ(log[0]["verdict"], "accepted");
    EXPECT_EQ(log[0]["body"], "zeb-probe");
    EXPECT_FALSE(log[0]["headers"].contains("content-type"));
    EXPECT_EQ(log[0]["headers"]["host"], fmt::format("acct-1.localhost:{}", s_standin->port()));
    EXPECT_TRUE(log[0]["target"].get<std::string>().starts_with(
        "/my%20bucket/__zeb_connection_test_probe__?X-Amz-Algorithm=AWS4-HMAC-SHA256&"));
    EXPECT_NE(log[0]["target"].get<std::string>().find("X-Amz-Expires=30&"), std::string::npos);
    EXPECT_EQ(log[1]["method"], "DELETE");
    EXPECT_EQ(log[1]["verdict"], "accepted");
    EXPECT_EQ(log[1]["body"], "");

    // A failing DELETE never fails a passed check.
    reply({{"DELETE", {{{"status", 403}}}}});
    EXPECT_TRUE(check());
    reply({{"DELETE", {{{"cutBody", true}, {"status", 500}, {"body", "xxxxxxxx"}}}}});
    EXPECT_TRUE(check());
}

TEST_F(r2_check_test, StatusMessages)
{
    struct row {
        json reply;
        std::string message;
    };
    for (const auto& r : std::initializer_list<row>{
             {{{"status", 403},
               {"body",
                "<Error><Code>AccessDenied</Code><Message>Access Denied</Message></Error>"}},
              "Sai Access Key/Secret hoặc token không có quyền trên bucket này. (403 Forbidden: "
              "AccessDenied: Access Denied)"},
             {{{"status", 404}},
              "Không tìm thấy bucket — kiểm tra lại tên bucket. (404 Not Found)"},
             {{{"status", 500}, {"bodyBase64", "PE1lc3NhZ2U+Ym9vbSD/PC9NZXNzYWdlPg=="}},
              "R2 trả về lỗi không mong đợi. (500 Internal Server Error: boom \xef\xbf\xbd)"},
             {{{"status", 301}, {"headers", {{"Location", "https://elsewhere/"}}}},
              "R2 trả về lỗi không mong đợi. (301 Moved Permanently)"},
             {{{"status", 599}}, "R2 trả về lỗi không mong đợi. (599 <unknown status code>)"},
             {{{"status", 403},
               {"cutBody", true},
               {"body", "<Code>Cut</Code><Message>x</Message>"}},
              "Sai Access Key/Secret hoặc token không có quyền trên bucket này. (403 Forbidden)"},
         }) {
        ASSERT_TRUE(s_standin->call("POST", "/__control/reset"));
        reply({{"PUT", {r.reply}}});
        EXPECT_EQ(check().error(), r.message);
        EXPECT_EQ(requests().size(), 1U) << "no DELETE after a failed PUT";
    }
}

TEST_F(r2_check_test, TheStandInHoldsUsToOurSignature)
{
    EXPECT_EQ(check("acct-1", "wrong-secret").error(),
              "Sai Access Key/Secret hoặc token không có quyền trên bucket này. (403 Forbidden: "
              "SignatureDoesNotMatch: The request signature does not match)");
    options.now = [] { return std::chrono::system_clock::now() - 1h; };
    EXPECT_EQ(check().error(),
              "Sai Access Key/Secret hoặc token không có quyền trên bucket này. (403 Forbidden: "
              "AccessDenied: Request has expired)");
    EXPECT_EQ(requests().size(), 2U);
}

TEST_F(r2_check_test, AccountIdsThatCannotNameAHostSendNothing)
{
    for (const std::string& account : std::initializer_list<std::string>{
             "", "a b", "a.b", "acct/x", "acct:1", std::string(64, 'a'), "ả", "-", "-a", "a-"}) {
        EXPECT_EQ(check(account).error(), "Không kết nối được — kiểm tra lại Account ID.")
            << account;
    }
    EXPECT_TRUE(requests().empty());
    EXPECT_TRUE(check(std::string(63, 'a')));
}

TEST_F(r2_check_test, BucketsThatAreNoPathSegmentSendNothing)
{
    for (const std::string_view bucket : {"", ".", ".."}) {
        EXPECT_EQ(check("acct-1", "r2-s3cret", bucket).error(),
                  "Không tìm thấy bucket — kiểm tra lại tên bucket.")
            << bucket;
    }
    EXPECT_TRUE(requests().empty());
}

TEST_F(r2_check_test, AnOverLongErrorAnswerFailsAtTheCap)
{
    test_support::flood_server flood(test_support::flood_body::unannounced, 200 * 1024 * 1024, 403);
    ASSERT_TRUE(flood.start());
    options.r2_loopback_port = static_cast<std::uint16_t>(flood.port());
    const test_support::peak_resident_meter meter;
    const auto failed = check();
    std::cout << "R2 error answer: peak memory +" << meter.growth() / (1024 * 1024)
              << " MiB for a cap of 1 MiB\n";
    EXPECT_EQ(failed.error(), fmt::format("Phản hồi từ http://acct-1.localhost:{}/my%20bucket/"
                                          "__zeb_connection_test_probe__ vượt quá giới hạn 1 MiB.",
                                          flood.port()));
    EXPECT_LT(meter.growth(), 2 * max_connection_answer_bytes + 100'000'000);
    options.r2_loopback_port = static_cast<std::uint16_t>(s_standin->port());
    EXPECT_TRUE(check());
}

TEST_F(r2_check_test, NoAnswerInTime)
{
    test_support::silent_listener silent;
    ASSERT_TRUE(silent.start());
    options.r2_loopback_port = static_cast<std::uint16_t>(silent.port());
    options.timeout = 300ms;
    EXPECT_EQ(check().error(), "Không kết nối được — kiểm tra lại Account ID.");
    reply({{"PUT", {{{"hang", true}}}}});
    options.r2_loopback_port = static_cast<std::uint16_t>(s_standin->port());
    EXPECT_EQ(check().error(), "Không kết nối được — kiểm tra lại Account ID.");
}

class supabase_check_test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }
    std::expected<void, std::string> check(const std::string& url, std::string_view key = "svc-key")
    {
        return test_supabase_connection(url, key, options);
    }
    test_support::scripted_server server;
    connection_options options;
};

TEST_F(supabase_check_test, AsksTheRestInterfaceWithTheKey)
{
    ASSERT_TRUE(check(server.base_url() + "///"));
    ASSERT_TRUE(check(server.base_url() + "/base/"));
    const auto sent = server.requests();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(sent[0].target, "/rest/v1/");
    EXPECT_EQ(sent[0].header("apikey"), "svc-key");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer svc-key");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[1].target, "/base/rest/v1/");
}

TEST_F(supabase_check_test, StatusMessages)
{
    struct row {
        test_support::scripted_reply reply;
        std::string message; // empty: passes
    };
    for (const auto& r : std::initializer_list<row>{
             {{.status = 204}, ""},
             {{.status = 401}, "Sai Project URL hoặc service_role key."},
             {{.status = 403}, "Sai Project URL hoặc service_role key."},
             {{.status = 404}, "Supabase trả về lỗi không mong đợi: 404 Not Found"},
             {{.status = 503}, "Supabase trả về lỗi không mong đợi: 503 Service Unavailable"},
             {{.status = 302, .headers = {{"Location", "http://127.0.0.1:1/"}}},
              "Supabase trả về lỗi không mong đợi: 302 Found"},
             {{.status = 200, .body = std::string(100, 'x'), .cut_body = true}, ""},
         }) {
        server.queue("GET", r.reply);
        const auto got = check(server.base_url());
        if (r.message.empty()) {
            EXPECT_TRUE(got) << got.error();
        } else {
            EXPECT_EQ(got.error(), r.message);
        }
    }
    EXPECT_EQ(server.requests().size(), 7U); // the redirect was not followed
}

TEST_F(supabase_check_test, UnusableAddressesAndKeysSendNothing)
{
    const std::string connection = "Không kết nối được tới URL này — kiểm tra lại Project URL.";
    for (const std::string& url : {std::string(""), std::string("not a url"),
                                   std::string("ftp://127.0.0.1/"), std::string("file:///etc")}) {
        EXPECT_EQ(check(url).error(), connection) << url;
    }
    // The service key must not travel in clear to another machine.
    for (const char* url : {"http://example.com", "HTTP://abc.supabase.co/"}) {
        EXPECT_EQ(check(url).error(),
                  "Project URL phải dùng https (http chỉ dùng được với máy này).")
            << url;
    }
    EXPECT_EQ(check(server.base_url(), "key\r\nX-Injected: 1").error(), connection);
    EXPECT_EQ(check(server.base_url(), "key\n").error(), connection);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(supabase_check_test, OverLongAnswersFailAtTheCap)
{
    using test_support::flood_body;
    for (const auto kind :
         {flood_body::announced, flood_body::unannounced, flood_body::endless_chunked}) {
        test_support::flood_server flood(kind, 200 * 1024 * 1024);
        ASSERT_TRUE(flood.start());
        const test_support::peak_resident_meter meter;
        const auto failed = check(flood.base_url());
        const auto growth = meter.growth();
        std::cout << "Supabase, flood kind " << static_cast<int>(kind) << ": peak memory +"
                  << growth / (1024 * 1024) << " MiB for a cap of 1 MiB\n";
        ASSERT_FALSE(failed) << "an over-long answer is never a success";
        EXPECT_EQ(failed.error(),
                  "Phản hồi từ " + flood.base_url() + "/rest/v1/ vượt quá giới hạn 1 MiB.");
        EXPECT_LT(growth, 2 * max_connection_answer_bytes + 100'000'000);
    }
    EXPECT_TRUE(check(server.base_url()));
}

TEST_F(supabase_check_test, AHandleThatCannotBeMadeHasItsOwnMessage)
{
    options.send = [](const net::http_request& request) {
        return net::send_request(request, []() -> void* { return nullptr; });
    };
    EXPECT_EQ(check(server.base_url()).error(),
              "Không khởi tạo được HTTP client để test kết nối: error sending request for url (" +
                  server.base_url() + "/rest/v1/): out of memory");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(supabase_check_test, NoAnswerInTime)
{
    test_support::silent_listener silent;
    ASSERT_TRUE(silent.start());
    options.timeout = 300ms;
    EXPECT_EQ(check(silent.base_url()).error(),
              "Không kết nối được tới URL này — kiểm tra lại Project URL.");
    server.stop();
    EXPECT_EQ(check(server.base_url()).error(),
              "Không kết nối được tới URL này — kiểm tra lại Project URL.");
}

} // namespace
} // namespace quillamo::workspace
