/*
 * Takes packs from raw bytes to verified entries: the tests write sound, damaged or hand-made
 * containers into a temporary folder, then open them, locate entries, and read or check them. The
 * manifest parser and the SHA-256 helpers are also tested without a container. Several tests
 * change, shorten or delete the file after opening it, which shows what an opened pack, a located
 * entry and a kept check outcome still answer. Claims about how much is read and when files are
 * closed are measured through /proc/self, so those tests need Linux.
 */
#include "packs/pack.hpp"

#include "base/sha256.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "pack_builder.hpp"
#include "packs/pack_store.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <atomic>
#include <fstream>
#include <latch>
#include <thread>
#include <vector>

namespace quillamo::packs {
namespace {

using test_support::pack_bytes;
using test_support::pack_bytes_raw;
using test_support::write_file;

constexpr std::string_view eof = eof_error_text;

// GoogleTest builds a new fixture object for each test, so each test has its own m_dir and the
// fixed default file name cannot clash between tests.
class pack_test : public ::testing::Test {
protected:
    // Calls that keep the default name reuse one path, so a second pack in the same test takes the
    // place of the first. A test that needs two files at once must name them.
    std::filesystem::path write(std::string_view bytes, std::string_view name = "p.pack")
    {
        const auto path = m_dir.path() / name;
        EXPECT_TRUE(write_file(path, bytes));
        return path;
    }
    std::expected<std::unique_ptr<pack>, std::string> open_bytes(std::string_view bytes)
    {
        return open_pack(write(bytes));
    }
    // The text of a failed open. When the open succeeds, the expectation records the failure and
    // an empty string is returned, since error() may not be called on a value. The expectation
    // matters most to callers that only look for a text being absent, as an empty string would
    // satisfy them.
    std::string open_error(std::string_view bytes)
    {
        auto p = open_bytes(bytes);
        EXPECT_FALSE(p.has_value());
        return p ? std::string() : p.error();
    }
    testing::temp_folder m_dir;
};

// Despite the name this is a whole container, magic and length included, with an empty data area.
std::string manifest_block(std::string_view manifest)
{
    return pack_bytes_raw(manifest, "");
}

TEST_F(pack_test, missing_file_is_an_io_error)
{
    auto p = open_pack(m_dir.path() / "absent.pack");
    ASSERT_FALSE(p);
    EXPECT_EQ(p.error(), "No such file or directory (os error 2)");
}

TEST_F(pack_test, short_files_fail_with_eof)
{
    EXPECT_EQ(open_error(""), eof);
    EXPECT_EQ(open_error("ZEBPAC"), eof);
    EXPECT_EQ(open_error("ZEBPACK1"), eof);
    // The files end after 0, 6, 8 and 11 bytes: twice inside the magic, then before and inside the
    // four-byte length. The explicit 11 is needed because the literal holds NUL bytes, at which a
    // plain conversion would stop.
    EXPECT_EQ(open_error(std::string("ZEBPACK1\x01\x00\x00", 11)), eof);
}

TEST_F(pack_test, wrong_magic)
{
    const std::string msg = "file không đúng format ZEBPACK1 (magic không khớp)";
    const std::string good = pack_bytes("g1", 1, {});
    // Flips the lowest bit of each magic byte in turn, so 'Z' (0x5A) becomes 0x5B. A comparison
    // that skipped one of the eight positions would let one of these files through.
    for (std::size_t i = 0; i < 8; ++i) {
        std::string bad = good;
        bad[i] ^= 0x01;
        EXPECT_EQ(open_error(bad), msg) << i;
    }
    std::string lower = good;
    lower.replace(0, 8, "zebpack1");
    EXPECT_EQ(open_error(lower), msg);
    EXPECT_EQ(open_error("ZEBPACK"), eof); // 7 bytes: EOF before the magic test
}

TEST_F(pack_test, manifest_len_beyond_file)
{
    std::string bytes = "ZEBPACK1";
    bytes += std::string("\x59\x00\x00\x00", 4); // 89
    // 12 of the 100 bytes are the header, which leaves 88: one fewer than the 89 the length field
    // claims.
    bytes.resize(100, ' ');
    EXPECT_EQ(open_error(bytes),
              "manifest_block_len=89 vượt quá kích thước file còn lại (88 byte) — "
              "file có thể bị hỏng hoặc bị can thiệp");
    // 88: passes the length check; the block is 88 spaces (not a manifest).
    bytes[8] = 88;
    const auto err = open_error(bytes);
    EXPECT_EQ(err.find("manifest_block_len"), std::string::npos) << err;
    // The same with a real manifest padded by whitespace: the data area is empty.
    std::string manifest = R"({"version":1,"grade":"g","entries":{}})";
    manifest.resize(88, ' ');
    auto p = open_bytes(pack_bytes_raw(manifest, ""));
    ASSERT_TRUE(p) << p.error();
    // 12 + 88 = 100, the length of the file itself. A data area that starts exactly at the end of
    // the file is accepted.
    EXPECT_EQ((*p)->data_start().value, 100U);
    // The largest length field.
    std::string huge = std::string("ZEBPACK1\xff\xff\xff\xff", 12) + "{}";
    // Four 0xff bytes must be read as unsigned, giving 4294967295 and not -1. The file has 14
    // bytes, so 2 remain after the header.
    EXPECT_EQ(open_error(huge), "manifest_block_len=4294967295 vượt quá kích thước file còn lại (2 "
                                "byte) — file có thể bị hỏng hoặc bị can thiệp");
}

TEST_F(pack_test, empty_manifest_block_is_a_json_error)
{
    // The header is complete and a length of 0 fits the file, so the open gets as far as the JSON
    // parser, and the parser's error is the one expected.
    const auto err = open_error(std::string("ZEBPACK1\0\0\0\0", 12));
    EXPECT_NE(err.find("end of input"), std::string::npos) << err;
}

TEST_F(pack_test, trailing_whitespace_and_trailing_characters)
{
    const std::string m = R"({"version":1,"grade":"g","entries":{}})";
    EXPECT_TRUE(open_bytes(manifest_block(m + "\n  \t\r")));
    const auto err = open_error(manifest_block(m + "\n x"));
    EXPECT_NE(err.find("end of input"), std::string::npos) << err;
    // A NUL is not JSON whitespace, and it is reported with a different text from the stray 'x'
    // above. Both texts are fixed here, so a change to the parser has to keep them apart.
    const auto nul = open_error(manifest_block(m + std::string(1, '\0')));
    EXPECT_NE(nul.find("trailing characters"), std::string::npos) << nul;
}

// `expected` is searched for inside the error rather than compared with all of it, so a case may
// leave out the position or give only the telling part.
struct manifest_case {
    std::string manifest;
    std::string expected; // empty: parses
};

TEST(manifest_parser, table)
{
    // The digest "x" is no SHA-256, yet manifests holding it parse: a digest is only text until
    // the entry's bytes are compared with it.
    const std::string e = R"({"offset":0,"len":0,"sha256":"x"})";
    // The cases fix these rules: unknown fields are skipped, while a known field given twice is an
    // error; a struct may also be an array of exactly its fields in order; version ends at
    // 4294967295 and offset at 18446744073709551615, one more being refused. Positions count from
    // 1: in the second case column 26 is the closing brace, where the missing grade is noticed.
    const std::vector<manifest_case> cases = {
        {R"({"version":1,"grade":"g1","entries":{},"extra":[1,{"a":[]}]})", ""},
        {R"({"version":1,"entries":{}})", "missing field `grade` at line 1 column 26"},
        {R"({"grade":"g","entries":{}})", "missing field `version`"},
        {R"({"version":1,"grade":"g"})", "missing field `entries`"},
        {R"({"version":-1,"grade":"g","entries":{}})", "invalid value: integer `-1`, expected u32"},
        {R"({"version":4294967296,"grade":"g","entries":{}})",
         "invalid value: integer `4294967296`, expected u32"},
        {R"({"version":4294967295,"grade":"g","entries":{}})", ""},
        {R"({"version":1.0,"grade":"g","entries":{}})",
         "invalid type: floating point `1`, expected u32"},
        {R"({"version":"1","grade":"g","entries":{}})", "invalid type: string \"1\", expected u32"},
        {R"({"version":1,"version":1,"grade":"g","entries":{}})", "duplicate field `version`"},
        {R"({"version":1,"grade":"g","grade":"g","entries":{}})", "duplicate field `grade`"},
        {R"({"version":1,"grade":5,"entries":{}})", "invalid type: integer `5`, expected a string"},
        {R"({"version":1,"grade":"g","entries":[]})", "invalid type: sequence, expected a map"},
        {R"([1,"g",{}])", ""},
        {R"([1,"g"])", "invalid length 2, expected struct Manifest with 3 elements"},
        {R"([1,"g",{},4])", "invalid length 4, expected struct Manifest with 3 elements"},
        {R"(5)", "invalid type: integer `5`, expected struct Manifest"},
        {R"("m")", "invalid type: string \"m\", expected struct Manifest"},
        {R"(null)", "invalid type: null, expected struct Manifest"},
        {R"({"version":1,"grade":"g","entries":{"a":)" + e + "}}", ""},
        {R"({"version":1,"grade":"g","entries":{"a":[0,0,"x"]}})", ""},
        {R"({"version":1,"grade":"g","entries":{"a":[0,0]}})",
         "invalid length 2, expected struct ManifestEntry with 3 elements"},
        {R"({"version":1,"grade":"g","entries":{"a":7}})",
         "invalid type: integer `7`, expected struct ManifestEntry"},
        {R"({"version":1,"grade":"g","entries":{"a":{"offset":0,"len":0}}})",
         "missing field `sha256`"},
        {R"({"version":1,"grade":"g","entries":{"a":{"offset":0,"offset":0,"len":0,"sha256":""}}})",
         "duplicate field `offset`"},
        {R"({"version":1,"grade":"g","entries":{"a":{"offset":-5,"len":0,"sha256":""}}})",
         "invalid value: integer `-5`, expected u64"},
        {R"({"version":1,"grade":"g","entries":{"a":{"offset":18446744073709551615,"len":0,"sha256":"","n":{}}}})",
         ""},
        {R"({"version":1,"grade":"g","entries":{"a":{"offset":18446744073709551616,"len":0,"sha256":""}}})",
         "expected u64"},
        {"{\"version\":1,\n\"grade\":\"g\",\n\"entries\":{\"a\":{\"offset\":true}}}",
         "invalid type: boolean `true`, expected u64 at line 3"},
    };
    for (const auto& c : cases) {
        auto m = parse_manifest(c.manifest);
        if (c.expected.empty()) {
            EXPECT_TRUE(m) << c.manifest << " -> " << m.error();
        } else {
            // An ASSERT, because the next statement calls error(), which is not allowed on a
            // parsed manifest. It ends the whole table at the first case that wrongly parses.
            ASSERT_FALSE(m) << c.manifest;
            EXPECT_NE(m.error().find(c.expected), std::string::npos)
                << c.manifest << "\n got: " << m.error() << "\n want: " << c.expected;
        }
    }
}

// Entry names are map keys, so a repeat replaces the earlier value, unlike a repeated struct
// field, which is an error. The first "a" is in array form (offset 1, length 2) and the second in
// object form, so the 3 and 4 found below can only come from the later one.
TEST(manifest_parser, later_duplicate_entry_name_wins)
{
    auto m = parse_manifest(
        R"({"version":7,"grade":"g2","entries":{"a":[1,2,"x"],"a":{"offset":3,"len":4,"sha256":"y"}}})");
    ASSERT_TRUE(m) << m.error();
    EXPECT_EQ(m->version, 7U);
    EXPECT_EQ(m->grade, "g2");
    ASSERT_EQ(m->entries.size(), 1U);
    const auto& a = m->entries.at("a");
    EXPECT_EQ(a.offset.value, 3U);
    EXPECT_EQ(a.len.value, 4U);
    EXPECT_EQ(a.sha256, "y");
}

TEST_F(pack_test, reads_entries_and_verifies_every_read)
{
    // More than 65,536 bytes, so the entry does not fit in a single 64 KiB piece.
    const std::string big(70000, 'z');
    auto p = open_bytes(
        pack_bytes("g1", 3, {{"lessons/a.json", "{\"a\":1}"}, {"empty", ""}, {"big.bin", big}}));
    ASSERT_TRUE(p) << p.error();
    EXPECT_EQ((*p)->manifest().grade, "g1");
    auto a = read_pack_entry(**p, "lessons/a.json");
    ASSERT_TRUE(a) << a.error();
    EXPECT_EQ(*a, "{\"a\":1}");
    auto again = read_pack_entry(**p, "lessons/a.json");
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *a);
    // An entry of length 0 is a successful read with an empty string, so callers must test the
    // result itself and not whether it holds bytes.
    auto empty = read_pack_entry(**p, "empty");
    ASSERT_TRUE(empty) << empty.error();
    EXPECT_TRUE(empty->empty());
    auto b = read_pack_entry(**p, "big.bin");
    ASSERT_TRUE(b);
    EXPECT_EQ(*b, big);
}

TEST_F(pack_test, names_are_exact)
{
    auto p = open_bytes(pack_bytes("g1", 1, {{"lessons/A.json", "x"}}));
    ASSERT_TRUE(p);
    for (const std::string name :
         {"lessons/a.json", "/lessons/A.json", "lessons//A.json", "lessons%2FA.json"}) {
        auto r = read_pack_entry(**p, name);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), fmt::format("không tìm thấy '{}' trong pack", name));
    }
}

