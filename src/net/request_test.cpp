// The general request against a scripted loopback server and a silent listener.

#include <gtest/gtest.h>

#include <iostream>

#include "flood_server.hpp"
#include "net/request.hpp"
#include "net/status_text.hpp"
#include "net/url_policy.hpp"
#include "scripted_server.hpp"
#include "silent_listener.hpp"

namespace quillamo::net {
namespace {

using namespace std::chrono_literals;
using test_support::scripted_reply;

// The fixture gives each test its own server and request record. The fatal assertion in SetUp
// keeps a test body from running when the server could not start.
class general_request_test : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.start()); }
    std::string url(std::string_view path = "/p") const
    {
        return m_server.base_url() + std::string(path);
    }
    test_support::scripted_server m_server;
};

TEST_F(general_request_test, SendsMethodHeadersAndBodyExactly)
{
    struct row {
        const char* method;
        std::optional<std::string> body;
    };
    // The rows mix methods with and without a body. The 5000-character body is there because
    // libcurl can add "Expect: 100-continue" to larger uploads, which the Expect check below would
    // catch.
    for (const auto& r : std::initializer_list<row>{{"PUT", "zeb-probe"},
                                                    {"POST", "{}"},
                                                    {"DELETE", std::nullopt},
                                                    {"GET", std::nullopt},
                                                    {"PATCH", std::string(5000, 'x')}}) {
        // Clearing the record for each row lets requests().at(0) below mean this row's request
        // rather than the first row's.
        m_server.reset();
        // The braces fill http_request in declaration order: method, url, headers, body, timeout,
        // resolve list. The cap keeps its default of 1 MiB. The "%2F" in the query must arrive
        // undecoded, since a signed address is valid only character for character.
        auto got = send_request(
            {r.method, url("/b/k?X-Amz-Signature=ab%2F"), {{"apikey", "k"}}, r.body, 5s, {}});
        ASSERT_TRUE(got) << r.method << ": " << got.error().description;
        EXPECT_EQ(got->status, 200);
        EXPECT_EQ(got->body, "[]");
        EXPECT_EQ(got->header("content-type").value_or(""), "application/json");
        const auto sent = m_server.requests().at(0);
        EXPECT_EQ(sent.method, r.method);
        EXPECT_EQ(sent.target, "/b/k?X-Amz-Signature=ab%2F");
        EXPECT_EQ(sent.header("apikey"), "k");
        EXPECT_EQ(sent.body, r.body.value_or(""));
        // libcurl gives a POST body a form content type of its own unless told otherwise, so this
        // holds the promise that no type is sent unless the caller names one.
        EXPECT_FALSE(sent.header("Content-Type")) << r.method;
        EXPECT_FALSE(sent.header("Expect")) << r.method;
        // The length header must appear exactly when a body was given: "{}" sends one, while
        // DELETE and GET with nullopt send none.
        EXPECT_EQ(sent.header("Content-Length").has_value(), r.body.has_value()) << r.method;
    }
    // With a type given by the caller, that type must arrive. The check reads back() because the
    // record still holds the loop's last row, PATCH, in front of this request.
    ASSERT_TRUE(
        send_request({"POST", url(), {{"Content-Type", "application/json"}}, "{}", 5s, {}}));
    EXPECT_EQ(m_server.requests().back().header("content-type"), "application/json");
}

TEST_F(general_request_test, EveryStatusIsAnAnswerAndRedirectsAreNotFollowed)
{
    for (int status : {201, 302, 308, 404, 500}) {
        // Location points at this same server, so a followed redirect would be recorded as an
        // extra request and break the count of 5 after the loop, as well as the status check.
        m_server.queue("*", {status, {{"Location", url("/elsewhere")}}, "b"});
        auto got = send_request({"GET", url(), {}, std::nullopt, 5s, {}});
        ASSERT_TRUE(got) << got.error().description;
        EXPECT_EQ(got->status, status);
        EXPECT_EQ(got->body, "b");
    }
    EXPECT_EQ(m_server.requests().size(), 5U);
}

