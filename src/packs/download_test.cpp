/*
 * These tests drive download_pack from end to end: a test HTTP server hands out generated pack
 * bytes, the cache directory is real, and the app handle records the progress events. A typical
 * test serves a blob, seeds the cache with a finished or partial file, sets a server fault, calls
 * download_pack, and then compares the result, the files left behind, the logged requests and the
 * events. The server's faults, its request log and the recorded events last for a whole test, so a
 * test with several rounds resets them or counts from where it was. The throttle has one test of
 * its own, on made-up time points.
 */
#include "packs/download.hpp"

#include "packs/testing/test_fixture.hpp"

#include <fmt/format.h>

#include <thread>

#include <sys/stat.h>

namespace quillamo::packs {
namespace {

using namespace std::chrono_literals;

class download_test : public server_fixture {
protected:
    // Gives the payloads of all events since the test began, oldest first. Nothing is cleared
    // between downloads, so a test that wants one call's events must note the earlier count. The
    // name check makes an event of another name fail every test that looks here.
    std::vector<nlohmann::ordered_json> progress()
    {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& e : m_app.events()) {
            EXPECT_EQ(e.name, "download-progress");
            out.push_back(e.payload);
        }
        return out;
    }
    // Matches the whole path, so a request with a doubled slash or for another grade is not
    // counted.
    std::vector<test_support::logged_request> pack_requests(const std::string& grade)
    {
        std::vector<test_support::logged_request> out;
        for (const auto& r : m_server.requests()) {
            if (r.path == "/packs/" + grade + ".pack") {
                out.push_back(r);
            }
        }
        return out;
    }
    // Creates the directory first, because a test starts without one. A failed ASSERT leaves only
    // this helper, not the calling test.
    void put_cache(const std::string& name, const std::string& bytes)
    {
        std::filesystem::create_directories(cache());
        ASSERT_TRUE(test_support::write_file(cache() / name, bytes));
    }
};

TEST_F(download_test, fresh_download_verifies_renames_and_reports)
{
    const std::string bytes = blob(3 * 1024 * 1024);
    const auto entry = serve("g1", bytes);
    // The base URL ends in a slash here and not in the other tests; the single request found below
    // shows that both spellings lead to the same path.
    ASSERT_TRUE(download_pack(m_app, *m_download, base() + "/", entry));
    EXPECT_EQ(cached("g1.pack"), bytes);
    EXPECT_FALSE(std::filesystem::exists(cache() / "g1.pack.partial"));
    const auto events = progress();
    ASSERT_FALSE(events.empty());
    // The payload keeps its declared member order: grade, downloaded, total.
    EXPECT_EQ(events.back().dump(),
              (nlohmann::ordered_json{
                   {"grade", "g1"}, {"downloaded", bytes.size()}, {"total", bytes.size()}})
                  .dump());
    // The counts may repeat but must not fall from one event to the next.
    std::uint64_t last = 0;
    for (const auto& e : events) {
        EXPECT_GE(e["downloaded"].get<std::uint64_t>(), last);
        last = e["downloaded"].get<std::uint64_t>();
    }
    const auto reqs = pack_requests("g1");
    ASSERT_EQ(reqs.size(), 1U);
    EXPECT_FALSE(reqs[0].header("Range"));
}

TEST_F(download_test, matching_final_file_needs_no_request)
{
    const std::string bytes = blob(1000);
    const auto entry = serve("g1", bytes);
    put_cache("g1.pack", bytes);
    // The partial file is there to show the order of steps: the digest of the finished file is
    // tested first, and when it matches the partial is neither resumed nor removed.
    put_cache("g1.pack.partial", "leftover");
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_TRUE(m_app.events().empty());
    EXPECT_EQ(cached("g1.pack.partial"), "leftover");
}

TEST_F(download_test, stale_final_file_is_replaced)
{
    const std::string bytes = blob(5000, 2);
    const auto entry = serve("g1", bytes);
    put_cache("g1.pack", "old pack");
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g1.pack"), bytes);
}

TEST_F(download_test, resumes_with_range_and_counts_earlier_bytes)
{
    const std::string bytes = blob(400000, 3);
    const auto entry = serve("g2", bytes);
    // A true prefix of the pack, so the digest over old and new bytes together can match: 150000
    // bytes from disk and 250000 from the server.
    put_cache("g2.pack.partial", bytes.substr(0, 150000));
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g2.pack"), bytes);
    const auto reqs = pack_requests("g2");
    ASSERT_EQ(reqs.size(), 1U);
    EXPECT_EQ(reqs[0].header("Range").value_or(""), "bytes=150000-");
    for (const auto& e : progress()) {
        // Strictly greater: no event repeats the resume offset itself, and the earlier bytes are
        // part of each count.
        EXPECT_GT(e["downloaded"].get<std::uint64_t>(), 150000U);
    }
}

TEST_F(download_test, server_ignoring_range_restarts_from_zero)
{
    const std::string bytes = blob(300000, 4);
    const auto entry = serve("g3", bytes);
    put_cache("g3.pack.partial", "XXXXXXXXXX"); // wrong bytes: a 200 must overwrite them
    // The request still asks for bytes 10 onward but the whole body comes back. Appending it would
    // leave 300010 bytes and a wrong digest, so the partial has to be cut to zero first.
    m_server.set_faults({.ignore_range = true});
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g3.pack"), bytes);
    EXPECT_EQ(pack_requests("g3").at(0).header("Range").value_or(""), "bytes=10-");
}

TEST_F(download_test, empty_partial_sends_no_range)
{
    const auto entry = serve("g1", blob(100));
    // A partial file of 0 bytes counts as none; the request must be a plain GET, not one for
    // "bytes=0-".
    put_cache("g1.pack.partial", "");
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_FALSE(pack_requests("g1").at(0).header("Range"));
}

// The catalog size is an upper limit on partial plus body. Passing it is an error of its own, and
// the partial is deleted rather than kept for a resume.
TEST_F(download_test, body_past_the_catalog_size_stops_and_deletes_the_partial)
{
    const std::string bytes = blob(200000, 3);
    const auto served = serve("g1", bytes);
    // In the last case 150000 bytes are already on disk and the limit is 150100, so the download
    // must stop once more than 100 new bytes arrive, although the server has 50000 left to send.
    const struct {
        const char* what;
        test_support::fault_config faults;
        std::uint64_t size;
        std::uint64_t partial; // bytes of an earlier try, resumed with a range
    } cases[] = {
        {"endless body", {.endless = true}, bytes.size(), 0},
        {"size smaller than the file", {}, 1000, 0},
        {"size 0", {}, 0, 0},
        {"resumed past the size", {}, 150100, 150000},
    };
    for (const auto& c : cases) {
        if (c.partial > 0) {
            put_cache("g1.pack.partial", bytes.substr(0, c.partial));
        }
        m_server.set_faults(c.faults);
        // Events pile up over the cases, so the loop below starts after those of earlier rounds.
        const std::size_t earlier_events = progress().size();
        auto entry = served;
        // Only the size is altered. The digest still fits the served bytes, so the failure comes
        // from the length alone.
        entry.size = c.size;
        const auto failed = download_pack(m_app, *m_download, base(), entry);
        ASSERT_FALSE(failed) << c.what;
        EXPECT_EQ(failed.error(),
                  fmt::format("Máy chủ gửi gói 'g1' dài hơn {} byte ghi trong danh mục — đã dừng "
                              "tải và xoá phần đã tải",
                              c.size))
            << c.what;
        EXPECT_FALSE(std::filesystem::exists(cache() / "g1.pack.partial")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(cache() / "g1.pack")) << c.what;
        const auto events = progress();
        for (auto e = events.begin() + static_cast<std::ptrdiff_t>(earlier_events);
             e != events.end(); ++e) {
            // The count is checked against the limit before it is reported, so no event shows more
            // than the total, not even for size 0.
            EXPECT_LE((*e)["downloaded"].get<std::uint64_t>(), c.size) << c.what;
            EXPECT_EQ((*e)["total"].get<std::uint64_t>(), c.size) << c.what;
        }
    }
}

// Opening a FIFO for reading normally waits for a writer, and none exists here, so a plain open of
// either file would hang the test.
TEST_F(download_test, pipes_in_the_cache_never_block)
{
    const std::string bytes = blob(5000, 4);
    const auto entry = serve("g1", bytes);
    std::filesystem::create_directories(cache());
    // In place of the pack: it is no pack, so the download replaces it.
    ASSERT_EQ(::mkfifo((cache() / "g1.pack").c_str(), 0600), 0);
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g1.pack"), bytes);
    // In place of the partial file: refused before any request.
    std::filesystem::remove(cache() / "g1.pack");
    ASSERT_EQ(::mkfifo((cache() / "g1.pack.partial").c_str(), 0600), 0);
    EXPECT_EQ(download_pack(m_app, *m_download, base(), entry).error(),
              (cache() / "g1.pack.partial").string() + ": not a regular file");
    // The one request belongs to the first half; the refused partial added none.
    EXPECT_EQ(pack_requests("g1").size(), 1U);
}

TEST_F(download_test, digest_mismatch_deletes_the_partial_and_keeps_the_old_pack)
{
    const std::string bytes = blob(200000, 5);
    auto entry = serve("g2", bytes);
    put_cache("g2.pack", "the earlier good pack");
    m_server.set_faults({.corrupt = true});
    // The error quotes the digest of the bytes as received, so the server's damage is repeated
    // here: the middle byte, index 100000 of 200000, is XORed with 0x5a.
    const std::string corrupted_digest = [&] {
        std::string c = bytes;
        c[c.size() / 2] ^= 0x5a;
        return sha256_hex(c);
    }();
    auto r = download_pack(m_app, *m_download, base(), entry);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(),
              fmt::format("sha256 không khớp sau khi tải 'g2': kỳ vọng {}..., thực tế {}... — "
                          "file tải hỏng, gọi lại download_pack để thử lại từ đầu",
                          entry.sha256.substr(0, 8), corrupted_digest.substr(0, 8)));
    EXPECT_FALSE(std::filesystem::exists(cache() / "g2.pack.partial"));
    EXPECT_EQ(cached("g2.pack"), "the earlier good pack");
    // No closing event after a failure.
    for (const auto& e : progress()) {
        // The damaged body has its full length, so the count does reach the total. An event with
        // both equal is therefore held back until the digest has matched.
        EXPECT_NE(e["downloaded"], e["total"]);
    }
    // The next call starts from byte 0 and succeeds once the server is mended.
    m_server.set_faults({});
    // Empties the log so that entry 0 below is the second call's request.
    m_server.clear_log();
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_FALSE(pack_requests("g2").at(0).header("Range"));
    EXPECT_EQ(cached("g2.pack"), bytes);
}