TEST_F(pack_test, upper_case_digest_never_matches)
{
    const std::string data = "hello";
    std::string digest = sha256_hex(data);
    for (auto& c : digest) {
        // std::toupper is undefined for negative values other than EOF, hence the step through
        // unsigned char.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    // The doubled braces are fmt's escape for single ones; the only placeholder is the digest. The
    // digest is right apart from its letter case, so the mismatch below comes from the
    // byte-for-byte comparison alone.
    const std::string m = fmt::format(
        R"({{"version":1,"grade":"g","entries":{{"h":{{"offset":0,"len":5,"sha256":"{}"}}}}}})",
        digest);
    auto p = open_bytes(pack_bytes_raw(m, data));
    ASSERT_TRUE(p) << p.error();
    auto r = read_pack_entry(**p, "h");
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "sha256 không khớp cho 'h' (dữ liệu hỏng?)");
}

TEST_F(pack_test, ranges_beyond_the_file_fail_with_eof_and_the_pack_stays_usable)
{
    const std::string good = "good";
    // The data area has 4 bytes. "past" ends at 1 + 4 = 5, one too far. "wrap" adds 2 to 2^64 - 1,
    // which unchecked 64-bit arithmetic would turn into 1, a position that looks valid. "huge"
    // must be refused before a buffer of its length is asked for.
    const std::string m = fmt::format(
        R"({{"version":1,"grade":"g","entries":{{"ok":[0,4,"{}"],"past":[1,4,"{}"],"wrap":[18446744073709551615,2,"x"],"huge":[0,18446744073709551615,"x"]}}}})",
        sha256_hex(good), sha256_hex(std::string("ood?")));
    // Opening succeeds although three of the ranges are impossible: a range is checked when its
    // entry is asked for, so one bad entry does not cost the others.
    auto p = open_bytes(pack_bytes_raw(m, good));
    ASSERT_TRUE(p) << p.error();
    for (const char* name : {"past", "wrap", "huge"}) {
        auto r = read_pack_entry(**p, name);
        ASSERT_FALSE(r) << name;
        EXPECT_EQ(r.error(), eof) << name;
    }
    auto ok = read_pack_entry(**p, "ok");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, good);
}