TEST_F(general_request_test, NoStatusAndUnreadableBodyAreApart)
{
    test_support::silent_listener silent;
    ASSERT_TRUE(silent.start());
    // The 200 ms limit runs out before any status arrives, which counts as not_sent even though a
    // connection may exist. The expected prefix closes right after "/x", proving that
    // "?sig=s3cret" was cut; the reason after the colon is left open.
    auto hung =
        send_request({"GET", silent.base_url() + "/x?sig=s3cret", {}, std::nullopt, 200ms, {}});
    ASSERT_FALSE(hung);
    EXPECT_EQ(hung.error().stage, failure_stage::not_sent);
    EXPECT_TRUE(hung.error().description.starts_with("error sending request for url (" +
                                                     silent.base_url() + "/x): "))
        << hung.error().description;

    // Here the 502 does reach the client but the body cannot be read to its end. The stage
    // therefore differs from the time-out above, and the failure keeps the status.
    m_server.queue("*", {502, {}, std::string(2000, '<'), 0ms, true});
    auto cut = send_request({"GET", url(), {}, std::nullopt, 5s, {}});
    ASSERT_FALSE(cut);
    EXPECT_EQ(cut.error().stage, failure_stage::body_unreadable);
    EXPECT_EQ(cut.error().status, 502);
    EXPECT_TRUE(cut.error().description.starts_with("error reading a body from connection: "));

    // With the server stopped the connection itself fails, and that shares the not_sent stage with
    // the time-out.
    m_server.stop();
    auto refused = send_request({"GET", url(), {}, std::nullopt, 5s, {}});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().stage, failure_stage::not_sent);
}

TEST_F(general_request_test, RefusesWithoutSending)
{
    const std::string secret = "Bearer s3cret";
    struct row {
        http_request request;
        const char* description;
    };
    // Descriptions are compared whole, so each row also proves that neither the query's token nor
    // the Authorization value leaks into the message. A line break in a value would start a new
    // header line, and a space in the method would shift the parts of the request line.
    for (const auto& r : std::initializer_list<row>{
             {{"GET", "http://example.com/x?token=s3cret", {}, std::nullopt, 5s, {}},
              "refused url (http://example.com/x): plain http is allowed only for loopback hosts, "
              "use https"},
             {{"GET", "file:///etc/passwd", {}, std::nullopt, 5s, {}},
              "refused url (file:///etc/passwd): scheme \"file\" is not http or https"},
             {{"GET",
               url(),
               {{"Authorization", secret + "\r\nX-Injected: 1"}},
               std::nullopt,
               5s,
               {}},
              "builder error: the value of header Authorization holds a control character"},
             {{"GET", url(), {{"Authorization", secret + "\n"}}, std::nullopt, 5s, {}},
              "builder error: the value of header Authorization holds a control character"},
             {{"GET", url(), {{"Bad Name", "v"}}, std::nullopt, 5s, {}},
              "builder error: a header name is not a token"},
             {{"GE T", url(), {}, std::nullopt, 5s, {}},
              "builder error: the method is not a token"},
         }) {
        auto got = send_request(r.request);
        ASSERT_FALSE(got) << r.description;
        EXPECT_EQ(got.error().stage, failure_stage::not_sent);
        EXPECT_EQ(got.error().description, r.description);
    }
    // Only the rows addressed to url() could show up in this record; the example.com and file rows
    // are covered by their descriptions alone.
    EXPECT_TRUE(m_server.requests().empty());
    // A tab is allowed in a value.
    EXPECT_TRUE(send_request({"GET", url(), {{"X-T", "a\tb"}}, std::nullopt, 5s, {}}));
}

TEST_F(general_request_test, ResolveListPinsAHostToLoopback)
{
    // The URL policy takes only the exact name "localhost" as loopback, so "acct-1.localhost"
    // passes over plain http solely because of the pin.
    const std::string host = "acct-1.localhost";
    const std::string pin = host + ":" + std::to_string(m_server.port()) + ":127.0.0.1";
    auto got = send_request({"PUT",
                             "http://" + host + ":" + std::to_string(m_server.port()) + "/b/k",
                             {},
                             "zeb-probe",
                             5s,
                             {pin}});
    ASSERT_TRUE(got) << got.error().description;
    // Pinning changes where the connection goes, not what is asked for: Host keeps the name and
    // port from the address instead of 127.0.0.1.
    EXPECT_EQ(m_server.requests().back().header("Host"),
              host + ":" + std::to_string(m_server.port()));
    // Pinned elsewhere, the host is not loopback.
    auto away = send_request(
        {"GET", "http://acct-1.example:1/", {}, std::nullopt, 5s, {"acct-1.example:1:10.0.0.1"}});
    ASSERT_FALSE(away);
    EXPECT_NE(away.error().description.find("loopback"), std::string::npos);
}

