// The notice of a damaged or missing store: which starts call for one, how it
// is kept until seen, what a file that is no notice comes to, and what a
// reading that fails for a while leaves.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "bench_measure.hpp"

#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/store_notice.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"
#include "learner_data/testing/used_descriptors.hpp"

namespace quillamo::learner_data {
namespace {

using quillamo::testing::temp_folder;

using testing::first_start;

// The names in `folder` that start with "notice.json.damaged-".
std::vector<std::string> notices_aside(const std::filesystem::path& folder)
{
    // The name is compared without its folder and the entry's type is not asked, so files, folders
    // and links put aside all count. The iterator gives no fixed order; the callers only count the
    // names or expect a single one.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("notice.json.damaged-")) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// Each case hands notice_for a hand-made preparation, compares the notice as JSON text, then sends
// it through record_notice and read_notice. Only `damage` being set or `restored` being filled
// leads to a notice: a sound store has just `copy_taken`, a first start has neither.
TEST(store_notice, ADamagedOrMissingStoreCallsForANoticeThatReadsBackAsWritten)
{
    const temp_folder dir;
    const auto file = dir.path() / "notice.json";
    // The expected texts below spell out paths under /data. Nothing is written there: the notice
    // itself goes to the temporary folder.
    const auto paths = store_paths_in("/data");
    const store_copy copy{paths.copies / copy_name(3, first_start), 3, first_start, 0};
    // The notice names the folder that holds the kept-aside path, not the path itself: this one
    // gives "/data/webview/data/localstorage", while the renamed "webview" link on the next line
    // gives "/data".
    const auto aside = paths.database.string() + ".damaged-x";
    const auto folder_aside = (paths.home / "webview.damaged-x").string();
    const struct {
        std::string what;
        preparation done;
        std::optional<std::string> notice;
    } cases[] = {
        {"a sound store", {"", {}, std::nullopt, copy, {}}, std::nullopt},
        {"a first start", {"", {}, std::nullopt, std::nullopt, {}}, std::nullopt},
        {"damaged and put back",
         {"d", {aside}, copy, std::nullopt, {}},
         R"({"id":"2026-12-15T12-00-01.000Z","cause":"damaged","restored_from_ms":1797336000000,"kept_aside_in":"/data/webview/data/localstorage"})"},
        {"damaged with no copy",
         {"d", {aside}, std::nullopt, std::nullopt, {}},
         R"({"id":"2026-12-15T12-00-01.000Z","cause":"damaged","restored_from_ms":null,"kept_aside_in":"/data/webview/data/localstorage"})"},
        {"a link kept aside",
         {"d", {folder_aside}, copy, std::nullopt, {}},
         R"({"id":"2026-12-15T12-00-01.000Z","cause":"damaged","restored_from_ms":1797336000000,"kept_aside_in":"/data"})"},
        {"missing and put back",
         {"", {}, copy, std::nullopt, {}},
         R"({"id":"2026-12-15T12-00-01.000Z","cause":"missing","restored_from_ms":1797336000000,"kept_aside_in":null})"},
    };
    for (const auto& [what, done, expected] : cases) {
        SCOPED_TRACE(what);
        // One second after the copy's time, so the two times can't be mixed up: the id ends in
        // 12-00-01.000Z, from the start, while restored_from_ms stays 1797336000000, from the
        // copy.
        const auto notice = notice_for(done, paths, first_start + 1000);
        // Both sides are optional, so a notice where none is expected fails just as a missing or
        // different one does.
        EXPECT_EQ(notice ? std::optional(notice_json(*notice).dump()) : std::nullopt, expected);
        if (notice) {
            // The cases share one file, so each record after the first also has to replace the
            // notice of the case before.
            ASSERT_TRUE(record_notice(file, *notice));
            const auto kept = read_notice(file);
            // Two layers to pass: the reading succeeded, and there was a file to read.
            ASSERT_TRUE(kept && *kept);
            EXPECT_EQ(notice_json(**kept).dump(), *expected);
        }
    }
}

// Follows one file from absent, through two recordings, to forgotten. An absent file is a success
// for both read_notice and forget_notice, so a caller needs no check of its own first.
TEST(store_notice, ANoticeIsKeptUntilItsIdIsSeen)
{
    const temp_folder dir;
    const auto file = dir.path() / "notice.json";
    const auto none = read_notice(file);
    EXPECT_TRUE(none && !*none);
    EXPECT_TRUE(forget_notice(file, "a")); // nothing to forget

    const store_notice older{"a", notice_cause::damaged, first_start, "/data/aside"};
    const store_notice newer{"b", notice_cause::missing, first_start, std::nullopt};
    ASSERT_TRUE(record_notice(file, older));
    ASSERT_TRUE(record_notice(file, newer)); // a newer one replaces it
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions, to be compared
    // with 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // "a" is the id of the notice just replaced, as a page still showing the older one would send
    // it. The empty id and "B" show that the match is exact and heeds case. After each, the newer
    // notice must still be told.
    for (const std::string_view other : {"a", "", "B"}) {
        ASSERT_TRUE(forget_notice(file, other));
        const auto kept = notice_to_tell(file);
        ASSERT_TRUE(kept) << other;
        EXPECT_EQ(notice_json(*kept), notice_json(newer));
    }
    ASSERT_TRUE(forget_notice(file, "b"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(store_notice, AnEarlierReleasesNoticeIsOfADamagedStore)
{
    const temp_folder dir;
    const auto file = dir.path() / "notice.json";
    // Written as raw text because record_notice would put a "cause" in, and its absence is the
    // point here.
    testing::write_bytes(
        file,
        R"({"id":"2026-12-15T12-00-01.000Z","restored_from_ms":null,"kept_aside_in":"/d/x"})");
    const auto notice = notice_to_tell(file);
    ASSERT_TRUE(notice);
    EXPECT_EQ(
        notice_json(*notice).dump(),
        R"({"id":"2026-12-15T12-00-01.000Z","cause":"damaged","restored_from_ms":null,"kept_aside_in":"/d/x"})");
    // The older form counts as a notice, so reading it must not move the file.
    EXPECT_TRUE(notices_aside(dir.path()).empty());
}

// A file that is no notice tells nothing; it is left as it is by a reading,
// and kept aside as it is, once, by a run that holds the data home. The
// notice file is never followed through a link.
TEST(store_notice, AFileThatIsNoNoticeIsKeptAsideOnlyByTheKeepingPath)
{
    // A whole, valid notice by itself. The padded and the linked case use it so that only the size
    // or the link can be the reason for refusing them.
    const std::string notice_text = R"({"id":"a","restored_from_ms":null,"kept_aside_in":"/x"})";
    const struct {
        std::string what;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
    } cases[] = {
        {"empty", [](const auto& file) { testing::write_bytes(file, ""); }, "syntax error"},
        {"cut short", [](const auto& file) { testing::write_bytes(file, "{\"id\":"); },
         "syntax error"},
        {"garbage", [](const auto& file) { testing::write_bytes(file, "\xab\xcd\x00\x01"); },
         "syntax error"},
        {"an array", [](const auto& file) { testing::write_bytes(file, "[]"); }, "not a notice"},
        {"no restored_from_ms",
         [](const auto& file) { testing::write_bytes(file, R"({"id":"a","kept_aside_in":"/x"})"); },
         "not a notice"},
        {"an id not a text",
         [](const auto& file) {
             testing::write_bytes(file, R"({"id":1,"restored_from_ms":null,"kept_aside_in":"/x"})");
         },
         "not a notice"},
        {"a fractional time",
         [](const auto& file) {
             testing::write_bytes(file,
                                  R"({"id":"a","restored_from_ms":1.5,"kept_aside_in":"/x"})");
         },
         "not a notice"},
        {"an unknown cause",
         [](const auto& file) {
             // Only a missing "cause" stands for damaged; one that is present but unknown makes
             // the file no notice.
             testing::write_bytes(
                 file, R"({"id":"a","cause":"lost","restored_from_ms":null,"kept_aside_in":null})");
         },
         "not a notice"},
        {"a notice padded past the limit",
         [&notice_text](const auto& file) {
             // JSON allows trailing spaces, so the text still parses: 55 characters and 16384
             // spaces make 16439 bytes, and the limit alone refuses it.
             testing::write_bytes(file, notice_text + std::string(notice_file_limit, ' '));
         },
         "larger than 16384 bytes"},
        {"a link to a notice",
         [&notice_text](const auto& file) {
             // One level above `home`, so the target lies outside the folder whose entries are
             // checked.
             const auto outside = file.parent_path().parent_path() / "outside.json";
             testing::write_bytes(outside, notice_text);
             std::filesystem::create_symlink(outside, file);
         },
         "a symbolic link"},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); },
         "not a regular file"},
    };
    for (const auto& [what, make, reason] : cases) {
        SCOPED_TRACE(what);
        // A new folder for each case, so that the count of files kept aside starts at zero.
        const temp_folder dir;
        const auto home = dir.path() / "home";
        std::filesystem::create_directory(home);
        const auto file = home / "notice.json";
        make(file);
        // symlink_status describes the link itself where status would describe its target, so the
        // link case can show that a link stays a link.
        const auto before = std::filesystem::symlink_status(file).type();
        const auto bytes = testing::file_bytes(file);

        const auto read = read_notice(file);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().fault, notice_fault::not_a_notice);
        EXPECT_NE(read.error().reason.find(reason), std::string::npos) << read.error().reason;
        // "a" is the very id the padded and the linked text carry. A forget_notice that looked at
        // the id without first refusing the file would remove it here.
        EXPECT_TRUE(forget_notice(file, "a")); // changes nothing
        EXPECT_FALSE(notice_to_tell(file));
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
        EXPECT_TRUE(notices_aside(home).empty());

        // The result compares equal to true only if the call succeeded and kept the file aside; an
        // error fails the check too. The time passed in becomes the end of the name, here
        // 12-00-00.000Z.
        EXPECT_EQ(keep_aside_if_no_notice(file, first_start), true);
        ASSERT_EQ(notices_aside(home),
                  std::vector<std::string>{"notice.json.damaged-2026-12-15T12-00-00.000Z"});
        const auto aside = home / notices_aside(home)[0];
        // Same type and same bytes under the new name: the entry was renamed as it stood, a link
        // as a link and a folder as a folder.
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), before);
        EXPECT_EQ(testing::file_bytes(aside), bytes);
        // Asks about the entry itself. Plain exists follows links, so a link left behind with its
        // target gone would pass as absent.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        if (before == std::filesystem::file_type::symlink) {
            EXPECT_EQ(testing::file_bytes(home.parent_path() / "outside.json"), notice_text);
        }

