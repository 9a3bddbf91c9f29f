/*
 * Checks the zeb answers against real pack files: make_pack builds the bytes, zeb_test::load
 * writes them to a temporary folder, opens the pack and puts it in m_packs, and the tests then ask
 * for URLs. A found entry answers with a stream, so bodies are read through testing::read_body. An
 * entry over 2 MiB first comes back as long work, which a test calls itself, on its own thread.
 * Since a pack keeps the outcome of an entry's first check, the order of requests within a test
 * matters.
 */
#include "content/zeb_responder.hpp"

#include "base/sha256.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "content/mime.hpp"
#include "content/testing/read_body.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

namespace quillamo::content {
namespace {

struct file_entry {
    std::string name;
    std::string bytes;
    bool corrupt = false; // store a wrong digest
};

// A small pack writer (the test support library's is not linked here).
std::string make_pack(const std::vector<file_entry>& entries)
{
    nlohmann::json m{{"version", 1}, {"grade", "t"}, {"entries", nlohmann::json::object()}};
    std::string data;
    for (const auto& e : entries) {
        // Only the digest is made wrong; offset and length stay right, so the entry is found and
        // read and then refused by its check.
        const std::string digest = e.corrupt ? sha256_hex(e.bytes + "!") : sha256_hex(e.bytes);
        // Offsets count from the start of the data area, not of the file: entries of 7 and 5 bytes
        // get offsets 0 and 7.
        m["entries"][e.name] = {
            {"offset", data.size()}, {"len", e.bytes.size()}, {"sha256", digest}};
        data += e.bytes;
    }
    const std::string block = m.dump();
    std::string out = "ZEBPACK1";
    // The block's length goes out as four bytes, lowest first: 300 is 0x12c and becomes 2c 01 00
    // 00.
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((block.size() >> (8 * i)) & 0xff));
    }
    return out + block + data;
}

// Each test gets a folder and a store of its own. Members are destroyed in reverse order, so the
// store goes before the folder that its pack files lie in.
class zeb_test : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE returns from load alone: the test is marked as failed, but its body
    // runs on without the pack.
    void load(const std::string& name, const std::vector<file_entry>& entries)
    {
        const auto path = m_dir.path() / (name + ".pack");
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before open_pack reads it.
        std::ofstream(path, std::ios::binary) << make_pack(entries);
        auto p = packs::open_pack(path);
        ASSERT_TRUE(p) << p.error();
        m_packs.insert(name, std::move(*p));
    }
    // Gives the first header whose name matches exactly, case included; nullopt tells an absent
    // header from an empty one.
    std::optional<std::string> header(const response& r, std::string_view name)
    {
        for (const auto& [k, v] : r.headers) {
            if (k == name) {
                return v;
            }
        }
        return std::nullopt;
    }
    testing::temp_folder m_dir;
    packs::pack_store m_packs;
};

TEST(mime_for_name, table)
{
    EXPECT_EQ(mime_for_name("lessons/a.json"), "application/json");
    EXPECT_EQ(mime_for_name("a.jpg"), "image/jpeg");
    EXPECT_EQ(mime_for_name("a.jpeg"), "image/jpeg");
    EXPECT_EQ(mime_for_name("a.png"), "image/png");
    EXPECT_EQ(mime_for_name("a.opus"), "audio/ogg");
    // From here on no rule matches: the case differs, the suffix is not in the table, the dot is
    // absent, the path is empty.
    EXPECT_EQ(mime_for_name("a.JPG"), "application/octet-stream");
    EXPECT_EQ(mime_for_name("a.svg"), "application/octet-stream");
    EXPECT_EQ(mime_for_name("json"), "application/octet-stream");
    EXPECT_EQ(mime_for_name(""), "application/octet-stream");
}

TEST(zeb_logical_path, rules)
{
    EXPECT_EQ(zeb_logical_path("/lessons/x.json?v=123"), "lessons/x.json");
    EXPECT_EQ(zeb_logical_path("/lessons/x.json"), "lessons/x.json");
    EXPECT_EQ(zeb_logical_path("//lessons/x.json#frag"), "lessons/x.json");
    // An encoded or dotted path stays as it came, so it can only match an entry stored under that
    // very name.
    EXPECT_EQ(zeb_logical_path("/a%20b.png"), "a%20b.png");
    EXPECT_EQ(zeb_logical_path("/a/../b/"), "a/../b/");
    EXPECT_EQ(zeb_logical_path("/"), "");
    EXPECT_EQ(zeb_logical_path(""), "");
    // The query is cut first, which leaves "/", and the slash is then stripped.
    EXPECT_EQ(zeb_logical_path("/?x"), "");
}

