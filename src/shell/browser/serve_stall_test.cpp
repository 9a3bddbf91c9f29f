// Peers that ask for pack entries and do not read the answers: what they
// cost the host, how long they are kept, and that the page is served meanwhile.
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "bridge/testing/test_app_handle.hpp"
#include "content/zeb_responder.hpp"
#include "pack_builder.hpp"
#include "packs/pack_store.hpp"
#include "shell/browser/testing/serve_fixture.hpp"

namespace quillamo::shell::browser::testing {
namespace {

using namespace std::chrono_literals;

class serve_stall_test : public serve_fixture {
protected:
    // Starts the transport serving one pack of `entries` as its zeb content.
    void serve_pack(const std::vector<test_support::pack_source_entry>& entries,
                    http_limits limits = {})
    {
        const auto path = m_folder.path() / "g1.pack";
        ASSERT_TRUE(test_support::write_file(path, test_support::pack_bytes("g1", 1, entries)));
        m_store.insert("g1", packs::open_pack(path).value());
        start(limits, [this](std::string_view method, std::string_view target) {
            return content::respond_zeb(m_store, method, target);
        });
    }

    // Waits, a few seconds at most, until this process holds `bound`
    // descriptors or fewer; answers how many it holds.
    static std::size_t descriptors_within(std::size_t bound)
    {
        for (int i = 0; i < 5000 && open_descriptors() > bound; ++i) {
            std::this_thread::sleep_for(1ms);
        }
        return open_descriptors();
    }

    quillamo::testing::temp_folder m_folder;
    packs::pack_store m_store;
};

std::string entry_request(std::string_view name)
{
    return fmt::format("GET /{} HTTP/1.1\r\nHost: zeb.localhost\r\n\r\n", name);
}

// About 27 MiB grow in a plain build, 55 to 90 MiB under ASan, whose
// allocator keeps more; a copy of the entry per stalled connection would be
// over a gibibyte.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUILLAMO_STALL_TEST_UNDER_ASAN
#endif
#endif
#ifdef QUILLAMO_STALL_TEST_UNDER_ASAN
constexpr double stall_memory_bound_mib = 192;
#else
constexpr double stall_memory_bound_mib = 64;
#endif

// The number after the first `word` of a /proc file, or 0.
double figure_after(const char* file, std::string_view word)
{
    std::ifstream in(file);
    for (std::string read; in >> read;) {
        if (read == word) {
            double figure = 0;
            in >> figure;
            return figure;
        }
    }
    return 0;
}

constexpr double mib = 1024 * 1024;

// What this process has read so far, in MiB: every read and pread, from the
// disk or its cache. The clients of these tests read next to nothing, so it
// is what the host read of its packs.
double read_mib()
{
    return figure_after("/proc/self/io", "rchar:") / mib;
}

// The system's memory for TCP buffers, in MiB (every process's sockets).
double system_tcp_mib()
{
    return figure_after("/proc/net/sockstat", "mem") * 4096 / mib;
}

// Clients with a 4 KiB receive buffer ask for an entry of 2 MiB less one byte
// and never read, more of them than the limits allow; the page's commands
// are answered amid them on its open connection, the host reads the entry
// through for a few of them at most, not for each, and a client that reads
// gets the entry whole.
TEST_F(serve_stall_test, ClientsThatNeverReadHoldLittleAndStayWithinTheLimits)
{
    const std::string bytes = test_support::blob(2 * 1024 * 1024 - 1);
    serve_pack({{"near.bin", bytes}, {"lesson.json", "{}"}});
    constexpr std::size_t flood = 1500;
    // The page keeps its connection open between commands, as a browser does.
    raw_client page(port);
    page.send(ipc_post("echo"));
    ASSERT_TRUE(page.read_answer());
    const auto before = open_descriptors();
    const double tcp_before = system_tcp_mib();
    const double read_before = read_mib();
    const peak_watch memory;
    std::vector<std::unique_ptr<raw_client>> stalled;
    for (std::size_t i = 0; i < flood; ++i) {
        stalled.push_back(std::make_unique<raw_client>(port, 4096));
        stalled.back()->send(entry_request("near.bin"));
    }
    const auto timed = [](const std::function<std::optional<raw_answer>()>& asking) {
        const auto asked = std::chrono::steady_clock::now();
        const auto answer = asking();
        EXPECT_TRUE(answer && answer->status == 200);
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - asked)
            .count();
    };
    std::vector<long> took_ms;
    for (int i = 0; i < 8; ++i) {
        took_ms.push_back(timed([&] {
            page.send(ipc_post("echo"));
            return page.read_answer();
        }));
    }
    // A new connection waits behind the whole flood: once it is answered,
    // every client of the flood has been taken in.
    const auto behind_ms = timed([this] { return ask(port, ipc_post("echo")); });
    // Pack requests are taken in turn: once the page's is answered, so has
    // every one of the flood that was not let go first.
    const auto entry_ms = timed([this] { return ask(port, entry_request("lesson.json")); });
    const double read = read_mib() - read_before;
    // What stays open: the flood's client ends and at most a peer's share of
    // server ends.
    const auto bound = before + flood + http_limits{}.max_open_per_peer;
    const auto held = descriptors_within(bound);
    const double grew = memory.grown_mib();
    fmt::print("{} clients that never read: {} server ends open, peak memory grew {:.1f} MiB "
               "(system TCP buffers {:+.1f} MiB), {:.1f} MiB read; 8 commands on the page's "
               "connection answered in {} ms, one on a new connection behind the flood in {} "
               "ms, then a pack entry in {} ms\n",
               flood, held - before - flood, grew, system_tcp_mib() - tcp_before, read, took_ms,
               behind_ms, entry_ms);
    EXPECT_LE(held, bound);
    EXPECT_LT(grew, stall_memory_bound_mib);
    // The entry is checked once (first asks that meet wait for one check),
    // and a client's answer reads what its socket buffers take, far less than
    // the entry.
    const double entry_mib = static_cast<double>(bytes.size()) / mib;
    EXPECT_LT(read, entry_mib + flood * entry_mib / 16);

