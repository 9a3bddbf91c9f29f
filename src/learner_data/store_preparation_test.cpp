// The store's preparation on real SQLite files: sound stores copied, damaged
// or missing ones put back from the newest sound copy, nothing lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data {
namespace {

using quillamo::testing::temp_folder;
using namespace testing;

constexpr std::int64_t day_ms = 24 * 3600 * 1000;
constexpr std::int64_t first_start = 1'797'336'000'000; // 2026-12-15, mid-day

// Enough items that the file spans a few dozen pages, so damage in its
// middle lands in the table.
items learner_items(const std::string& coins)
{
    items values{{"quillamo-profiles-raw", R"({"profiles":[{"id":"p1"}],"activeProfileId":"p1"})"},
                 {"profile:p1:quillamo-lop1-progress", R"({"state":{"coins":)" + coins + "}}"}};
    for (int i = 0; i < 60; ++i) {
        values["filler-" + std::to_string(i)] = std::string(300, static_cast<char>('a' + i % 26));
    }
    return values;
}

std::vector<std::string> names_in(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class store_preparation_test : public ::testing::Test {
protected:
    temp_folder dir;
    store_paths paths = store_paths_in(dir.path());

    void SetUp() override
    {
        // Copies are kept by the local day: the test's days are UTC days.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        std::filesystem::create_directories(paths.database.parent_path());
    }

    preparation prepare(std::int64_t now_ms)
    {
        auto done = prepare_store(paths, now_ms);
        EXPECT_TRUE(done) << done.error();
        return done.value_or(preparation{});
    }
};

TEST_F(store_preparation_test, ASoundStoreIsCopiedAndLeftAsItWas)
{
    write_items(paths.database, learner_items("480"));
    const std::string before = file_bytes(paths.database);

    const auto done = prepare(first_start);
    EXPECT_EQ(done.damage, "");
    EXPECT_FALSE(done.restored);
    ASSERT_TRUE(done.copy_taken);
    EXPECT_EQ(done.copy_taken->file, paths.copies / copy_name(first_start));
    EXPECT_EQ(read_items(done.copy_taken->file), learner_items("480"));
    EXPECT_EQ(file_bytes(paths.database), before);
    EXPECT_EQ(std::filesystem::status(paths.copies).permissions(),
              std::filesystem::perms::owner_all);
    EXPECT_EQ(names_in(paths.copies), std::vector<std::string>{copy_name(first_start)});
}

TEST_F(store_preparation_test, AFirstStartTouchesNothing)
{
    const auto done = prepare(first_start);
    EXPECT_FALSE(done.restored || done.copy_taken);
    EXPECT_TRUE(done.kept_aside.empty());
    EXPECT_TRUE(names_in(paths.database.parent_path()).empty());
    EXPECT_FALSE(std::filesystem::exists(paths.copies));
}

// Each damage a disk or a person can do: the damaged files are kept aside
// byte for byte and the store reads as the copy. The empty file comes with
// the log of a window killed after the copy was taken, which must go aside
// too, not stay to be laid over the copy.
TEST_F(store_preparation_test, ADamagedStoreIsKeptAsideAndTheCopyPutBack)
{
    struct damage_case {
        std::string what;
        std::function<std::string(std::string)> damage;
        bool killed_window = false;
    };
    const std::vector<damage_case> cases{
        {"made empty", [](const std::string&) { return std::string(); }, true},
        {"cut to half", [](const std::string& s) { return s.substr(0, s.size() / 2); }},
        {"4 KiB overwritten in the middle",
         [](std::string s) { return s.replace(s.size() / 2 - 2048, 4096, 4096, '\xab'); }},
        {"header zeroed", [](std::string s) { return s.replace(0, 100, 100, '\0'); }},
    };
    for (const auto& [what, damage, killed_window] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(paths.database.parent_path());
        std::filesystem::remove_all(paths.copies);
        std::filesystem::create_directories(paths.database.parent_path());
        write_items(paths.database, learner_items("480"));
        ASSERT_TRUE(prepare(first_start).copy_taken);
        if (killed_window) {
            write_items_then_kill(paths.database, {{"profile:p1:quillamo-lop1-progress", "x"}});
        }
        const std::string damaged = damage(file_bytes(paths.database));
        const std::string log = file_bytes(wal_file(paths.database));
        write_bytes(paths.database, damaged);

        const std::int64_t now = first_start + 3600'000;
        const auto done = prepare(now);
        EXPECT_NE(done.damage, "");
        ASSERT_TRUE(done.restored);
        EXPECT_EQ(done.restored->taken_at_ms, first_start);
        EXPECT_EQ(read_items(paths.database), learner_items("480"));
        EXPECT_EQ(file_bytes(paths.database.string() + ".damaged-" + time_stamp(now)), damaged);
        EXPECT_EQ(file_bytes(wal_file(paths.database).string() + ".damaged-" + time_stamp(now)),
                  log);
        EXPECT_FALSE(done.copy_taken);
    }
}

TEST_F(store_preparation_test, AMissingStoreIsPutBackWhenCopiesExist)
{
    write_items(paths.database, learner_items("480"));
    prepare(first_start);
    std::filesystem::remove_all(paths.database.parent_path());

    const auto done = prepare(first_start + day_ms);
    ASSERT_TRUE(done.restored);
    EXPECT_EQ(done.restored->taken_at_ms, first_start);
    EXPECT_EQ(done.damage, "");
    EXPECT_EQ(read_items(paths.database), learner_items("480"));
}

TEST_F(store_preparation_test, ADamagedStoreWithoutCopyIsStillKeptAside)
{
    write_bytes(paths.database, "not a database, but some child's data may be in it");
    const auto done = prepare(first_start);
    EXPECT_NE(done.damage, "");
    EXPECT_FALSE(done.restored);
    EXPECT_FALSE(std::filesystem::exists(paths.database));
    EXPECT_EQ(file_bytes(paths.database.string() + ".damaged-" + time_stamp(first_start)),
              "not a database, but some child's data may be in it");
}

TEST_F(store_preparation_test, ADamagedCopyIsSkippedForTheNextOlder)
{
    write_items(paths.database, learner_items("100"));
    prepare(first_start);
    write_items(paths.database, learner_items("200"));
    const auto newer = prepare(first_start + day_ms).copy_taken;
    ASSERT_TRUE(newer);
    std::string header_zeroed = file_bytes(newer->file);
    write_bytes(newer->file, header_zeroed.replace(0, 100, 100, '\0'));
    write_bytes(paths.database, "");

    const auto done = prepare(first_start + 2 * day_ms);
    ASSERT_TRUE(done.restored);
    EXPECT_EQ(done.restored->taken_at_ms, first_start);
    EXPECT_EQ(read_items(paths.database), learner_items("100"));
    ASSERT_EQ(done.notes.size(), 1u);
    EXPECT_TRUE(done.notes[0].starts_with("copy " + copy_name(newer->taken_at_ms) + " skipped"));
}

// A store another program holds is no damage: it stays where it is.
TEST_F(store_preparation_test, AStoreInUseIsAFailureNotDamage)
{
    write_items(paths.database, learner_items("480"));
    sqlite3* holder = open_store(paths.database);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    const auto done = prepare_store(paths, first_start);
    sqlite3_close(holder);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error(), "database is locked (sqlite 5)");
    EXPECT_EQ(names_in(paths.database.parent_path()),
              std::vector<std::string>{"app_localhost_0.localstorage"});
    EXPECT_EQ(read_items(paths.database), learner_items("480"));
}

TEST_F(store_preparation_test, TheLogOfAKilledWindowIsNoDamage)
{
    write_items(paths.database, learner_items("480"));
    write_items_then_kill(paths.database, {{"profile:p1:quillamo-lop1-progress", "after"}});
    const std::string log = file_bytes(wal_file(paths.database));
    ASSERT_FALSE(log.empty());

    const auto done = prepare(first_start);
    EXPECT_EQ(done.damage, "");
    EXPECT_FALSE(done.restored);
    ASSERT_TRUE(done.copy_taken);
    // The copy holds what only the log held; the log is left for the web view.
    EXPECT_EQ(read_items(done.copy_taken->file).at("profile:p1:quillamo-lop1-progress"), "after");
    EXPECT_EQ(file_bytes(wal_file(paths.database)), log);
}

TEST_F(store_preparation_test, CopiesKeepTheNewestThreeAtMostOneADayBesideThisStart)
{
    write_items(paths.database, learner_items("480"));
    const std::int64_t hour = 3600'000;
    for (const std::int64_t at :
         {first_start, first_start + day_ms, first_start + day_ms + hour, first_start + 2 * day_ms,
          first_start + 2 * day_ms + hour, first_start + 2 * day_ms + 2 * hour}) {
        prepare(at);
    }
    // This start, the one before it the same day, and the newest of the day before.
    EXPECT_EQ(names_in(paths.copies),
              (std::vector<std::string>{copy_name(first_start + day_ms + hour),
                                        copy_name(first_start + 2 * day_ms + hour),
                                        copy_name(first_start + 2 * day_ms + 2 * hour)}));
}

TEST(store_copies, CopyNamesSortByTimeAndReadBack)
{
    EXPECT_EQ(copy_name(first_start + 7), "storage-2026-12-15T12-00-00.007Z.sqlite");
    EXPECT_EQ(copy_time(copy_name(first_start + 7)), first_start + 7);
    EXPECT_LT(copy_name(first_start + 999), copy_name(first_start + 1000));
    for (const std::string_view other :
         {"storage-2026-13-14T12-00-00.007Z.sqlite", "storage-2026-12-14T12-00-00.007Z.sqlite-wal",
          ".storage-2026-12-14T12-00-00.007Z.sqlite.quillamo-tmp-abcdef",
          "storage-2026-12-14T12:00:00.007Z.sqlite", "storage-2O26-12-14T12-00-00.007Z.sqlite"}) {
        EXPECT_FALSE(copy_time(other)) << other;
    }
}

} // namespace
} // namespace quillamo::learner_data