TEST_F(zeb_test, found_entries_answer_200_with_both_headers)
{
    load("g1", {{"lessons/x.json", "{\"a\":1}"}, {"pic.JPG", "jpeg!"}});
    // All three reduce to lessons/x.json: by cutting the query, by dropping one slash, and by
    // dropping three.
    for (const char* url :
         {"/lessons/x.json?v=1700000000000", "/lessons/x.json", "///lessons/x.json"}) {
        const auto r = respond_zeb(m_packs, "GET", url);
        EXPECT_EQ(r.status, 200) << url;
        EXPECT_EQ(testing::read_body(r), "{\"a\":1}");
        EXPECT_EQ(r.mime, "application/json");
        EXPECT_EQ(header(r, "Content-Type"), "application/json");
        EXPECT_EQ(header(r, "Access-Control-Allow-Origin"), "*");
        EXPECT_EQ(r.headers.size(), 2U);
    }
    // The entry is found because its stored name has the same capitals, but the type rules are
    // lower-case, so it gets the fallback type.
    const auto jpg = respond_zeb(m_packs, "GET", "/pic.JPG");
    EXPECT_EQ(jpg.status, 200);
    EXPECT_EQ(jpg.mime, "application/octet-stream");
}

TEST_F(zeb_test, missing_entries_answer_404_with_cors_only)
{
    load("g1", {{"a b.png", "x"}, {"lessons/x.json", "{}"}, {"bad.json", "x", true}});
    std::vector<std::string> log;
    const auto warn = [&log](std::string_view line) { log.emplace_back(line); };
    // The reasons for a miss differ: "%20" is not decoded to meet "a b.png", "/" and "" both give
    // an empty path, "Lessons" differs in case, "nothing" is not stored, and bad.json fails its
    // digest.
    for (const char* url : {"/a%20b.png", "/", "", "/Lessons/x.json", "/nothing", "/bad.json"}) {
        const auto r = respond_zeb(m_packs, "GET", url, warn);
        EXPECT_EQ(r.status, 404) << url;
        EXPECT_TRUE(r.body.empty());
        EXPECT_EQ(r.headers.size(), 1U);
        EXPECT_EQ(header(r, "Access-Control-Allow-Origin"), "*");
        EXPECT_FALSE(header(r, "Content-Type"));
    }
    // With no pack to try, the search loop never runs, yet the miss is still logged.
    packs::pack_store none;
    EXPECT_EQ(respond_zeb(none, "GET", "/lessons/x.json?v=1", warn).status, 404);
    // One line per miss, naming the logical path (not the error).
    EXPECT_EQ(log, (std::vector<std::string>{
                       "[zeb://] không tìm thấy hoặc giải mã lỗi: a%20b.png",
                       "[zeb://] không tìm thấy hoặc giải mã lỗi: ",
                       "[zeb://] không tìm thấy hoặc giải mã lỗi: ",
                       "[zeb://] không tìm thấy hoặc giải mã lỗi: Lessons/x.json",
                       "[zeb://] không tìm thấy hoặc giải mã lỗi: nothing",
                       "[zeb://] không tìm thấy hoặc giải mã lỗi: bad.json",
                       "[zeb://] không tìm thấy hoặc giải mã lỗi: lessons/x.json",
                   }));
    // A hit logs nothing, so the count stays at seven: six misses from the loop and one from the
    // empty store.
    EXPECT_EQ(respond_zeb(m_packs, "GET", "/lessons/x.json", warn).status, 200);
    EXPECT_EQ(log.size(), 7U);
}

TEST_F(zeb_test, head_answers_as_get_so_the_shell_can_send_the_entry_length)
{
    load("g1", {{"a.opus", "OggS..."}});
    const auto r = respond_zeb(m_packs, "HEAD", "/a.opus");
    EXPECT_EQ(r.status, 200);
    // The length comes from the stream's size(), with nothing read from the stream yet.
    EXPECT_EQ(r.body_size(), 7U);
    EXPECT_EQ(header(r, "Content-Type"), "audio/ogg");
    EXPECT_EQ(respond_zeb(m_packs, "HEAD", "/b.opus").status, 404);
}

TEST_F(zeb_test, corrupted_copy_does_not_hide_a_good_one)
{
    // By name the good copy lies between two corrupted ones, so a search in either name order
    // meets a corrupted copy first.
    load("a", {{"shop.json", "bad", true}});
    load("b", {{"shop.json", "[\"good\"]"}});
    load("c", {{"shop.json", "worse", true}});
    const auto r = respond_zeb(m_packs, "GET", "/shop.json");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(testing::read_body(r), "[\"good\"]");
    // Only corrupted copies are left now, so the search runs out of packs and ends in 404.
    m_packs.remove("b");
    EXPECT_EQ(respond_zeb(m_packs, "GET", "/shop.json").status, 404);
}