TEST_F(pack_test, entries_may_overlap_and_leave_gaps)
{
    const std::string data = "abcdefgh";
    // x covers bytes 2 to 4 and y bytes 0 to 3, so they share "cd", while "fgh" belongs to no
    // entry. Each range stands alone, and nothing requires entries to be sorted or to fill the
    // data area.
    const std::string m =
        fmt::format(R"({{"version":1,"grade":"g","entries":{{"x":[2,3,"{}"],"y":[0,4,"{}"]}}}})",
                    sha256_hex(std::string("cde")), sha256_hex(std::string("abcd")));
    auto p = open_bytes(pack_bytes_raw(m, data));
    ASSERT_TRUE(p);
    EXPECT_EQ(read_pack_entry(**p, "x").value(), "cde");
    EXPECT_EQ(read_pack_entry(**p, "y").value(), "abcd");
}

// An entry read piece by piece, whatever the piece size.
std::expected<std::string, std::string> read_in_pieces(entry_reader& reader, std::size_t piece)
{
    std::string out;
    std::string buffer(piece, '\0');
    for (;;) {
        auto got = reader.read(buffer);
        if (!got) {
            return std::unexpected(got.error());
        }
        // A count of 0 means the end, and the reader gives it only after the digest has matched,
        // so a returned string is verified as a whole. On an error the pieces gathered so far are
        // dropped. `piece` must be at least 1, as read() needs a buffer that is not empty.
        if (*got == 0) {
            return out;
        }
        out.append(buffer, 0, *got);
    }
}