// The digests are compared as text, so the catalog must give lower-case hex. Here the bytes are
// right, yet the download fails and the partial goes.
TEST_F(download_test, upper_case_catalog_digest_never_matches)
{
    auto entry = serve("g1", blob(100));
    std::ranges::transform(entry.sha256, entry.sha256.begin(),
                           [](char c) { return static_cast<char>(std::toupper(c)); });
    auto r = download_pack(m_app, *m_download, base(), entry);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("sha256 không khớp sau khi tải 'g1'"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(cache() / "g1.pack.partial"));
}

// The message quotes the first 8 characters of each digest, whole when shorter.
TEST_F(download_test, mismatch_message_quotes_eight_characters)
{
    const std::string bytes = blob(100);
    const std::string actual = sha256_hex(bytes).substr(0, 8);
    auto entry = serve("g1", bytes);
    // Characters are counted, not bytes. In UTF-8 é takes two bytes and ỳ three, so cutting at 8
    // bytes would leave four é, or split the third ỳ in the middle.
    for (const auto& [digest, quoted] : std::vector<std::pair<std::string, std::string>>{
             {"abc", "abc"},
             {"ééééééééé", "éééééééé"},
             {"ỳỳỳỳỳỳỳỳỳ", "ỳỳỳỳỳỳỳỳ"},
         }) {
        entry.sha256 = digest;
        auto r = download_pack(m_app, *m_download, base(), entry);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(),
                  fmt::format("sha256 không khớp sau khi tải 'g1': kỳ vọng {}..., thực tế {}... — "
                              "file tải hỏng, gọi lại download_pack để thử lại từ đầu",
                              quoted, actual));
    }
}

