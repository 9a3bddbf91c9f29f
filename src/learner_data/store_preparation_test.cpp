// The store's preparation on real SQLite files: sound stores copied, damaged
// or missing ones put back from the newest sound copy, nothing lost.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <malloc.h>
#include <map>

#include "bench_measure.hpp"

#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/copy_series.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/large_store.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"
#include "learner_data/testing/used_descriptors.hpp"

namespace quillamo::learner_data {
namespace {

using quillamo::testing::temp_folder;
using namespace testing;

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

// Everything below `folder` as it is: each entry's kind and its link target or bytes.
std::map<std::string, std::string> tree_of(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto name = entry.path().lexically_relative(folder).string();
        if (entry.is_symlink()) {
            tree[name] = "link to " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_directory()) {
            tree[name] = "folder";
        } else {
            tree[name] = file_bytes(entry.path());
        }
    }
    return tree;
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
    EXPECT_EQ(done.copy_taken->file, paths.copies / copy_name(1, first_start));
    EXPECT_EQ(read_items(done.copy_taken->file), learner_items("480"));
    EXPECT_EQ(file_bytes(paths.database), before);
    EXPECT_EQ(std::filesystem::status(paths.copies).permissions(),
              std::filesystem::perms::owner_all);
    EXPECT_EQ(names_in(paths.copies),
              (std::vector<std::string>{std::string(series_file_name), copy_name(1, first_start)}));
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
    EXPECT_TRUE(done.notes[0].starts_with("copy " + copy_name(newer->sequence, newer->taken_at_ms) +
                                          " skipped"));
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

// A damaged store beside copies that cannot be listed (every descriptor in
// use, in a child of its own) is left as it is: the start fails, and the
// next one puts the copy back.
TEST_F(store_preparation_test, CopiesThatCannotBeListedLeaveADamagedStoreAsItIs)
{
    write_items(paths.database, learner_items("480"));
    prepare(first_start);
    write_bytes(paths.database, "");
    EXPECT_TRUE(
        holds_without_descriptors([this] { return !prepare_store(paths, first_start + 1000); }));
    for (const auto& name : names_in(paths.database.parent_path())) {
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
    }
    EXPECT_EQ(std::filesystem::file_size(paths.database), 0u);
    EXPECT_TRUE(prepare(first_start + 2000).restored);
    EXPECT_EQ(read_items(paths.database), learner_items("480"));
}

// Several starts a day over four days: each start's copy, the last of each
// of the two days before it.
TEST_F(store_preparation_test, CopiesKeepThisStartsAndTheLastOfTheTwoDaysBefore)
{
    write_items(paths.database, learner_items("480"));
    const std::int64_t hour = 3600'000;
    std::vector<std::string> taken;
    for (const std::int64_t at : {first_start, first_start + day_ms, first_start + day_ms + hour,
                                  first_start + 2 * day_ms, first_start + 2 * day_ms + hour,
                                  first_start + 2 * day_ms + 2 * hour, first_start + 3 * day_ms}) {
        const auto copy = prepare(at).copy_taken;
        ASSERT_TRUE(copy);
        taken.push_back(copy->file.filename().string());
    }
    EXPECT_EQ(taken.back(), copy_name(7, first_start + 3 * day_ms));
    EXPECT_EQ(names_in(paths.copies), (std::vector<std::string>{std::string(series_file_name),
                                                                taken[2], taken[5], taken[6]}));
}

// A start while the clock was half a year ahead took a copy named for then;
// the copies taken after it by the right clock are newer all the same.
TEST_F(store_preparation_test, ACopyDatedAheadIsOlderThanTheCopiesTakenAfterIt)
{
    const std::int64_t ahead = first_start + 168 * day_ms; // 2027-06-01
    write_items(paths.database, learner_items("100"));
    prepare(first_start);
    write_items(paths.database, learner_items("200"));
    const auto dated_ahead = prepare(ahead).copy_taken;
    ASSERT_TRUE(dated_ahead);
    write_items(paths.database, learner_items("300"));
    prepare(first_start + day_ms);
    write_items(paths.database, learner_items("400"));
    prepare(first_start + 2 * day_ms);
    EXPECT_TRUE(std::filesystem::exists(dated_ahead->file));

    write_bytes(paths.database, "");
    const auto done = prepare(first_start + 2 * day_ms + 3600'000);
    ASSERT_TRUE(done.restored);
    EXPECT_EQ(done.restored->taken_at_ms, first_start + 2 * day_ms);
    EXPECT_EQ(read_items(paths.database), learner_items("400"));

    // A start on a third day by the right clock: two later days are kept, so it goes.
    prepare(first_start + 3 * day_ms);
    EXPECT_FALSE(std::filesystem::exists(dated_ahead->file));
}

// Copies an older release wrote are named by their time alone: they count as
// older than any copy of this release, and among themselves by their time.
TEST_F(store_preparation_test, CopiesOfOlderReleasesComeAfterThisReleasesOnes)
{
    const auto old_copy = [this](std::int64_t at, const std::string& coins) {
        write_items(paths.copies / copy_name(0, at), learner_items(coins));
    };
    old_copy(first_start - day_ms, "100");
    old_copy(first_start + 30 * day_ms, "200"); // taken while the clock was ahead

    write_bytes(paths.database, "");
    auto done = prepare(first_start);
    ASSERT_TRUE(done.restored);
    EXPECT_EQ(done.restored->sequence, 0);
    EXPECT_EQ(read_items(paths.database), learner_items("200"));

    write_items(paths.database, learner_items("300"));
    const auto sequenced = prepare(first_start + day_ms).copy_taken;
    ASSERT_TRUE(sequenced);
    EXPECT_EQ(sequenced->file.filename(), copy_name(1, first_start + day_ms));
    write_bytes(paths.database, "");
    done = prepare(first_start + day_ms + 3600'000);
    ASSERT_TRUE(done.restored);
    EXPECT_EQ(done.restored->file, sequenced->file);
    EXPECT_EQ(read_items(paths.database), learner_items("300"));
}

// A link on the way to the store, or where the copies belong, would send
// reads and writes outside the data home. It is kept aside as it is, never
// followed, a real folder made in its place, and the store put back from the
// newest copy as for any damage. Where the link leads lies another sound
// store, so using it would show.
TEST_F(store_preparation_test, LinksAreKeptAsideNeverFollowed)
{
    const std::string store = "webview/data/localstorage/app_localhost_0.localstorage";
    const struct {
        std::string at;
        bool store_damage;
    } cases[] = {
        {"webview", true},
        {"webview/data", true},
        {"webview/data/localstorage", true},
        {store, true},
        {store + "-wal", true},
        {store + "-shm", true},
        {"learner-backups", false},
    };
    const std::int64_t now = first_start + day_ms;
    for (const auto& [at, store_damage] : cases) {
        SCOPED_TRACE(at);
        const temp_folder root;
        const auto home = root.path() / "home";
        const auto outside = root.path() / "outside";
        const auto linked = store_paths_in(home);
        write_items(linked.database, learner_items("480"));
        ASSERT_TRUE(prepare_store(linked, first_start).value().copy_taken);

        const auto link = home / at;
        const auto target = outside / link.filename();
        std::filesystem::create_directories(outside);
        if (std::filesystem::exists(link)) {
            std::filesystem::copy(link, target, std::filesystem::copy_options::recursive);
            std::filesystem::remove_all(link);
        } else {
            write_bytes(target, "not the store's own");
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(outside)) {
            if (entry.path().filename() == linked.database.filename()) {
                write_items(entry.path(), learner_items("999"));
            }
        }
        std::filesystem::create_symlink(target, link);
        const auto outside_before = tree_of(outside);

        const auto done = prepare_store(linked, now);
        ASSERT_TRUE(done) << done.error();
        EXPECT_EQ(tree_of(outside), outside_before);
        const std::filesystem::path aside = link.string() + ".damaged-" + time_stamp(now);
        EXPECT_EQ(std::filesystem::read_symlink(aside), target);
        EXPECT_EQ(read_items(linked.database), learner_items("480"));
        for (const auto& folder : store_folders(linked)) {
            EXPECT_FALSE(std::filesystem::is_symlink(folder)) << folder;
        }
        if (store_damage) {
            EXPECT_EQ(done->damage, link.string() + " is a link");
            EXPECT_NE(std::ranges::find(done->kept_aside, aside), done->kept_aside.end());
            ASSERT_TRUE(done->restored);
            EXPECT_EQ(done->restored->sequence, 1);
        } else {
            EXPECT_EQ(done->damage, "");
            ASSERT_TRUE(done->copy_taken);
            EXPECT_EQ(done->copy_taken->file, linked.copies / copy_name(1, now));
            EXPECT_FALSE(std::filesystem::is_symlink(linked.copies));
        }
    }
}

// The family may keep the data home itself behind a link: it is followed.
TEST_F(store_preparation_test, TheDataHomeMayBeALink)
{
    write_items(paths.database, learner_items("480"));
    const auto home_link = dir.path().parent_path() / (dir.path().filename().string() + "-link");
    std::filesystem::create_directory_symlink(dir.path(), home_link);
    const auto done = prepare_store(store_paths_in(home_link), first_start);
    std::filesystem::remove(home_link);
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(done->damage, "");
    EXPECT_TRUE(done->copy_taken);
    EXPECT_EQ(names_in(paths.copies),
              (std::vector<std::string>{std::string(series_file_name), copy_name(1, first_start)}));
}

// The copy is streamed, not read whole: memory does not grow with the store.
// The bound is far above the expected (a few MiB of SQLite's page cache) and
// far below the store's size.
TEST_F(store_preparation_test, ALargeStoreIsPutBackInPieces)
{
    constexpr int store_mib = 64;
    write_large_store(paths.database, store_mib);
    ASSERT_TRUE(prepare(first_start).copy_taken);
    std::filesystem::resize_file(paths.database, std::filesystem::file_size(paths.database) / 2);
    ::malloc_trim(0);

    bool restored = false;
    const double growth = test_support::peak_growth_mib(
        [&] { restored = prepare(first_start + day_ms).restored.has_value(); });
    std::printf("Putting back a %d MiB store: peak memory grew by %.1f MiB\n", store_mib, growth);
    EXPECT_TRUE(restored);
    EXPECT_EQ(file_bytes(paths.database), file_bytes(paths.copies / copy_name(1, first_start)));
    EXPECT_LT(growth, store_mib / 2);
}

} // namespace
} // namespace quillamo::learner_data