        // A second later the name would differ from the first one, so a second keeping aside would
        // show as two entries rather than overwrite the first.
        EXPECT_EQ(keep_aside_if_no_notice(file, first_start + 1000), false);
        EXPECT_EQ(notices_aside(home).size(), 1u);
    }
}

// The file is read at every status call and left there until the next
// start: a large one costs no more than a small one. Figures are printed,
// not judged by time.
TEST(store_notice, ALargeFileIsToldAndKeptAsideWithoutBeingRead)
{
    constexpr std::uintmax_t file_mb = 300;
    const temp_folder dir;
    const auto file = dir.path() / "notice.json";
    // Begins with a complete notice, and the resize then fills up to 300,000,000 bytes with zeros.
    // A reader that stopped after the first object would wrongly tell it.
    testing::write_bytes(file, R"({"id":"a","restored_from_ms":null,"kept_aside_in":"/x"})");
    std::filesystem::resize_file(file, file_mb * 1000 * 1000); // sparse

    std::optional<store_notice> told;
    const auto start = std::chrono::steady_clock::now();
    const double growth = test_support::peak_growth_mib([&] { told = notice_to_tell(file); });
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("A %ju MB notice file: told nothing in %.2f ms, peak memory grew by %.2f MiB\n",
                file_mb, ms, growth);
    EXPECT_FALSE(told);
    // Reading the file whole would need some 300 MB, so a growth below 1 MiB shows that the size
    // was refused without loading it.
    EXPECT_LT(growth, 1.0);
    EXPECT_TRUE(notices_aside(dir.path()).empty());

    // Starts out holding false, so the true expected below can only come from the call inside the
    // measured function.
    std::expected<bool, std::string> kept;
    EXPECT_LT(
        test_support::peak_growth_mib([&] { kept = keep_aside_if_no_notice(file, first_start); }),
        1.0);
    EXPECT_EQ(kept, true);
    EXPECT_EQ(notices_aside(dir.path()).size(), 1u);
}