TEST_F(download_test, dropped_connections_resume_at_any_point)
{
    const std::string bytes = blob(600000, 6);
    const auto entry = serve("g4", bytes);
    // The cuts fall after the first byte, on a 64 KiB boundary, at an odd offset and one byte
    // before the end.
    for (std::uint64_t drop : {1ULL, 65536ULL, 100001ULL, 599999ULL}) {
        std::error_code ec;
        // Without this the pack finished in the previous round would pass the up-to-date test and
        // no request would be made.
        std::filesystem::remove(cache() / "g4.pack", ec);
        std::filesystem::remove(cache() / "g4.pack.partial", ec);
        m_server.set_faults({.drop_after = drop});
        auto first = download_pack(m_app, *m_download, base(), entry);
        ASSERT_FALSE(first) << drop;
        // Every byte that arrived before the drop must be in the file, since its length becomes
        // the next Range offset.
        EXPECT_EQ(std::filesystem::file_size(cache() / "g4.pack.partial"), drop);
        m_server.set_faults({});
        m_server.clear_log();
        ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry)) << drop;
        EXPECT_EQ(pack_requests("g4").at(0).header("Range").value_or(""),
                  fmt::format("bytes={}-", drop));
        EXPECT_EQ(cached("g4.pack"), bytes);
    }
}