TEST_F(pack_test, an_entry_reads_in_pieces_of_any_size)
{
    const std::string big = test_support::blob(20'001);
    std::shared_ptr<const pack> p =
        open_bytes(pack_bytes("g1", 1, {{"empty", ""}, {"big.bin", big}})).value();
    // With 20,001 bytes, pieces of 7 leave a last one of 2 and pieces of 4096 a last one of 3617.
    // 20,001 fits exactly and 30,000 is larger than the entry, so short, full and oversized last
    // pieces are all met.
    for (const std::size_t piece : {1, 7, 4096, 20'001, 30'000}) {
        entry_reader reader(p, locate_pack_entry(*p, "big.bin").value());
        EXPECT_EQ(reader.size(), big.size());
        EXPECT_EQ(read_in_pieces(reader, piece).value_or("<failed>"), big) << piece;
        std::array<char, 1> more{};
        // Asking again after the end answers 0 again. The fallback 9 keeps an error from passing
        // for that 0.
        EXPECT_EQ(reader.read(more).value_or(9), 0U) << piece;
    }
    entry_reader empty(p, locate_pack_entry(*p, "empty").value());
    EXPECT_EQ(read_in_pieces(empty, 16).value_or("<failed>"), "");
    EXPECT_TRUE(check_pack_entry(p, locate_pack_entry(*p, "big.bin").value()));
}

// The bytes change after the entry was located (the pack file rewritten in
// place): the piece holding the last bytes fails instead, and so does every
// later read; a file cut short fails with the end-of-file error.
TEST_F(pack_test, a_reader_never_ends_cleanly_over_changed_bytes)
{
    const std::string big = test_support::blob(100'000);
    const std::string bytes = pack_bytes("g1", 1, {{"big.bin", big}});
    const auto path = write(bytes);
    std::shared_ptr<const pack> p = open_pack(path).value();
    // Located while the file is still whole. The readers below reuse this location, so the range
    // check against the file's length is not repeated for them.
    const auto where = locate_pack_entry(*p, "big.bin").value();
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(where.start.value + 10));
        file.put(static_cast<char>(big[10] ^ 1));
    }
    EXPECT_FALSE(check_pack_entry(p, where));
    entry_reader reader(p, where);
    std::string piece(60'000, '\0');
    // The changed byte 10 lies in this first piece, yet the piece is answered: the digest can be
    // judged only with the last 40,000 bytes. Pieces handed out before the end are therefore not
    // yet verified.
    EXPECT_EQ(reader.read(piece).value_or(0), 60'000U);
    const auto last = reader.read(piece);
    ASSERT_FALSE(last);
    EXPECT_EQ(last.error(), "sha256 không khớp cho 'big.bin' (dữ liệu hỏng?)");
    EXPECT_FALSE(reader.read(piece));

    // Leaves 50,000 of the 100,000 bytes, so a first read of 60,000 runs into the end of the file.
    std::filesystem::resize_file(path, where.start.value + 50'000);
    entry_reader cut(p, where);
    EXPECT_EQ(read_in_pieces(cut, 60'000).error(), eof);
}

// An entry's digest is read the first time it is asked for; later asks get
// what the pack kept, a match or a mismatch, even over bytes changed in place
// since (a reader still refuses those), and a pack opened anew checks again.
TEST_F(pack_test, an_entry_is_checked_once_for_each_opened_pack)
{
    const std::string good = test_support::blob(100'000);
    const std::string bad = test_support::blob(1000, 2);
    const auto path = write(pack_bytes("g1", 1, {{"good", good}, {"bad", bad}}));
    // Flips the lowest bit of one byte, so a second call at the same place restores it. The seekp
    // is needed because get() has moved the position on, and a file stream needs a seek between
    // reading and writing. The stream closes on return, which puts the change in the file before
    // the next check.
    const auto flip = [&path](std::uint64_t at) {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekg(static_cast<std::streamoff>(at));
        const char byte = static_cast<char>(file.get());
        file.seekp(static_cast<std::streamoff>(at));
        file.put(static_cast<char>(byte ^ 1));
    };
    const auto mismatch = [](std::string_view name) {
        return fmt::format("sha256 không khớp cho '{}' (dữ liệu hỏng?)", name);
    };
    std::shared_ptr<const pack> p = open_pack(path).value();
    const auto good_at = locate_pack_entry(*p, "good").value();
    const auto bad_at = locate_pack_entry(*p, "bad").value();
    flip(bad_at.start.value);
    EXPECT_TRUE(check_pack_entry_once(p, good_at));
    EXPECT_EQ(check_pack_entry_once(p, bad_at).error(), mismatch("bad"));

    // Now the bytes contradict both kept outcomes: "good" is damaged and "bad" is whole again.
    // Unchanged answers below show that nothing was read anew.
    flip(good_at.start.value + 500);
    flip(bad_at.start.value);
    EXPECT_TRUE(check_pack_entry_once(p, good_at));
    EXPECT_EQ(check_pack_entry_once(p, bad_at).error(), mismatch("bad"));
    entry_reader reader(p, good_at);
    EXPECT_EQ(read_in_pieces(reader, 4096).error(), mismatch("good"));

    std::shared_ptr<const pack> reopened = open_pack(path).value();
    // The locations came from the first opening but still hold, since only entry bytes were
    // changed and the manifest was not. The new pack has kept nothing, so both answers are the
    // reverse of the old ones.
    EXPECT_EQ(check_pack_entry_once(reopened, good_at).error(), mismatch("good"));
    EXPECT_TRUE(check_pack_entry_once(reopened, bad_at));
}

// The number after "rchar:" in /proc/self/io: what this process has read so
// far, from the disk or its cache.
std::uint64_t bytes_read()
{
    // Reading this file is itself counted, so two calls differ by a little even with nothing in
    // between. The tests therefore compare differences with a bound and not with an exact figure.
    std::ifstream io("/proc/self/io");
    for (std::string word; io >> word;) {
        if (word == "rchar:") {
            std::uint64_t figure = 0;
            io >> figure;
            return figure;
        }
    }
    return 0;
}

// First asks at the same time read the entry once between them: those that
// meet the check under way wait for its outcome, a match or a mismatch.
TEST_F(pack_test, first_asks_at_the_same_time_read_the_entry_once)
{
    const std::string bytes = test_support::blob(8 * 1024 * 1024);
    const std::string tampered = test_support::blob(8 * 1024 * 1024, 3);
    const auto path = write(pack_bytes("g1", 1, {{"good", bytes}, {"bad", tampered}}));
    std::shared_ptr<const pack> p = open_pack(path).value();
    // The stream is a temporary that is destroyed at the end of this statement, so the '!' is in
    // the file before the checks start. It replaces the first byte of "bad" after the pack was
    // opened.
    std::fstream(path, std::ios::in | std::ios::out | std::ios::binary)
        .seekp(static_cast<std::streamoff>(locate_pack_entry(*p, "bad").value().start.value))
        .put('!');
    for (const auto& [name, matches] : {std::pair{"good", true}, std::pair{"bad", false}}) {
        const auto where = locate_pack_entry(*p, name).value();
        EXPECT_FALSE(pack_entry_checked(*p, name));
        constexpr std::size_t asks = 8;
        // Holds each thread until all eight have arrived, so that the asks start as close together
        // as possible. The 8 MiB entry then makes the check long enough for the others to meet it
        // under way.
        std::latch ready(asks);
        std::atomic<std::size_t> matched = 0;
        const auto before = bytes_read();
        std::vector<std::thread> askers;
        for (std::size_t i = 0; i < asks; ++i) {
            askers.emplace_back([&] {
                ready.arrive_and_wait();
                matched += check_pack_entry_once(p, where) ? 1 : 0;
            });
        }
        for (auto& asker : askers) {
            asker.join();
        }
        EXPECT_EQ(matched, matches ? asks : 0) << name;
        // One reading is 8 MiB and the bound is 16 MiB, which leaves room for small reads
        // elsewhere in the process. Two full readings would already break it, and eight separate
        // ones would come to 64 MiB.
        EXPECT_LT(bytes_read() - before, 2 * where.len.value) << name;
        EXPECT_TRUE(pack_entry_checked(*p, name)) << name;
    }
}

// A check whose stop is asked reads no further piece and fails with the
// stopped text. That outcome is not kept, as a half-read entry is not
// checked: the next ask reads it through; an outcome kept before is answered
// whatever the stop.
TEST_F(pack_test, a_stopped_check_reads_no_further_and_is_not_kept)
{
    std::shared_ptr<const pack> p =
        open_bytes(pack_bytes("g1", 1, {{"big", test_support::blob(4 * 1024 * 1024)}})).value();
    const auto where = locate_pack_entry(*p, "big").value();
    std::stop_source stop;
    // Asked before the check begins, so the result does not depend on timing.
    stop.request_stop();
    const auto before = bytes_read();
    EXPECT_EQ(check_pack_entry_once(p, where, stop.get_token()).error(), check_stopped_text);
    // The entry has 4 MiB, so a bound of 256 KiB shows the check gave up near the start while
    // still allowing for the counter's own reads.
    EXPECT_LT(bytes_read() - before, 256 * 1024);
    EXPECT_FALSE(pack_entry_checked(*p, "big"));
    EXPECT_TRUE(check_pack_entry_once(p, where));
    EXPECT_TRUE(pack_entry_checked(*p, "big"));
    // The token is still stopped, but the outcome kept by the ask before is answered, as no
    // reading is needed for it.
    EXPECT_TRUE(check_pack_entry_once(p, where, stop.get_token()));
}

// A reader holds its pack: the store may let go of it and the file may be
// deleted; the reader still reads it, and the file closes when it is done.
TEST_F(pack_test, a_pack_stays_open_while_a_reader_holds_it)
{
    const std::string big = test_support::blob(100'000);
    const auto path = write(pack_bytes("g1", 1, {{"big.bin", big}}));
    // Listing the folder opens a descriptor of its own, which appears in the list. It is there in
    // each count, so it cancels out when two counts are compared.
    const auto open_files = [] {
        const auto listed = std::filesystem::directory_iterator("/proc/self/fd");
        return std::distance(begin(listed), end(listed));
    };
    const auto before = open_files();
    pack_store store;
    store.insert("g1", open_pack(path).value());
    auto holders = store.holders_of("big.bin");
    ASSERT_EQ(holders.size(), 1U);
    auto reader = std::make_unique<entry_reader>(
        holders.front(), locate_pack_entry(*holders.front(), "big.bin").value());
    // After this and the removal from the store, the reader's shared pointer is the only one left,
    // so the pack lives exactly as long as the reader.
    holders.clear();
    store.remove("g1");
    // On Linux a deleted file keeps its data while a descriptor to it is open, so the read below
    // still finds every byte.
    std::filesystem::remove(path);
    EXPECT_TRUE(store.holders_of("big.bin").empty());
    EXPECT_EQ(read_in_pieces(*reader, 4096).value_or("<failed>"), big);
    EXPECT_EQ(open_files(), before + 1);
    reader.reset();
    EXPECT_EQ(open_files(), before);
}

// Corrupts every byte of a small pack in turn: no crash, and every outcome is
// an error value or (for bytes that do not matter) the right content.
TEST_F(pack_test, every_byte_corrupted_in_turn)
{
    const std::string bytes = pack_bytes("g1", 1, {{"a", "alpha"}, {"b", "beta"}});
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string bad = bytes;
        // 0x20 switches the case of an ASCII letter, so damage can leave valid JSON behind: the
        // entry name "a" becomes "A", the pack opens, and the lookup of "a" fails. Other bytes
        // break the magic, the length, the syntax or the data.
        bad[i] ^= 0x20;
        auto p = open_pack(write(bad, "c.pack"));
        if (!p) {
            continue;
        }
        for (const char* name : {"a", "b"}) {
            auto r = read_pack_entry(**p, name);
            if (r) {
                EXPECT_TRUE(*r == "alpha" || *r == "beta") << i;
            }
        }
    }
}

TEST(sha256, known_digests_and_files)
{
    EXPECT_EQ(sha256_hex(std::string_view()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex(std::string_view("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    testing::temp_folder dir;
    // The sizes stand just below, at and just above 65,536, with an empty file and a longer one
    // besides. A file digest that lost or repeated bytes at a 64 KiB boundary would differ from
    // the digest taken in memory.
    for (std::size_t size : {0UL, 65535UL, 65536UL, 65537UL, 200000UL}) {
        std::string data(size, '\0');
        for (std::size_t i = 0; i < size; ++i) {
            // Gives 7, 38, 69 and so on, cut to one byte, so neighbouring bytes differ and a shift
            // by one would change the digest.
            data[i] = static_cast<char>(i * 31 + 7);
        }
        const auto path = dir.path() / "f";
        ASSERT_TRUE(write_file(path, data));
        auto digest = sha256_file_hex(path);
        ASSERT_TRUE(digest);
        EXPECT_EQ(*digest, sha256_hex(data)) << size;
    }
    auto missing = sha256_file_hex(dir.path() / "none");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

} // namespace
} // namespace quillamo::packs

namespace quillamo::packs {
namespace {
// An entry of length 0 takes up no room, so with entries laid end to end the next one starts at
// the same offset. Two entries may share an offset, as they are told apart by name and length.
TEST_F(pack_test, empty_entry_then_another_at_the_same_offset)
{
    auto p = open_bytes(
        pack_bytes("g", 1, {{"empty.txt", ""}, {"lessons/l1.json", "{\"lesson_id\":\"l1\"}"}}));
    ASSERT_TRUE(p) << p.error();
    EXPECT_TRUE(read_pack_entry(**p, "empty.txt"));
    auto r = read_pack_entry(**p, "lessons/l1.json");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(*r, "{\"lesson_id\":\"l1\"}");
}
} // namespace
} // namespace quillamo::packs