TEST_F(general_request_test, AnswersStopAtTheirCap)
{
    using test_support::flood_body;
    // The flood must dwarf the memory bound below. That bound is 2 * 1048576 + 100000000 =
    // 102097152 bytes, under half of the 209715200 flooded, so holding a whole body in memory
    // would fail the test.
    constexpr std::uint64_t flood_bytes = 200 * mebibyte;
    // An announced length can be refused up front, whereas the other two kinds can only be stopped
    // by counting the bytes that arrive.
    for (const auto kind :
         {flood_body::announced, flood_body::unannounced, flood_body::endless_chunked}) {
        test_support::flood_server flood(kind, flood_bytes);
        ASSERT_TRUE(flood.start());
        // The meter has to exist before the request, since growth is measured from its creation.
        const test_support::peak_resident_meter meter;
        auto got = send_request({"POST", flood.base_url() + "/x?sig=s", {}, "{}", 60s, {}});
        const auto growth = meter.growth();
        std::cout << "flood kind " << static_cast<int>(kind) << ": peak memory +"
                  << growth / mebibyte << " MiB for a cap of 1 MiB\n";
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error().stage, failure_stage::too_large);
        EXPECT_EQ(got.error().status, 200);
        EXPECT_EQ(got.error().description,
                  "Phản hồi từ " + flood.base_url() + "/x vượt quá giới hạn 1 MiB.");
        EXPECT_LT(growth, 2 * mebibyte + 100 * 1000 * 1000);
        EXPECT_LT(flood.body_bytes_sent(), flood_bytes);
    }
    // The client goes on serving.
    auto after = send_request({"GET", url(), {}, std::nullopt, 5s, {}});
    ASSERT_TRUE(after) << after.error().description;
    EXPECT_EQ(after->body, "[]");
}

TEST_F(general_request_test, TheCapIsTheLargestBodyAccepted)
{
    // The server's default answer is "[]", 2 bytes: a cap of 2 accepts it and a cap of 1 does not,
    // so the cap itself is still allowed.
    for (const std::size_t cap : {std::size_t{2}, std::size_t{1}}) {
        auto got = send_request({"GET", url(), {}, std::nullopt, 5s, {}, cap});
        EXPECT_EQ(got.has_value(), cap == 2);
        // A cap of 1 is worded in bytes, while the flood test's 1048576 reads as "1 MiB".
        if (!got) {
            EXPECT_EQ(got.error().description,
                      "Phản hồi từ " + url() + " vượt quá giới hạn 1 byte.");
        }
    }
    // HEAD announces a length it does not send.
    m_server.queue("HEAD", {200, {{"Content-Length", "5000000"}}, ""});
    // The announced 5000000 exceeds the default cap of 1048576, yet the request must succeed
    // because a HEAD answer has no body to limit.
    EXPECT_TRUE(send_request({"HEAD", url(), {}, std::nullopt, 5s, {}}));
}

TEST_F(general_request_test, AHandleThatCannotBeMadeIsItsOwnFailure)
{
    // A lambda without captures converts to the plain function pointer handle_maker; returning
    // null plays the part of curl_easy_init running out of memory.
    auto got =
        send_request({"GET", url(), {}, std::nullopt, 5s, {}}, []() -> void* { return nullptr; });
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().stage, failure_stage::no_handle);
    EXPECT_EQ(got.error().description,
              "error sending request for url (" + url() + "): out of memory");
    EXPECT_TRUE(m_server.requests().empty());
}

TEST(UrlPolicy, PlainHttpToAnotherHost)
{
    struct row {
        const char* url;
        bool remote;
    };
    // The upper-case scheme must count as http. "not a url" gives false because it does not parse,
    // so false here does not mean that check_url would accept the address.
    for (const auto& r : std::initializer_list<row>{{"http://example.com", true},
                                                    {"HTTP://abc.supabase.co/", true},
                                                    {"http://127.0.0.1:5/", false},
                                                    {"http://localhost", false},
                                                    {"http://[::1]:8/", false},
                                                    {"https://example.com", false},
                                                    {"not a url", false}}) {
        EXPECT_EQ(is_plain_http_to_remote(r.url), r.remote) << r.url;
    }
}

TEST(StatusText, RegisteredPhrasesElseUnknown)
{
    struct row {
        long status;
        const char* text;
    };
    // 100 and 511 are the table's first and last entries. The unknown codes probe both ways a
    // search can miss: 299 and 418 fall in gaps between entries, 599 lies past the end.
    for (const auto& r : std::initializer_list<row>{{100, "100 Continue"},
                                                    {200, "200 OK"},
                                                    {226, "226 IM Used"},
                                                    {308, "308 Permanent Redirect"},
                                                    {403, "403 Forbidden"},
                                                    {404, "404 Not Found"},
                                                    {429, "429 Too Many Requests"},
                                                    {451, "451 Unavailable For Legal Reasons"},
                                                    {503, "503 Service Unavailable"},
                                                    {511, "511 Network Authentication Required"},
                                                    {418, "418 <unknown status code>"},
                                                    {599, "599 <unknown status code>"},
                                                    {299, "299 <unknown status code>"}}) {
        EXPECT_EQ(status_text(r.status), r.text);
    }
}

} // namespace
} // namespace quillamo::net