// Neither an error status nor a connection lost before the first byte may touch the partial: an
// error body must not be appended, and the file must not be cut before there is something to
// write.
TEST_F(download_test, drop_before_any_byte_and_error_status_keep_the_partial)
{
    const std::string bytes = blob(10000, 7);
    const auto entry = serve("g1", bytes);
    put_cache("g1.pack.partial", bytes.substr(0, 100));
    m_server.set_faults({.status = 500});
    auto r = download_pack(m_app, *m_download, base(), entry);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("500"), std::string::npos) << r.error();
    EXPECT_EQ(cached("g1.pack.partial"), bytes.substr(0, 100));
    m_server.set_faults({.drop_after = 0});
    ASSERT_FALSE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g1.pack.partial"), bytes.substr(0, 100));
    m_server.set_faults({});
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g1.pack"), bytes);
}

// A range starting at byte 50000 of a 50000-byte file cannot be satisfied, hence the 416. The
// partial is then verified as it stands and renamed.
TEST_F(download_test, complete_partial_answered_416_is_kept)
{
    const std::string bytes = blob(50000, 8);
    const auto entry = serve("g5", bytes);
    put_cache("g5.pack.partial", bytes);
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g5.pack"), bytes);
    EXPECT_FALSE(std::filesystem::exists(cache() / "g5.pack.partial"));
    ASSERT_EQ(pack_requests("g5").size(), 1U); // the 416, and no second request
    // The closing event is sent even though no body byte was received.
    EXPECT_EQ(progress().back()["downloaded"], bytes.size());
}

TEST_F(download_test, overlong_partial_answered_416_restarts_once_from_zero)
{
    const std::string bytes = blob(50000, 9);
    const auto entry = serve("g5", bytes);
    // 10000 bytes longer than the pack and of other content, so after the 416 the digest cannot
    // match and the partial is dropped.
    put_cache("g5.pack.partial", blob(60000, 10));
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g5.pack"), bytes);
    const auto reqs = pack_requests("g5");
    ASSERT_EQ(reqs.size(), 2U);
    EXPECT_EQ(reqs[0].header("Range").value_or(""), "bytes=60000-");
    EXPECT_FALSE(reqs[1].header("Range"));
    // A server that answers every range with 416: the retry has no range, so it succeeds.
    std::filesystem::remove(cache() / "g5.pack");
    put_cache("g5.pack.partial", bytes.substr(0, 10));
    m_server.set_faults({.status_416 = true});
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    EXPECT_EQ(cached("g5.pack"), bytes);
}

// The grade becomes part of a file name and a URL, so path parts, separators, a drive prefix, a
// NUL and the empty name are refused before the cache directory is created or a request sent.
TEST_F(download_test, refused_grades_touch_nothing)
{
    for (const std::string& grade :
         std::vector<std::string>{"..", "..\\g1", "C:g1", "a/b", std::string("g\0", 2), ""}) {
        pack_catalog_entry entry{grade, std::string(64, 'a'), 1, "x.pack"};
        auto r = download_pack(m_app, *m_download, base(), entry);
        ASSERT_FALSE(r) << grade;
    }
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_FALSE(std::filesystem::exists(cache()));
}