// A reading that fails, not the file (here every descriptor in use, in a
// child of its own), tells nothing now and leaves the notice where it is:
// the next reading tells it.
TEST(store_notice, APassingReadErrorLeavesTheNoticeForTheNextRead)
{
    const temp_folder dir;
    const auto file = dir.path() / "notice.json";
    const store_notice notice{"a", notice_cause::damaged, first_start, "/data/aside"};
    ASSERT_TRUE(record_notice(file, notice));
    const auto bytes = testing::file_bytes(file);

    // One condition for all three entry points, worked out while no descriptor is free.
    // keep_aside_if_no_notice must answer false, not an error: a file it could not read is not
    // known to be damaged.
    EXPECT_TRUE(testing::holds_without_descriptors([&file] {
        const auto read = read_notice(file);
        return !read && read.error().fault == notice_fault::passing &&
               !notice_to_tell(file).has_value() &&
               keep_aside_if_no_notice(file, first_start) == false;
    }));

    // Checked again outside the child, where descriptors are free: same bytes, nothing put aside,
    // and the next reading tells the notice in full.
    EXPECT_EQ(testing::file_bytes(file), bytes);
    EXPECT_TRUE(notices_aside(dir.path()).empty());
    const auto told = notice_to_tell(file);
    ASSERT_TRUE(told);
    EXPECT_EQ(notice_json(*told), notice_json(notice));
}

