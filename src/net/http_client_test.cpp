/*
 * Tests the client's address rules and status text on their own, then its transfers against a test
 * server. The http_test fixture writes one file, starts a server on that folder and creates a
 * client. Individual tests then set faults on the server, replace its files or stop it, and
 * compare the error text to see which path in stream or get produced the failure.
 */
#include "net/http_client.hpp"

#include "bridge/testing/test_app_handle.hpp"
#include "content_server.hpp"
#include "pack_builder.hpp"

#include <gtest/gtest.h>

namespace quillamo::net {
namespace {

using namespace std::chrono_literals;

TEST(check_url, loopback_only_for_plain_http)
{
    for (const char* ok : {"http://127.0.0.1:8080/x", "http://127.1.2.3/", "http://localhost/a",
                           "http://LOCALHOST:1/", "http://[::1]:99/p", "https://example.com/x",
                           "https://10.0.0.1/"}) {
        EXPECT_TRUE(http_client::check_url(ok)) << ok;
    }
    for (const char* bad :
         {"http://example.com/", "http://128.0.0.1/", "http://127.0.0.1.evil.com/",
          "http://localhost.evil.com/", "http://[::2]/", "ftp://127.0.0.1/x", "file:///etc/passwd",
          "not a url", ""}) {
        EXPECT_FALSE(http_client::check_url(bad)) << bad;
    }
    EXPECT_NE(http_client::check_url("http://example.com/").error().find("loopback"),
              std::string::npos);
}

TEST(status_error, names_status_and_url)
{
    response_head h{404, "http://127.0.0.1:1/catalog.json", {}};
    EXPECT_EQ(status_error(h).value(),
              "HTTP status client error (404 Not Found) for url (http://127.0.0.1:1/catalog.json)");
    h.status = 503;
    EXPECT_EQ(status_error(h).value(), "HTTP status server error (503 Service Unavailable) for url "
                                       "(http://127.0.0.1:1/catalog.json)");
    // Neither a success nor 399, the last value below the error range, may produce a text.
    h.status = 206;
    EXPECT_FALSE(status_error(h));
    h.status = 399;
    EXPECT_FALSE(status_error(h));
}

class http_test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test_support::write_file(m_root.path() / "f.bin", m_data));
        ASSERT_TRUE(m_server.start());
        // 2 s to connect and 10 s for the whole transfer.
        m_client = http_client::create({2s, 10s}).value();
    }
    std::string url() const { return m_server.base_url() + "/f.bin"; }
    // Declared before m_server, which takes its path on construction; members are built in this
    // order and destroyed in reverse.
    testing::temp_folder m_root;
    // "end" starts at offset 300000, so a range from there must return exactly three bytes.
    std::string m_data = std::string(300000, 'q') + "end";
    test_support::content_server m_server{m_root.path()};
    std::shared_ptr<http_client> m_client;
};

TEST_F(http_test, get_reads_body_status_and_headers)
{
    auto r = m_client->get(url());
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->head.status, 200);
    EXPECT_EQ(r->body, m_data);
    EXPECT_EQ(r->head.header("content-length").value_or(""), std::to_string(m_data.size()));
    EXPECT_EQ(r->head.url, url());
    // A 404 is still a successful call: get returns the status and leaves its meaning to the
    // caller.
    auto missing = m_client->get(m_server.base_url() + "/none");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->head.status, 404);
}

TEST_F(http_test, range_start_sends_only_the_range_header)
{
    std::string body;
    long status = 0;
    auto r = m_client->stream(
        request{url(), 300000},
        [&](const response_head& h) -> std::expected<void, std::string> {
            status = h.status;
            return {};
        },
        [&](std::span<const std::byte> c) -> std::expected<void, std::string> {
            body.append(reinterpret_cast<const char*>(c.data()), c.size());
            return {};
        });
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(status, 206);
    EXPECT_EQ(body, "end");
    const auto req = m_server.requests().back();
    EXPECT_EQ(req.header("Range").value_or(""), "bytes=300000-");
    // libcurl sends neither header unless an option asks for it, so these checks catch such an
    // option being added.
    EXPECT_FALSE(req.header("User-Agent"));
    EXPECT_FALSE(req.header("Accept-Encoding"));
}