// Bytes from a repeating pattern.
std::string long_bytes(std::uint64_t size, char salt)
{
    std::string out(static_cast<std::size_t>(size), '\0');
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The salt shifts the pattern, so bodies of equal length differ. With 'g' (103) the first
        // bytes are 103, 234 and 114, the last being 365 % 251.
        out[i] = static_cast<char>((i * 131 + static_cast<std::size_t>(salt)) % 251);
    }
    return out;
}

// However short or long, an entry is checked first, then streamed: the
// answer never holds a copy of it. The first check of an entry over 2 MiB is
// long work, not done by respond_zeb; once the pack keeps its outcome, the
// entry is answered at once.
TEST_F(zeb_test, entries_are_checked_then_streamed)
{
    const std::uint64_t limit = std::uint64_t{2} * 1024 * 1024;
    // The responder compares with "longer than", so one byte over the limit makes long work, while
    // an entry of exactly 2 MiB is still checked at once.
    const std::string good = long_bytes(limit + 1, 'g');
    const std::string edge = long_bytes(limit, 'e');
    // The bad long.bin has the length of the good one in "b" but other bytes, so serving the wrong
    // copy would show in the body. bad.bin has no good copy anywhere.
    load("a", {{"long.bin", long_bytes(good.size(), 'x'), true}, {"bad.bin", good, true}});
    load("b", {{"long.bin", good}, {"edge.bin", edge}, {"empty.bin", ""}, {"one.bin", "1"}});
    std::vector<std::string> log;
    const auto warn = [&log](std::string_view line) { log.emplace_back(line); };
    std::set<std::string> keys;
    for (const char* path : {"/long.bin", "/bad.bin"}) {
        const auto first = respond_zeb(m_packs, "GET", path, warn);
        ASSERT_TRUE(first.long_work) << path;
        EXPECT_FALSE(first.stream);
        keys.insert(first.long_work_key);
        // Asked again before the check: long work again, shared with the first.
        const auto again = respond_zeb(m_packs, "HEAD", std::string(path) + "?v=2", warn);
        EXPECT_TRUE(again.long_work) << path;
        EXPECT_EQ(again.long_work_key, first.long_work_key) << path;
        EXPECT_TRUE(log.empty());
        // An empty token can never ask for a stop, so the search runs to its end. Within long work
        // the remaining packs may be checked too, so no second long work comes back.
        const auto answer = first.long_work({});
        EXPECT_FALSE(answer.long_work);
        if (std::string_view(path) == "/bad.bin") {
            EXPECT_EQ(answer.status, 404);
            EXPECT_EQ(
                log, std::vector<std::string>{"[zeb://] không tìm thấy hoặc giải mã lỗi: bad.bin"});
        } else {
            // The corrupted copy in "a" was refused by the check before any answer.
            EXPECT_EQ(answer.status, 200);
            EXPECT_EQ(testing::read_body(answer), good);
        }
    }
    // The key is the logical path, so two entries give two keys.
    EXPECT_EQ(keys.size(), 2U);
    for (const char* method : {"GET", "HEAD"}) {
        const auto streamed = respond_zeb(m_packs, method, "/long.bin");
        EXPECT_FALSE(streamed.long_work) << method;
        EXPECT_EQ(streamed.status, 200) << method;
        ASSERT_TRUE(streamed.stream) << method;
        EXPECT_TRUE(streamed.body.empty());
        EXPECT_EQ(streamed.body_size(), good.size());
        EXPECT_EQ(header(streamed, "Content-Type"), "application/octet-stream");
    }
    // A failed check is kept as well: bad.bin is over the limit, but the answer is a plain 404
    // without new long work.
    const auto refused = respond_zeb(m_packs, "GET", "/bad.bin");
    EXPECT_FALSE(refused.long_work);
    EXPECT_EQ(refused.status, 404);
    // None of these is over the limit, so respond_zeb checks them itself. The empty entry still
    // has a stream, whose first read gives 0.
    for (const auto& [path, bytes] : {std::pair{"/edge.bin", std::string_view(edge)},
                                      std::pair{"/empty.bin", std::string_view()},
                                      std::pair{"/one.bin", std::string_view("1")}}) {
        const auto answer = respond_zeb(m_packs, "GET", path);
        EXPECT_FALSE(answer.long_work) << path;
        ASSERT_TRUE(answer.stream) << path;
        EXPECT_EQ(testing::read_body(answer), bytes) << path;
    }
}

