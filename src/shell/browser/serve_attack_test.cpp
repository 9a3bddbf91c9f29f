// Bad clients against the transport: none of them stalls it, exhausts it, or
// keeps a legitimate client from being served.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <fmt/format.h>

#include "bridge/testing/test_app_handle.hpp"
#include "content/zeb_responder.hpp"
#include "pack_builder.hpp"
#include "packs/pack_store.hpp"
#include "shell/browser/testing/serve_fixture.hpp"

namespace quillamo::shell::browser::testing {
namespace {

using namespace std::chrono_literals;
using serve_attack_test = serve_fixture;

// Short enough for tests; the program's own is 10 s.
constexpr auto test_deadline = 300ms;

http_limits short_deadline()
{
    http_limits limits;
    limits.head_deadline = test_deadline;
    return limits;
}

std::string events_request(std::string_view token)
{
    return fmt::format("GET /__events?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                       "Origin: http://app.localhost\r\n\r\n",
                       token);
}

// Sends `piece` repeatedly, up to `ceiling` bytes in all; answers how many
// went out before the server closed the connection.
std::size_t send_until_cut(raw_client& client, std::string_view piece, std::size_t ceiling)
{
    std::size_t sent = 0;
    while (sent < ceiling && client.send(piece)) {
        sent += piece.size();
    }
    return sent;
}

TEST_F(serve_attack_test, RefusedFromTheHeadAloneBeforeAnyBodyIsRead)
{
    start();
    const std::string huge_body = "Content-Length: 536870912\r\n";
    const std::string ipc = fmt::format(
        "POST /echo?token={} HTTP/1.1\r\nHost: ipc.localhost\r\nOrigin: http://app.localhost\r\n",
        token);
    std::string many_headers;
    for (int i = 0; i < 200; ++i) {
        many_headers += fmt::format("X-H{}: v\r\n", i);
    }
    const struct {
        std::string head;
        int status;
    } cases[] = {
        {"POST /echo HTTP/1.1\r\nHost: evil.example\r\n" + huge_body, 403},
        {"POST /echo HTTP/1.1\r\nHost: ipc.localhost\r\nOrigin: http://app.localhost\r\n" +
             huge_body,
         403},
        {fmt::format("POST /echo?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                     "Origin: http://evil.example\r\n",
                     token) +
             huge_body,
         403},
        {ipc + huge_body, 413},
        {ipc + many_headers, 431},
        {ipc + "X-Big: " + std::string(20'000, 'a') + "\r\n", 431},
        // Only commands take a body.
        {"GET /entry.bin HTTP/1.1\r\nHost: zeb.localhost\r\nContent-Length: 5\r\n", 413},
        {"GET /entry.bin HTTP/1.1\r\nHost: zeb.localhost\r\nTransfer-Encoding: chunked\r\n", 413},
        {fmt::format("GET /{}/picture HTTP/1.1\r\nHost: asset.localhost\r\n", token) + huge_body,
         413},
        {fmt::format("GET / HTTP/1.1\r\nHost: app.localhost\r\nCookie: quillamo_token={}\r\n",
                     token) +
             huge_body,
         413},
        // The asset host takes its own token as the path's first segment.
        {"GET /picture HTTP/1.1\r\nHost: asset.localhost\r\n", 403},
        {fmt::format("GET /{}x/picture HTTP/1.1\r\nHost: asset.localhost\r\n", asset_token()), 403},
        {fmt::format("GET /picture?token={} HTTP/1.1\r\nHost: asset.localhost\r\n"
                     "Cookie: quillamo_token={}\r\n",
                     token, token),
         403},
    };
    for (const auto& c : cases) {
        // No body follows the head: the answer comes from the head alone.
        const auto answer = ask(port, c.head + "\r\n");
        ASSERT_TRUE(answer) << c.head.substr(0, 80);
        EXPECT_EQ(answer->status, c.status) << c.head.substr(0, 80);
        EXPECT_EQ(answer->header("Connection"), "close");
    }
}

TEST_F(serve_attack_test, EndlessHeadsAndBodiesAreCutOff)
{
    http_limits limits;
    limits.max_body_bytes = 64 * 1024;
    start(limits);
    constexpr std::size_t ceiling = 64 * 1024 * 1024;

    raw_client lines(port);
    lines.send("GET / HTTP/1.1\r\nHost: app.localhost\r\n");
    std::string batch;
    for (int i = 0; i < 1000; ++i) {
        batch += "X-A: b\r\n";
    }
    EXPECT_LT(send_until_cut(lines, batch, ceiling), ceiling);

    raw_client body(port);
    body.send(fmt::format("POST /echo?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                          "Origin: http://app.localhost\r\nTransfer-Encoding: chunked\r\n\r\n",
                          token));
    const std::string chunk = "4000\r\n" + std::string(0x4000, 'a') + "\r\n";
    EXPECT_LT(send_until_cut(body, chunk, ceiling), ceiling);

    EXPECT_EQ(ask(port, ipc_post("echo"))->status, 200);
}

TEST_F(serve_attack_test, ATricklingHeadOrCommandBodyEndsAtItsDeadline)
{
    http_limits limits = short_deadline();
    limits.body_deadline = test_deadline;
    start(limits);
    const std::string pad(1000, 'a');
    const std::string command = ipc_post("echo", pad);
    const struct {
        std::string_view what;
        std::string at_once;
        std::string trickled;
    } cases[] = {
        {"head", "", "GET / HTTP/1.1\r\nHost: app.localhost\r\nX-Pad: " + pad + "\r\n\r\n"},
        {"body", command.substr(0, command.size() - pad.size()), pad},
    };
    for (const auto& c : cases) {
        raw_client slow(port);
        ASSERT_TRUE(slow.send(c.at_once));
        // One byte every 10 ms would take 10 s; the server ends it long before.
        std::size_t sent = 0;
        while (sent < c.trickled.size() && slow.send(c.trickled.substr(sent, 1))) {
            ++sent;
            std::this_thread::sleep_for(10ms);
        }
        EXPECT_LT(sent, c.trickled.size()) << c.what;
        EXPECT_EQ(ask(port, ipc_post("echo"))->status, 200) << c.what;
    }
}

TEST_F(serve_attack_test, KeepAliveEndsWhenIdleNotAfterACountOfRequests)
{
    start(short_deadline());
    raw_client client(port);
    for (int i = 0; i < 50; ++i) {
        client.send(ipc_post("echo"));
        const auto answer = client.read_answer();
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->status, 200);
        EXPECT_NE(answer->header("Connection"), "close");
    }
    EXPECT_TRUE(client.closed_by_server());
}

TEST_F(serve_attack_test, StreamsWaitingCommandsAndTricklingClientsHoldNoWorker)
{
    start();
    listeners.listen("tick");
    std::vector<std::unique_ptr<raw_client>> trickling;
    for (int i = 0; i < 100; ++i) {
        trickling.push_back(std::make_unique<raw_client>(port));
        trickling.back()->send("GET / HTTP/1.1\r\nHost: app.loc");
    }
    std::vector<std::unique_ptr<raw_client>> streams_open;
    for (int i = 0; i < 64; ++i) {
        streams_open.push_back(std::make_unique<raw_client>(port));
        streams_open.back()->send(events_request(token));
        ASSERT_EQ(streams_open.back()->read_answer()->status, 200);
    }
    std::vector<std::unique_ptr<raw_client>> commands_waiting;
    for (int i = 0; i < 64; ++i) {
        commands_waiting.push_back(std::make_unique<raw_client>(port));
        commands_waiting.back()->send(ipc_post("wait"));
    }
    while (waiting_count() < 64) {
        std::this_thread::sleep_for(1ms);
    }

    const auto timed = [this](std::string_view what, const std::string& request) {
        const auto started = std::chrono::steady_clock::now();
        const auto answer = ask(port, request);
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - started;
        EXPECT_TRUE(answer && answer->status == 200) << what;
        fmt::print("  {} answered in {:.2f} ms\n", what, took.count());
    };
    fmt::print("With 64 open event streams, 64 waiting commands, 100 trickling connections:\n");
    timed("a command", ipc_post("echo"));
    timed("a zeb entry", "GET /entry.bin HTTP/1.1\r\nHost: zeb.localhost\r\n\r\n");
    timed("the page", page_get("/", fmt::format("Cookie: quillamo_token={}\r\n", token)));

    release_waiting();
    for (auto& client : commands_waiting) {
        const auto answer = client->read_answer();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->body, "\"released\"");
    }
    host.emit("tick", {});
    for (auto& client : streams_open) {
        EXPECT_NE(client->read_some().find("\"tick\""), std::string::npos);
    }
}

TEST_F(serve_attack_test, AClosedEventStreamIsFreedAtOnce)
{
    start();
    const auto before = open_descriptors();
    {
        raw_client stream(port);
        stream.send(events_request(token));
        ASSERT_EQ(stream.read_answer()->status, 200);
        EXPECT_GT(open_descriptors(), before);
    }
    // Nothing is sent on the stream meanwhile: only its hang-up can free it.
    for (int i = 0; i < 5000 && open_descriptors() > before; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(open_descriptors(), before);
}

TEST_F(serve_attack_test, StoppingEndsWaitingCommandsAndStreams)
{
    start();
    raw_client command(port);
    command.send(ipc_post("wait"));
    raw_client stream(port);
    stream.send(events_request(token));
    ASSERT_EQ(stream.read_answer()->status, 200);
    while (waiting_count() < 1) {
        std::this_thread::sleep_for(1ms);
    }
    // The library may not stop with connections parked: stop() wakes them
    // and returns, and neither peer is left hanging.
    transport->stop();
    const auto answer = command.read_answer();
    EXPECT_TRUE(!answer || answer->status == 503);
    while (!stream.read_some().empty()) {
    }
}

TEST_F(serve_attack_test, DeepJsonIsRefusedBeforeItIsCopiedForEveryKindOfCall)
{
    start();
    const std::string deep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    const std::string deep_payload = R"({"event":"tick","payload":)" + deep + "}";
    const std::string refusal = "Dữ liệu gửi kèm lệnh lồng nhau sâu quá 512 cấp nên không được đọc";
    const struct {
        std::string_view command;
        const std::string& body;
    } cases[] = {
        {"echo", deep},        {"plugin%3Aevent%7Clisten", deep}, {"plugin%3Adialog%7Copen", deep},
        {"__test/emit", deep}, {"__test/emit", deep_payload},     {"__test/dialog-answer", deep},
    };
    listeners.listen("tick");
    for (const auto& c : cases) {
        const auto answer = ask(port, ipc_post(c.command, c.body));
        ASSERT_TRUE(answer) << c.command;
        EXPECT_EQ(answer->status, 400) << c.command;
        EXPECT_EQ(answer->body, refusal) << c.command;
    }
    // 512 levels are read; the transport goes on serving.
    const std::string within = std::string(512, '[') + std::string(512, ']');
    EXPECT_EQ(ask(port, ipc_post("echo", within))->status, 200);
    EXPECT_EQ(ask(port, ipc_post("echo"))->body, "\"echo\"");
}

TEST_F(serve_attack_test, AFloodOfSilentConnectionsLeavesThePageServed)
{
    start();
    const auto before = open_descriptors();
    const peak_watch memory;
    constexpr std::size_t flood = 3000;
    std::vector<std::unique_ptr<raw_client>> silent;
    for (std::size_t i = 0; i < flood; ++i) {
        silent.push_back(std::make_unique<raw_client>(port));
    }
    raw_client stream(port);
    stream.send(events_request(token));
    ASSERT_EQ(stream.read_answer()->status, 200);
    EXPECT_EQ(ask(port, ipc_post("echo"))->status, 200);
    EXPECT_EQ(ask(port, "GET /entry.bin HTTP/1.1\r\nHost: zeb.localhost\r\n\r\n")->status, 200);

    // The server let go of all but the newest few silent connections: what
    // stays open is the flood's client ends and a bounded number of server ends.
    const auto bound = before + flood + http_limits{}.max_open_per_peer + 8;
    for (int i = 0; i < 5000 && open_descriptors() > bound; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    fmt::print("{} silent connections: {} descriptors held by both ends, peak memory grew {:.1f} "
               "MiB\n",
               flood, open_descriptors() - before, memory.grown_mib());
    EXPECT_LE(open_descriptors(), bound);
    // The stream opened amid the flood still carries events.
    listeners.listen("tick");
    host.emit("tick", {});
    EXPECT_NE(stream.read_some().find("\"tick\""), std::string::npos);
}

// Heads that announce a body, which then trickles: to a host that takes none
// they are refused at once, with the token or without; as commands they
// count against the connection limits until answered, so the oldest are let
// go. Either way the page's own requests are answered amid them.
TEST_F(serve_attack_test, AFloodOfTricklingBodiesLeavesThePageServed)
{
    // Long enough that only the limits can make room while the test runs.
    http_limits limits;
    limits.body_deadline = 10min;
    start(limits);
    const auto before = open_descriptors();
    constexpr std::size_t flood = 3000;
    constexpr std::string_view announced = "Content-Length: 1000000\r\n\r\nx";
    std::vector<std::unique_ptr<raw_client>> to_assets;
    std::vector<std::unique_ptr<raw_client>> to_commands;
    for (std::size_t i = 0; i < flood; ++i) {
        auto client = std::make_unique<raw_client>(port);
        if (i % 2 == 0) {
            client->send(fmt::format("POST /echo?token={} HTTP/1.1\r\nHost: ipc.localhost\r\n"
                                     "Origin: http://app.localhost\r\n{}",
                                     token, announced));
            to_commands.push_back(std::move(client));
        } else {
            client->send(fmt::format("GET /{}picture HTTP/1.1\r\nHost: asset.localhost\r\n{}",
                                     i % 4 == 1 ? token + "/" : "", announced));
            to_assets.push_back(std::move(client));
        }
    }
    const auto status = [this](std::string_view request) {
        return ask(port, request).value_or(raw_answer{}).status;
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(status(ipc_post("echo")), 200) << i;
    }
    EXPECT_EQ(status("GET /entry.bin HTTP/1.1\r\nHost: zeb.localhost\r\n\r\n"), 200);
    EXPECT_EQ(status(page_get("/", fmt::format("Cookie: quillamo_token={}\r\n", token))), 200);
    // Each is refused from its head, or was let go before its head was read.
    std::size_t refused = 0;
    for (auto& client : to_assets) {
        const auto answer = client->read_answer();
        refused += answer ? 1 : 0;
        EXPECT_TRUE(!answer || answer->status == 413);
        EXPECT_TRUE(client->closed_by_server());
    }
    // What stays open: the flood's client ends and the server ends of the
    // newest trickling commands.
    const auto bound = before + flood + http_limits{}.max_open_per_peer + 8;
    for (int i = 0; i < 5000 && open_descriptors() > bound; ++i) {
        std::this_thread::sleep_for(1ms);
    }
    fmt::print("{} trickling bodies: {} refused from the head, {} descriptors held by both ends\n",
               flood, refused, open_descriptors() - before);
    EXPECT_LE(open_descriptors(), bound);
}

TEST_F(serve_attack_test, AStalledEventReaderIsEndedPastItsCap)
{
    // Only the cap ends this stream: under the sanitizers on a busy machine,
    // queueing the events can outlast the program's 30 s for an idle answer.
    auto limits = short_deadline();
    limits.stalled_seconds = 600;
    start(limits);
    listeners.listen("tick");
    raw_client stalled(port);
    stalled.send(events_request(token));
    ASSERT_EQ(stalled.read_answer(false)->status, 200);

    // 256 MiB of events while the reader takes nothing.
    const peak_watch memory;
    const nlohmann::ordered_json payload = std::string(64 * 1024, 'e');
    constexpr int messages = 4096;
    for (int i = 0; i < messages; ++i) {
        host.emit("tick", payload);
    }
    const double peak = memory.grown_mib();
    const long cap_mib = event_stream::max_pending_bytes / (1024 * 1024);
    fmt::print("256 MiB of events to a stalled reader: peak memory grew {:.1f} MiB (cap {} MiB)\n",
               peak, cap_mib);
    EXPECT_LT(peak, 2 * cap_mib + 100);

    // The reader gets what was queued before the cap, then the stream's end.
    std::size_t received = 0;
    std::string tail;
    for (std::string chunk; !(chunk = stalled.read_some()).empty();) {
        received += chunk.size();
        tail = (tail + chunk).substr(std::max<std::size_t>(tail.size() + chunk.size(), 5) - 5);
    }
    EXPECT_EQ(tail, "0\r\n\r\n"); // the last chunk of the stream
    EXPECT_LT(received, std::size_t{messages} * payload.get_ref<const std::string&>().size());
    EXPECT_TRUE(stalled.closed_by_server());

    // A reader that keeps up is served as before.
    raw_client reader(port);
    reader.send(events_request(token));
    ASSERT_EQ(reader.read_answer(false)->status, 200);
    host.emit("tick", "after");
    EXPECT_NE(reader.read_some().find("after"), std::string::npos);
}

TEST_F(serve_attack_test, APictureIsStreamedFromItsFile)
{
    asset_file = std::filesystem::temp_directory_path() /
                 fmt::format("serve-attack-picture-{}.png", ::getpid());
    std::fclose(std::fopen(asset_file.c_str(), "wb"));
    constexpr std::uintmax_t size = std::uintmax_t{512} * 1024 * 1024;
    std::filesystem::resize_file(asset_file, size); // sparse: no disk is used
    start();
    const peak_watch memory;
    for (int request = 0; request < 2; ++request) {
        raw_client client(port);
        client.send(fmt::format("GET /{}/picture HTTP/1.1\r\nHost: asset.localhost\r\n\r\n",
                                asset_token()));
        const auto head = client.read_answer(false);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->status, 200);
        EXPECT_EQ(head->header("Content-Length"), std::to_string(size));
        std::uintmax_t received = 0;
        for (std::string chunk; received < size && !(chunk = client.read_some()).empty();) {
            received += chunk.size();
        }
        EXPECT_EQ(received, size);
    }
    fmt::print("Two 512 MiB pictures through the transport: peak memory grew {:.1f} MiB\n",
               memory.grown_mib());
    EXPECT_LT(memory.grown_mib(), 100);
    std::filesystem::remove(asset_file);
}

// Three requests of a long pack entry at once stream it in bounded memory,
// and a small entry is answered while they are still streaming: the packs
// lock is not held while an entry is read.
TEST_F(serve_attack_test, LongEntriesStreamWhileASmallOneIsAnswered)
{
    quillamo::testing::temp_folder folder;
    constexpr std::uint64_t size = std::uint64_t{128} * 1024 * 1024;
    const auto path = folder.path() / "g1.pack";
    ASSERT_TRUE(
        test_support::write_pack_with_zeros(path, {{"small.json", "{\"a\":1}"}}, "long.bin", size));
    packs::pack_store store;
    store.insert("g1", packs::open_pack(path).value());
    start({}, [&store](std::string_view method, std::string_view target) {
        return content::respond_zeb(store, method, target);
    });

    const peak_watch memory;
    std::vector<std::unique_ptr<raw_client>> readers;
    for (int i = 0; i < 3; ++i) {
        readers.push_back(std::make_unique<raw_client>(port));
        readers.back()->send("GET /long.bin HTTP/1.1\r\nHost: zeb.localhost\r\n\r\n");
        const auto head = readers.back()->read_answer(false);
        ASSERT_TRUE(head);
        EXPECT_EQ(head->status, 200);
        EXPECT_EQ(head->header("Content-Length"), std::to_string(size));
    }
    // The readers have taken no more than what came with their heads: the
    // long entries are still streaming.
    const auto asked = std::chrono::steady_clock::now();
    const auto small = ask(port, "GET /small.json HTTP/1.1\r\nHost: zeb.localhost\r\n\r\n");
    const std::chrono::duration<double, std::milli> waited =
        std::chrono::steady_clock::now() - asked;
    ASSERT_TRUE(small);
    EXPECT_EQ(small->body, "{\"a\":1}");

    std::vector<std::uint64_t> received(readers.size(), 0);
    bool all_zero = true;
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < readers.size(); ++i) {
            if (received[i] >= size) {
                continue;
            }
            const auto chunk = readers[i]->read_some();
            all_zero = all_zero && chunk.find_first_not_of('\0') == std::string::npos;
            received[i] += chunk.size();
            more = more || (!chunk.empty() && received[i] < size);
        }
    }
    const double grew = memory.grown_mib();
    fmt::print("Three 128 MiB entries streamed at once: peak memory grew {:.1f} MiB; a small "
               "entry meanwhile answered in {:.2f} ms\n",
               grew, waited.count());
    EXPECT_EQ(received, std::vector<std::uint64_t>(3, size));
    EXPECT_TRUE(all_zero);
    EXPECT_LT(grew, 32);
}

} // namespace
} // namespace quillamo::shell::browser::testing