TEST_F(download_test, one_download_per_grade_at_a_time)
{
    const std::string bytes = blob(400000, 11);
    const auto entry = serve("g1", bytes);
    // Slow chunks keep the first download running while the other threads arrive, so they have to
    // wait for it.
    m_server.set_faults({.slow_chunk = 5ms});
    std::vector<std::expected<void, std::string>> results(4);
    std::vector<std::thread> threads;
    for (auto& r : results) {
        // Each thread writes its own element, and the vector is not resized afterwards, so the
        // captured references stay valid until the joins.
        threads.emplace_back([&] { r = download_pack(m_app, *m_download, base(), entry); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& r : results) {
        EXPECT_TRUE(r) << r.error();
    }
    // The three waiting calls find a matching pack when their turn comes and return without a
    // request.
    EXPECT_EQ(pack_requests("g1").size(), 1U);
    EXPECT_EQ(cached("g1.pack"), bytes);
}

TEST_F(download_test, unreachable_server_fails_and_keeps_partial)
{
    const auto entry = serve("g1", blob(1000));
    put_cache("g1.pack.partial", "abc");
    // Stopped after the entry was made, so the failure is in connecting and not in the catalog
    // data.
    m_server.stop();
    auto r = download_pack(m_app, *m_download, base(), entry);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("error sending request"), std::string::npos) << r.error();
    EXPECT_EQ(cached("g1.pack.partial"), "abc");
}

// Progress events are a courtesy: an exception from emit must not end the download.
TEST_F(download_test, emit_failures_are_ignored)
{
    m_app.throw_on_emit(true);
    const auto entry = serve("g1", blob(100000));
    EXPECT_TRUE(download_pack(m_app, *m_download, base(), entry));
}

TEST(progress_throttle, time_and_percentage_rules)
{
    using clock = progress_throttle::clock;
    const auto t0 = clock::time_point{};
    // With a total of 1000, one point is 10 bytes and the 5-point step is 50 bytes. Each true
    // result moves the base for both rules: after the event at 50 bytes and 10 ms, the next is due
    // at 100 bytes or 260 ms.
    progress_throttle t(0, 1000, t0);
    EXPECT_FALSE(t.update(49, t0 + 10ms));  // 4.9 %
    EXPECT_TRUE(t.update(50, t0 + 10ms));   // 5.0 %: inclusive
    EXPECT_FALSE(t.update(60, t0 + 259ms)); // +1 %, 249 ms
    EXPECT_TRUE(t.update(61, t0 + 260ms));  // 250 ms: inclusive
    EXPECT_FALSE(t.update(62, t0 + 300ms));
    progress_throttle zero(0, 0, t0); // size 0: only the time rule
    EXPECT_FALSE(zero.update(1000000, t0 + 249ms));
    EXPECT_TRUE(zero.update(1000001, t0 + 250ms));
    // The base is 50 %, so 549 bytes is a rise of 4.9 points and 550 one of 5.0. Counted from
    // zero, the first update would already be due.
    progress_throttle resumed(500, 1000, t0); // starts from the resume offset
    EXPECT_FALSE(resumed.update(549, t0 + 1ms));
    EXPECT_TRUE(resumed.update(550, t0 + 1ms));
}

TEST_F(download_test, slow_body_sends_time_based_events)
{
    const std::string bytes = blob(64 * 1024 * 12, 12);
    auto entry = serve("g1", bytes);
    // The size is only an upper limit: a body of a hundredth of it still succeeds when the digest
    // matches.
    entry.size = bytes.size() * 100; // percentages stay below 1: only the time rule can fire
    m_server.set_faults({.slow_chunk = 60ms});
    ASSERT_TRUE(download_pack(m_app, *m_download, base(), entry));
    const auto events = progress();
    // ~720 ms of body: two or three time-based events plus the closing one.
    EXPECT_GE(events.size(), 2U);
    // The upper bound leaves room for a slow machine, where the body takes longer and more 250 ms
    // steps pass.
    EXPECT_LE(events.size(), 5U);
}

} // namespace
} // namespace quillamo::packs