// A first check whose stop is asked answers 503, without the missing-entry
// line, in each pack that holds the entry, and keeps nothing: the entry is
// still unchecked, and the next ask checks it through.
TEST_F(zeb_test, a_first_check_cut_by_its_stop_keeps_nothing)
{
    const std::string good = long_bytes(std::uint64_t{2} * 1024 * 1024 + 1, 'g');
    load("a", {{"long.bin", good}});
    load("b", {{"long.bin", good}});
    std::vector<std::string> log;
    const auto warn = [&log](std::string_view line) { log.emplace_back(line); };
    // The stop is asked before the work begins, so the outcome does not hang on timing.
    std::stop_source stop;
    stop.request_stop();
    // The first pack whose check is cut ends the search with 503; the copy in the other pack is
    // not tried.
    const auto cut = respond_zeb(m_packs, "GET", "/long.bin", warn).long_work(stop.get_token());
    EXPECT_EQ(cut.status, 503);
    EXPECT_FALSE(cut.stream);
    EXPECT_EQ(header(cut, "Access-Control-Allow-Origin"), "*");
    EXPECT_TRUE(log.empty());
    const auto again = respond_zeb(m_packs, "GET", "/long.bin", warn);
    ASSERT_TRUE(again.long_work);
    const auto answer = again.long_work({});
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(testing::read_body(answer), good);
}

// Bytes that change after the check (the pack rewritten in place) end the
// stream with an error, never as a complete body: the answer given before
// the change and one asked for after it, which the pack's kept check lets
// through to its stream.
TEST_F(zeb_test, a_streamed_entry_whose_bytes_change_fails)
{
    // At 1 MiB the entry is under the limit, so `before` is already checked and holds a stream
    // rather than long work.
    const std::string bytes = long_bytes(std::uint64_t{1} << 20, 'c');
    load("g1", {{"long.bin", bytes}});
    const auto before = respond_zeb(m_packs, "GET", "/long.bin");
    {
        // Opening for both reading and writing keeps the contents, where writing alone would
        // truncate the file. The inner scope closes it, so the new byte is written out before the
        // streams are read.
        std::fstream file(m_dir.path() / "g1.pack",
                          std::ios::in | std::ios::out | std::ios::binary);
        // The data area ends the file and long.bin is its only entry, so the file's last byte is
        // the entry's last byte.
        file.seekp(-1, std::ios::end);
        // One flipped bit leaves the length as it was, so only the digest can tell.
        file.put(static_cast<char>(bytes.back() ^ 1));
    }
    for (const auto& answer : {before, respond_zeb(m_packs, "GET", "/long.bin")}) {
        ASSERT_TRUE(answer.stream);
        const auto body = testing::read_body(answer);
        ASSERT_FALSE(body);
        EXPECT_EQ(body.error(), "sha256 không khớp cho 'long.bin' (dữ liệu hỏng?)");
    }
}

// 200 requests at once: every one answered, none lost, no deadlock, while
// another thread keeps replacing and removing packs.
TEST_F(zeb_test, two_hundred_concurrent_requests)
{
    std::vector<file_entry> entries;
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 1000 to 5900 in steps of 100, so the length alone tells which entry was
        // answered.
        entries.push_back({"e" + std::to_string(i) + ".json",
                           std::string(1000 + i * 100, static_cast<char>('a' + i % 26))});
    }
    load("g1", entries);
    load("g2", {{"other.png", "png"}});
    std::atomic<int> ok{0};
    std::atomic<int> missing{0};
    std::atomic<bool> stop{false};
    const auto g2_path = m_dir.path() / "g2.pack";
    // Only g2 comes and goes, and no request names its entry, so the expected counts stay exact
    // while the store changes underneath.
    std::thread churn([&] {
        while (!stop) {
            auto p = packs::open_pack(g2_path);
            if (p) {
                m_packs.insert("g2", std::move(*p));
            }
            m_packs.remove("g2");
        }
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < 200; ++i) {
        threads.emplace_back([&, i] {
            // Every fourth request, 50 of the 200, asks for a name no pack holds.
            const std::string name =
                i % 4 == 3 ? "nope.json" : "e" + std::to_string(i % 50) + ".json";
            const auto r = respond_zeb(m_packs, i % 2 ? "HEAD" : "GET",
                                       "/" + name + "?v=" + std::to_string(i));
            // Request 57 asks for e7.json and must report 1700 bytes. A wrong status or length
            // raises neither counter, so the totals below fall short.
            if (r.status == 200 &&
                r.body_size() == static_cast<std::uint64_t>(1000 + (i % 50) * 100)) {
                ++ok;
            } else if (r.status == 404 && i % 4 == 3) {
                ++missing;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Set only after the requests have been joined, so the packs keep changing for as long as any
    // request runs.
    stop = true;
    churn.join();
    EXPECT_EQ(ok.load(), 150);
    EXPECT_EQ(missing.load(), 50);
}

} // namespace
} // namespace quillamo::content
