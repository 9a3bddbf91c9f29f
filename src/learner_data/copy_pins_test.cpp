// The copy from before a record was found damaged, kept while the damaged
// text is, through the store's preparation at start-up.

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cstdlib>
#include <ctime>

#include "base/open_beneath.hpp"
#include "base/sha256.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data {
namespace {

using namespace testing;

const std::string progress_key = "profile:p1:quillamo-lop1-progress";
const std::string aside_key = progress_key + ":unreadable:2026-12-15T13:00:00.000Z";
constexpr std::int64_t hour_ms = 3600'000;

std::string progress(int coins)
{
    return R"({"state":{"coins":)" + std::to_string(coins) +
           R"(,"lessons":{"g1-l1":{"stars":3}}},"version":0})";
}

const std::string cut_record = progress(100).substr(0, 40);

class copy_pins_test : public ::testing::Test {
protected:
    quillamo::testing::temp_folder dir;
    store_paths paths = store_paths_in(dir.path());

    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }

    void start(std::int64_t at)
    {
        auto done = prepare_store(paths, at);
        ASSERT_TRUE(done && done->copy_taken) << (done ? "no copy" : done.error());
    }

    void store(const items& values) { write_items(paths.database, values); }

    void remove_key(const std::string& key)
    {
        sqlite3* handle = open_store(paths.database);
        sqlite3_exec(handle, ("DELETE FROM ItemTable WHERE key = '" + key + "'").c_str(), nullptr,
                     nullptr, nullptr);
        sqlite3_close(handle);
    }

    std::vector<std::int64_t> copy_times()
    {
        std::vector<std::int64_t> times;
        for (const auto& copy : list_copies(paths.copies)) {
            times.push_back(copy.taken_at_ms);
        }
        return times;
    }

    std::vector<std::int64_t> pinned_times()
    {
        std::vector<std::int64_t> times;
        for (const auto& copy : pinned_copies(paths)) {
            EXPECT_EQ(copy.key, progress_key);
            EXPECT_EQ(copy.folder, paths.copies);
            times.push_back(copy.taken_at_ms);
        }
        return times;
    }
};

// A child at 100 coins, the record cut, five starts that day: the damage
// stays in place, then only as the page's copy aside (the record written
// over), then with a space after it (a stop in a re-store).
TEST_F(copy_pins_test, TheCopyFromBeforeADamageStaysWhileTheDamagedTextIsKept)
{
    store({{"quillamo-profiles-raw", R"({"profiles":[]})"},
           {"start-url", "https://x.test/a"},
           {progress_key, progress(100)}});
    start(first_start);
    EXPECT_TRUE(pinned_times().empty());

    store({{progress_key, cut_record}, {"start-url", "https://x.test/b"}});
    start(first_start + hour_ms);
    EXPECT_EQ(pinned_times(), std::vector<std::int64_t>{first_start});

    start(first_start + 2 * hour_ms);
    store({{aside_key, cut_record}, {progress_key, progress(0)}});
    start(first_start + 3 * hour_ms);
    store({{aside_key, cut_record + " "}});
    start(first_start + 4 * hour_ms);
    start(first_start + 5 * hour_ms);

    EXPECT_EQ(pinned_times(), std::vector<std::int64_t>{first_start});
    EXPECT_EQ(copy_times(), (std::vector<std::int64_t>{first_start + 5 * hour_ms, first_start}));
    EXPECT_EQ(read_items(paths.copies / copy_name(1, first_start)).at(progress_key), progress(100));

    // The page's copy aside gone: the copy falls under the keep rule again.
    remove_key(aside_key);
    start(first_start + 6 * hour_ms);
    EXPECT_TRUE(pinned_times().empty());
    EXPECT_EQ(copy_times(), std::vector<std::int64_t>{first_start + 6 * hour_ms});
}

TEST_F(copy_pins_test, AKeptCopyDeletedByHandDropsItsPin)
{
    store({{progress_key, progress(100)}});
    start(first_start);
    store({{progress_key, cut_record}});
    start(first_start + hour_ms);
    ASSERT_EQ(pinned_times(), std::vector<std::int64_t>{first_start});

    std::filesystem::remove(paths.copies / copy_name(1, first_start));
    EXPECT_TRUE(pinned_times().empty());
    start(first_start + 2 * hour_ms);
    EXPECT_EQ(file_bytes(paths.copies / pins_file_name), R"({"pins":[]})");
}

TEST(copy_pins, ARecordIsDamagedWhenItHeldAnObjectAndHoldsAnythingElse)
{
    const struct {
        std::string key, before, after;
        bool damage;
    } cases[] = {
        {"k", R"({"a":1})", R"({"a":)", true},
        {"k", R"({"a":1})", "", true},
        {"k", R"({"a":1})", std::string(8, '\0'), true},
        {"k", R"({"a":1})", "[1]", true},
        {"k", R"({"a":1})", R"( {"a":2} )", false},
        {"k", "https://x.test/a", "https://x.tes", false}, // no JSON all along
        {"k", "[1]", "[", false},
        {"k", R"({"a":)", R"({"a":1})", false},
        {"k:unreadable:2026-12-15T13:00:00.000Z", R"({"a":1})", R"({"a":)", false},
    };
    for (const auto& [key, before, after, damage] : cases) {
        EXPECT_EQ(is_record_damage(key, before, after), damage) << key << " " << after;
    }
}

// A pins file that is not ours is no pins: the copies go by the keep rule.
TEST_F(copy_pins_test, AnOddPinsFileIsNoPins)
{
    const auto digest = sha256_hex(cut_record);
    const auto pin_file = [&](const std::string& copy, const std::string& sha) {
        return R"({"pins":[{"copy":")" + copy + R"(","key":")" + progress_key +
               R"(","damaged_sha256":")" + sha + R"("}]})";
    };
    const std::string first_copy = copy_name(1, first_start);
    const struct {
        std::string what, text;
    } cases[] = {
        {"not JSON", "{\"pins\":[{"},
        {"another form", R"({"pins":{}})"},
        {"no copy's name", pin_file("../" + first_copy, digest)},
        {"no digest", pin_file(first_copy, "abc")},
        {"binary", std::string("\0\xff\xfe{", 4)},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        store({{progress_key, progress(100)}});
        start(first_start);
        write_bytes(paths.copies / pins_file_name, text);
        start(first_start + hour_ms);
        EXPECT_EQ(copy_times(), std::vector<std::int64_t>{first_start + hour_ms});
    }
    // A link as the pins file is not followed, and a folder there is not read.
    const quillamo::testing::temp_folder home;
    paths = store_paths_in(home.path());
    store({{progress_key, progress(100)}});
    start(first_start);
    store({{progress_key, cut_record}});
    const auto outside = home.path() / "outside.json";
    write_bytes(outside, pin_file(first_copy, digest));
    std::filesystem::create_symlink(outside, paths.copies / pins_file_name);
    const auto folder = open_folder_beneath(paths.copies, {});
    ASSERT_TRUE(folder);
    EXPECT_TRUE(read_pins(folder->get()).empty());
    std::filesystem::remove(paths.copies / pins_file_name);
    std::filesystem::create_directory(paths.copies / pins_file_name);
    EXPECT_TRUE(read_pins(folder->get()).empty());
    EXPECT_EQ(file_bytes(outside), pin_file(first_copy, digest));
}

} // namespace
} // namespace quillamo::learner_data