    const auto whole = ask(port, entry_request("near.bin"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_TRUE(whole->body == bytes);
}

// Pack answers that wait until they are let go, counted as they are taken
// and as they are given.
struct held_answers {
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t taken = 0;
    std::size_t given = 0;
    bool held = true;

    void hold()
    {
        std::unique_lock lock(mutex);
        ++taken;
        changed.notify_all();
        changed.wait(lock, [this] { return !held; });
        ++given;
    }
    content::response answer()
    {
        hold();
        return content::response{200, "application/octet-stream", {}, "z"};
    }
    // Until `count` are taken; the minute is only a guard against a hang.
    void wait_until_taken(std::size_t count)
    {
        std::unique_lock lock(mutex);
        changed.wait_for(lock, 60s, [&] { return taken >= count; });
    }
    // Once the page's requests are answered: `count` of the `asked` are
    // taken and held, none let through.
    void expect_held(std::size_t count, std::size_t asked, std::string_view what)
    {
        std::lock_guard lock(mutex);
        fmt::print("{} of {} {} taken and held, {} let through, when the page's were answered\n",
                   taken, asked, what, given);
        EXPECT_EQ(taken, count) << what;
        EXPECT_EQ(given, 0U) << what;
    }
    void let_go()
    {
        {
            std::lock_guard lock(mutex);
            held = false;
        }
        changed.notify_all();
    }
};

// The flood's pack answers are held, as a slow disk or the first check of a
// long entry would hold them: the page's commands, a new connection with the
// token, the page itself and a picture are answered while none of them is.
TEST_F(serve_stall_test, ThePageIsAnsweredWhileTheFloodsPackAnswersAreHeld)
{
    const auto flood_answers = std::make_shared<held_answers>();
    start({},
          [flood_answers](std::string_view, std::string_view) { return flood_answers->answer(); });
    // Whatever fails below, no thread of the pool is left waiting.
    const std::unique_ptr<held_answers, void (*)(held_answers*)> let_go_at_end(
        flood_answers.get(), [](held_answers* answers) { answers->let_go(); });
    quillamo::testing::temp_folder folder;
    asset_file = folder.path() / "picture.png";
    std::ofstream(asset_file) << "PNG";
    const auto picture =
        fmt::format("GET /{}/picture HTTP/1.1\r\nHost: asset.localhost\r\n\r\n", asset_token());
    raw_client page(port);
    page.send(ipc_post("echo"));
    ASSERT_TRUE(page.read_answer());

    constexpr std::size_t flood = 100;
    std::vector<std::unique_ptr<raw_client>> clients;
    for (std::size_t i = 0; i < flood; ++i) {
        clients.push_back(std::make_unique<raw_client>(port, 4096));
        clients.back()->send(entry_request("near.bin"));
    }
    // Until the pool holds as many of them as it takes (three of its four threads).
    flood_answers->wait_until_taken(3);
    for (int i = 0; i < 8; ++i) {
        page.send(ipc_post("echo"));
        const auto answer = page.read_answer();
        EXPECT_TRUE(answer && answer->status == 200) << i;
    }
    const auto cookie = fmt::format("Cookie: quillamo_token={}\r\n", token);
    for (const auto& [what, request] :
         {std::pair{"a new connection", ipc_post("echo")},
          std::pair{"the page", page_get("/", cookie)}, std::pair{"a picture", picture}}) {
        const auto answer = ask(port, request);
        EXPECT_TRUE(answer && answer->status == 200) << what;
    }
    flood_answers->expect_held(3, flood, "pack answers");
    flood_answers->let_go();
    for (const auto& client : clients) {
        const auto answer = client->read_answer();
        EXPECT_TRUE(answer && answer->status == 200);
    }
}

// The first checks of long entries are held, as a slow disk would hold them,
// for a flood of clients, each asking for one of six long entries and
// reading nothing until then: a short entry of the same pack, the page's commands and a new
// connection are answered while every one of the flood is waiting, and at
// most two checks are under way at once, leaving a thread for short entries.
TEST_F(serve_stall_test, AShortEntryIsAnsweredWhileTheFirstChecksOfLongOnesAreHeld)
{
    constexpr std::size_t long_entries = 6;
    constexpr std::size_t flood = 24;
    std::vector<test_support::pack_source_entry> entries{{"lesson.json", "{\"a\":1}"}};
    for (std::size_t i = 0; i < long_entries; ++i) {
        entries.push_back({fmt::format("long{}.bin", i),
                           test_support::blob(2 * 1024 * 1024 + 1, static_cast<unsigned>(i))});
    }
    const auto path = m_folder.path() / "g1.pack";
    ASSERT_TRUE(test_support::write_file(path, test_support::pack_bytes("g1", 1, entries)));
    m_store.insert("g1", packs::open_pack(path).value());
    const auto checks = std::make_shared<held_answers>();
    const std::unique_ptr<held_answers, void (*)(held_answers*)> let_go_at_end(
        checks.get(), [](held_answers* held) { held->let_go(); });
    start({}, [this, checks](std::string_view method, std::string_view target) {
        auto answer = content::respond_zeb(m_store, method, target);
        if (answer.long_work) {
            answer.long_work = [checks, check = std::move(answer.long_work)](std::stop_token stop) {
                checks->hold();
                return check(std::move(stop));
            };
        }
        return answer;
    });
    raw_client page(port);
    page.send(ipc_post("echo"));
    ASSERT_TRUE(page.read_answer());

    std::vector<std::unique_ptr<raw_client>> clients;
    for (std::size_t i = 0; i < flood; ++i) {
        clients.push_back(std::make_unique<raw_client>(port));
        clients.back()->send(entry_request(fmt::format("long{}.bin", i % long_entries)));
    }
    checks->wait_until_taken(2);
    const auto short_entry = ask(port, entry_request("lesson.json"));
    ASSERT_TRUE(short_entry);
    EXPECT_EQ(short_entry->status, 200);
    EXPECT_EQ(short_entry->body, "{\"a\":1}");
    page.send(ipc_post("echo"));
    const auto command = page.read_answer();
    EXPECT_TRUE(command && command->status == 200);
    const auto behind = ask(port, ipc_post("echo"));
    EXPECT_TRUE(behind && behind->status == 200);
    checks->expect_held(2, flood, "first checks of long entries");
    checks->let_go();
    for (std::size_t i = 0; i < flood; ++i) {
        const auto answer = clients[i]->read_answer();
        ASSERT_TRUE(answer) << i;
        EXPECT_EQ(answer->status, 200) << i;
        EXPECT_TRUE(answer->body == entries[1 + i % long_entries].bytes) << i;
    }
}

// An answer whose peer stops reading is let go once it has not moved for the
// stall time; one read slowly arrives whole, however long it takes in all.
TEST_F(serve_stall_test, AnAnswerThatStopsMovingIsLetGoOneReadSlowlyArrivesWhole)
{
    const std::string bytes = test_support::blob(1024 * 1024);
    http_limits limits;
    limits.stalled_seconds = 1;
    serve_pack({{"long.bin", bytes}}, limits);
    const auto before = open_descriptors();
    raw_client stalled(port, 4096);
    stalled.send(entry_request("long.bin"));
    raw_client slow(port, 4096);
    slow.send(entry_request("long.bin"));
    const auto head = slow.read_answer(false);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);

    std::string body;
    while (body.size() < bytes.size()) {
        const auto piece = slow.read_some();
        ASSERT_FALSE(piece.empty()) << "after " << body.size() << " bytes";
        body += piece;
        std::this_thread::sleep_for(10ms); // longer in all than the stall time
    }
    EXPECT_TRUE(body == bytes);
    // Both clients' ends stay; of the server's, only the slow reader's until
    // it is done, then none.
    EXPECT_LE(descriptors_within(before + 2), before + 2);
    // It got what its buffers held, then the end.
    std::size_t received = 0;
    for (std::string piece; !(piece = stalled.read_some()).empty();) {
        received += piece.size();
    }
    EXPECT_LT(received, bytes.size());
}

} // namespace
} // namespace quillamo::shell::browser::testing
