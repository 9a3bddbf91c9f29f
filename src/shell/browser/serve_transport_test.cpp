/*
 * Exercises the HTTP transport over real loopback sockets, with the routes that the fixture
 * supplies. Tests call start() first, since it sets the port that ask() and raw_client connect to;
 * ask() opens a fresh connection per request, while raw_client keeps one open for pipelined
 * requests and event streams. Between them the cases pin down which token opens which host, what a
 * HEAD or a Range request gets, how an emitted event reaches open streams, and when the test seams
 * answer.
 */
#include "shell/browser/serve_transport.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "shell/browser/testing/serve_fixture.hpp"

namespace quillamo::shell::browser::testing {
namespace {

using serve_transport_test = serve_fixture;

TEST_F(serve_transport_test, PageNeedsTheTokenOnceThenItsCookie)
{
    // The rows run in order, but each uses its own connection and carries its own headers, so a
    // cookie set by one row is not sent by the next.
    start();
    const std::string cookie = fmt::format("Cookie: quillamo_token={}\r\n", token);
    // A good token in the query is answered by a redirect to the same target without it, so
    // "/?contentServer=...&token=T&v" becomes "/?contentServer=...&v" and the other parameters
    // keep their order. A wrong token gets 403, in the query or in the cookie.
    const struct {
        std::string target;
        std::string headers;
        int status;
        std::string location;
    } cases[] = {
        {"/", "", 403, ""},
        {"/assets/index.js", "", 403, ""},
        {"/?token=0000", "", 403, ""},
        {"/", "Cookie: quillamo_token=0000\r\n", 403, ""},
        {"/?token=" + token, "", 303, "/"},
        {"/?contentServer=http%3A%2F%2Fx&token=" + token + "&v", "", 303,
         "/?contentServer=http%3A%2F%2Fx&v"},
        // Never another host, however the path begins.
        {"//evil.example/?token=" + token, "", 303, "/evil.example/"},
        {"/\\evil.example?token=" + token, "", 303, "/evil.example"},
        {"/", cookie, 200, ""},
    };
    for (const auto& c : cases) {
        const auto answer = ask(port, page_get(c.target, c.headers));
        ASSERT_TRUE(answer) << c.target;
        EXPECT_EQ(answer->status, c.status) << c.target << " " << c.headers;
        EXPECT_EQ(answer->header("Location"), c.location) << c.target;
        if (c.status == 303) {
            EXPECT_EQ(answer->header("Set-Cookie"),
                      fmt::format("quillamo_token={}; Path=/; HttpOnly; SameSite=Strict", token));
        }
    }
    // The page itself must carry the token in a content attribute, because the cookie is HttpOnly
    // and scripts cannot read it from there.
    const auto page = ask(port, page_get("/", cookie));
    EXPECT_NE(page->body.find(fmt::format("content=\"{}\"", token)), std::string::npos);
}

TEST_F(serve_transport_test, IpcWantsTheTokenInItsQueryTheCookieDoesNotStandIn)
{
    start();
    // Host, Origin and cookie are all right here, so the missing query token is the one thing left
    // to cause the 403.
    const std::string no_token =
        fmt::format("POST /echo HTTP/1.1\r\nHost: ipc.localhost\r\nOrigin: http://app.localhost\r\n"
                    "Cookie: quillamo_token={}\r\nContent-Length: 2\r\n\r\n{{}}",
                    token);
    EXPECT_EQ(ask(port, no_token)->status, 403);
    const auto answer = ask(port, ipc_post("plugin%3Aecho"));
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, "\"plugin:echo\"");
    EXPECT_EQ(answer->header("Access-Control-Allow-Origin"), "http://app.localhost");
}

// A picture's URL carries a token of its own: it fetches pictures and opens
// nothing else, and the run's token does not fetch pictures.
TEST_F(serve_transport_test, TheAssetTokenFetchesPicturesAndNothingElse)
{
    // The process id keeps test processes running at the same time from sharing one file.
    asset_file = std::filesystem::temp_directory_path() /
                 fmt::format("serve-transport-picture-{}.png", ::getpid());
    // The temporary stream closes at the end of this statement, so the three bytes are written out
    // before the picture is requested.
    std::ofstream(asset_file) << "PNG";
    start();
    const auto pictures = asset_token();
    // Equal length and different value: the two tokens look alike, so the refusals below cannot
    // come from a malformed token.
    ASSERT_EQ(pictures.size(), token.size());
    ASSERT_NE(pictures, token);
    const auto picture = [](std::string_view with) {
        return fmt::format("GET /{}/picture HTTP/1.1\r\nHost: asset.localhost\r\n\r\n", with);
    };
    const auto shown = ask(port, picture(pictures));
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->status, 200);
    EXPECT_EQ(shown->body, "PNG");
    // Each request is well formed and carries a token that is valid elsewhere, so a 403 shows that
    // the two tokens are not interchangeable.
    const struct {
        std::string_view what;
        std::string request;
    } refused[] = {
        {"a picture with the run's token", picture(token)},
        {"a command", fmt::format("POST /echo?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                                  "Origin: http://app.localhost\r\nContent-Length: 2\r\n\r\n{{}}",
                                  pictures)},
        {"the events", fmt::format("GET /__events?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                                   "Origin: http://app.localhost\r\n\r\n",
                                   pictures)},
        {"the page by its query", page_get("/?token=" + pictures)},
        {"the page by a cookie", page_get("/", "Cookie: quillamo_token=" + pictures + "\r\n")},
    };
    for (const auto& c : refused) {
        const auto answer = ask(port, c.request);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->status, 403) << c.what;
    }
    std::filesystem::remove(asset_file);
}