// Any integer time reads and answers as it is, one beyond int64 as the
// largest: the page tells an odd one without it, and the notice stays.
TEST(store_notice, AnOddRestoredTimeIsReadWithoutOverflow)
{
    const temp_folder dir;
    const auto file = dir.path() / "notice.json";
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    // The times are given as text because the last two do not fit an int64. 9223372036854775807 is
    // the largest that reads as itself; 9223372036854775808 and the largest uint64 both read as
    // that value instead of wrapping to a negative one.
    const struct {
        std::string what;
        std::string written;
        std::int64_t read;
    } cases[] = {
        {"negative", "-1", -1},
        {"year 0", "-62167219200000", -62'167'219'200'000},
        {"year 10000", "253402300800000", 253'402'300'800'000},
        {"the smallest int64", "-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"the largest int64", "9223372036854775807", largest},
        {"just beyond int64", "9223372036854775808", largest},
        {"the largest uint64", "18446744073709551615", largest},
    };
    for (const auto& [what, written, read] : cases) {
        SCOPED_TRACE(what);
        testing::write_bytes(file, R"({"id":"a","cause":"missing","restored_from_ms":)" + written +
                                       R"(,"kept_aside_in":null})");
        const auto told = notice_to_tell(file);
        ASSERT_TRUE(told);
        EXPECT_EQ(told->restored_from_ms, read);
        // The answer carries the number as read, not as written, so a time beyond int64 comes out
        // as 9223372036854775807.
        EXPECT_EQ(notice_json(*told).dump(), R"({"id":"a","cause":"missing","restored_from_ms":)" +
                                                 std::to_string(read) +
                                                 R"(,"kept_aside_in":null})");
        // An odd time does not make the file a non-notice; if it did, a start would put it aside
        // and the family would not be told.
        EXPECT_EQ(keep_aside_if_no_notice(file, first_start), false);
    }
    EXPECT_TRUE(notices_aside(dir.path()).empty());
}

} // namespace
} // namespace quillamo::learner_data