TEST_F(http_test, callbacks_can_end_the_transfer)
{
    auto by_head = m_client->stream(
        request{url(), std::nullopt},
        [](const response_head&) -> std::expected<void, std::string> {
            return std::unexpected(std::string("no thanks"));
        },
        [](std::span<const std::byte>) -> std::expected<void, std::string> {
            // header_cb returns 0 after a refusal, which must end the transfer before write_cb
            // gets any data.
            ADD_FAILURE() << "no body after a refused head";
            return {};
        });
    EXPECT_EQ(by_head.error(), "no thanks");
    // The empty on_head is allowed and skipped. The chunk callback's text must come back word for
    // word in place of curl's write error.
    auto by_chunk =
        m_client->stream(request{url(), std::nullopt}, {},
                         [](std::span<const std::byte>) -> std::expected<void, std::string> {
                             return std::unexpected(std::string("disk full"));
                         });
    EXPECT_EQ(by_chunk.error(), "disk full");
}

TEST_F(http_test, dropped_body_and_time_outs_fail)
{
    m_server.set_faults({.drop_after = 1000});
    auto dropped = m_client->get(url());
    ASSERT_FALSE(dropped);
    // stream uses this wording only once head_done is set, so the head must arrive before the
    // connection is dropped.
    EXPECT_NE(dropped.error().find("error reading a body"), std::string::npos) << dropped.error();
    m_server.set_faults({.slow_chunk = 100ms});
    // Options are fixed at creation, so a shorter total limit needs a second client; the fixture's
    // 10 s would leave the slow body far more time.
    auto quick = http_client::create({1s, 250ms}).value();
    auto slow = quick->get(url());
    ASSERT_FALSE(slow);
    EXPECT_NE(slow.error().find("timed out"), std::string::npos) << slow.error();
}

TEST_F(http_test, documents_are_capped_at_16_mib)
{
    // Exactly the limit is read; one byte more is refused, whether its length
    // is announced or the body simply never ends.
    std::string doc(max_document_bytes, 'd');
    // 16777216 bytes: the last chunk exactly fills the remaining room, and get refuses only a
    // chunk larger than that.
    ASSERT_TRUE(test_support::write_file(m_root.path() / "doc.json", doc));
    auto whole = m_client->get(m_server.base_url() + "/doc.json");
    ASSERT_TRUE(whole) << whole.error();
    EXPECT_EQ(whole->body.size(), max_document_bytes);

    doc.push_back('d');
    ASSERT_TRUE(test_support::write_file(m_root.path() / "doc.json", doc));
    // Both checks in get share one message, so the same text is expected whichever of them ends
    // the transfer.
    const std::string refused =
        "Tài liệu tải từ " + m_server.base_url() + "/doc.json lớn hơn giới hạn 16 MiB";
    EXPECT_EQ(m_client->get(m_server.base_url() + "/doc.json").error(), refused);
    // The running count must trip before the 10 s total limit does, or the error would be a
    // time-out instead.
    m_server.set_faults({.endless = true});
    EXPECT_EQ(m_client->get(m_server.base_url() + "/doc.json").error(), refused);
}

TEST_F(http_test, refused_urls_make_no_request)
{
    // check_url fails before a handle exists, so the host is never looked up; "loopback" in the
    // text shows that the refusal came from there.
    auto r = m_client->get("http://example.invalid/x");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("loopback"), std::string::npos);
    m_server.stop();
    auto down = m_client->get(url());
    ASSERT_FALSE(down);
    // A stopped server sends no head, so the failure takes the request wording, which includes the
    // address.
    EXPECT_NE(down.error().find("error sending request for url (" + url() + ")"), std::string::npos)
        << down.error();
}

} // namespace
} // namespace quillamo::net