TEST_F(serve_transport_test, HeadOfAnEntryGivesItsLengthAndARangeGetsTheWholeEntry)
{
    start();
    // Both requests go out in one send on one connection, so the second is already waiting while
    // the first is answered.
    raw_client client(port);
    client.send("HEAD /entry.bin HTTP/1.1\r\nHost: zeb.localhost\r\n\r\n"
                "GET /entry.bin HTTP/1.1\r\nHost: zeb.localhost\r\nRange: bytes=0-9\r\n\r\n");
    // Passing false keeps the client from waiting for the 100,000 bytes that Content-Length
    // announces but a HEAD answer never sends.
    const auto head = client.read_answer(false);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->header("Content-Length"), std::to_string(entry.size()));
    // A HEAD answer has no body: the next bytes are the second answer.
    const auto ranged = client.read_answer();
    ASSERT_TRUE(ranged);
    // The range is ignored: status 200 rather than 206, and all 100,000 bytes rather than the 10
    // asked for.
    EXPECT_EQ(ranged->status, 200);
    EXPECT_EQ(ranged->body, entry);
}

TEST_F(serve_transport_test, EventsReachEveryOpenStream)
{
    start();
    listeners.listen("tick");
    // raw_client can be neither copied nor moved, so the vector holds pointers.
    std::vector<std::unique_ptr<raw_client>> readers;
    for (int i = 0; i < 3; ++i) {
        readers.push_back(std::make_unique<raw_client>(port));
        readers.back()->send(
            fmt::format("GET /__events?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                        "Origin: http://app.localhost\r\n\r\n",
                        token));
        // Waiting for the head here orders the subscription before the emit below.
        const auto head = readers.back()->read_answer();
        ASSERT_TRUE(head);
        EXPECT_EQ(head->header("Content-Type"), "text/event-stream");
    }
    // Each stream subscribed before its head went out; parked or not, the event reaches it.
    host.emit("tick", {{"n", 1}});
    for (auto& reader : readers) {
        EXPECT_NE(reader->read_some().find(R"(data: {"event":"tick","payload":{"n":1}})"),
                  std::string::npos);
    }
}

// The __test/ seams answer only when the harness asks for them; otherwise
// they are unknown paths and do nothing.
TEST_F(serve_transport_test, TestSeamsAnswerOnlyWhenTheEnvironmentAsksForThem)
{
    // The transport starts once, before the variable changes, so the answers below must follow its
    // value at the time of each request.
    start();
    listeners.listen("tick");
    raw_client reader(port);
    reader.send(fmt::format("GET /__events?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                            "Origin: http://app.localhost\r\n\r\n",
                            token));
    // The stream has to be open before the first emit attempt, or an event let through by mistake
    // would go unseen.
    ASSERT_TRUE(reader.read_answer());
    const auto tick = [](int n) {
        return fmt::format(R"({{"event":"tick","payload":{{"n":{}}}}})", n);
    };

    // The null entry stands for an unset variable; "0" and "yes" check that merely having a value
    // does not turn the seams on.
    for (const char* asked : {static_cast<const char*>(nullptr), "0", "yes"}) {
        if (asked == nullptr) {
            ::unsetenv("QUILLAMO_TEST_SEAMS");
        } else {
            ::setenv("QUILLAMO_TEST_SEAMS", asked, 1);
        }
        const std::string label = asked == nullptr ? "unset" : asked;
        // Refused attempts carry n = 1 and the accepted one n = 2, so the stream's text tells them
        // apart at the end.
        EXPECT_EQ(ask(port, ipc_post("__test/emit", tick(1)))->status, 404) << label;
        EXPECT_EQ(ask(port, ipc_post("__test/dialog-answer", R"("/tmp/x")"))->status, 404) << label;
    }

    ::setenv("QUILLAMO_TEST_SEAMS", "1", 1);
    EXPECT_EQ(ask(port, ipc_post("__test/dialog-answer", R"("/tmp/x")"))->status, 200);
    EXPECT_EQ(ask(port, ipc_post("__test/emit", tick(2)))->status, 200);
    ::unsetenv("QUILLAMO_TEST_SEAMS");
    // The first event the stream carries is the one sent with the seams on.
    const auto events = reader.read_some();
    EXPECT_NE(events.find(R"(data: {"event":"tick","payload":{"n":2}})"), std::string::npos);
    EXPECT_EQ(events.find(R"("n":1)"), std::string::npos);
}

} // namespace
} // namespace quillamo::shell::browser::testing
