// The copies' names and which copies a new one leaves.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <thread>

#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/copy_series.hpp"
#include "learner_data/store_copies.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data {
namespace {

using testing::day_ms;
using testing::first_start;
using testing::items;
using testing::read_items;
using testing::write_bytes;
using testing::write_items;

TEST(store_copies, NamesCarryTheSequenceAndTheTimeAndReadBack)
{
    EXPECT_EQ(copy_name(42, first_start + 7), "storage-000042-2026-12-15T12-00-00.007Z.sqlite");
    EXPECT_EQ(copy_name(1234567, first_start), "storage-1234567-2026-12-15T12-00-00.000Z.sqlite");
    // What older releases wrote: the time alone.
    EXPECT_EQ(copy_name(0, first_start + 7), "storage-2026-12-15T12-00-00.007Z.sqlite");
    for (const std::int64_t sequence : {0, 1, 42, 1234567}) {
        const auto label = read_copy_name(copy_name(sequence, first_start + 7));
        ASSERT_TRUE(label) << sequence;
        EXPECT_EQ(label->sequence, sequence);
        EXPECT_EQ(label->taken_at_ms, first_start + 7);
    }
    for (const std::string_view other :
         {"storage-2026-13-14T12-00-00.007Z.sqlite", "storage-2026-12-14T12-00-00.007Z.sqlite-wal",
          ".storage-000001-2026-12-14T12-00-00.007Z.sqlite.quillamo-tmp-abcdef",
          "storage-2026-12-14T12:00:00.007Z.sqlite", "storage-2O26-12-14T12-00-00.007Z.sqlite",
          "storage-000000-2026-12-14T12-00-00.007Z.sqlite", // no sequence 0
          "storage-42-2026-12-14T12-00-00.007Z.sqlite",     // not as written
          "storage--2026-12-14T12-00-00.007Z.sqlite",
          "storage-x00001-2026-12-14T12-00-00.007Z.sqlite",
          "storage-99999999999999999999-2026-12-14T12-00-00.007Z.sqlite",
          "storage-0000012026-12-14T12-00-00.007Z.sqlite"}) {
        EXPECT_FALSE(read_copy_name(other)) << other;
    }
}

// A sequence past any family's number of starts is no copy of ours: such a
// name is read as none, so the next sequence is never taken from it.
TEST(store_copies, ASequencePastTheLargestIsNoCopy)
{
    const struct {
        std::string sequence;
        bool read;
    } cases[] = {
        {"9223372036854775807", false}, // the next one would overflow
        {"1000000000", false},
        {"999999999", true},
        {"999999998", true},
    };
    static_assert(largest_copy_sequence == 999'999'999);
    for (const auto& [sequence, read] : cases) {
        const std::string name = "storage-" + sequence + "-2026-12-15T12-00-00.007Z.sqlite";
        const auto label = read_copy_name(name);
        ASSERT_EQ(label.has_value(), read) << name;
        if (read) {
            EXPECT_EQ(std::to_string(label->sequence), sequence);
        }
    }
}

// Through the store's preparation at start-up: beside a name with the
// largest sequence, and then at the largest one, copies are still taken,
// dropped and put back.
TEST(store_copies, CopiesGoOnPastTheLargestSequence)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const quillamo::testing::temp_folder dir;
    const auto paths = store_paths_in(dir.path());
    const auto store_of = [](const std::string& coins) {
        return items{{"profile:p1:quillamo-lop1-progress", R"({"state":{"coins":)" + coins + "}}"}};
    };
    const auto start = [&paths](std::int64_t at) {
        auto done = prepare_store(paths, at);
        EXPECT_TRUE(done) << done.error();
        return done.value_or(preparation{});
    };
    const auto sequences_kept = [&paths] {
        std::vector<std::int64_t> kept;
        for (const auto& copy : list_copies(paths.copies)) {
            kept.push_back(copy.sequence);
        }
        return kept;
    };
    const auto foreign =
        paths.copies / "storage-9223372036854775807-2026-12-15T12-00-00.000Z.sqlite";
    write_items(foreign, store_of("1"));

    for (int day = 0; day < 4; ++day) {
        write_items(paths.database, store_of(std::to_string(100 + day)));
        const auto taken = start(first_start + day * day_ms).copy_taken;
        ASSERT_TRUE(taken) << day;
        EXPECT_EQ(taken->sequence, day + 1);
    }
    EXPECT_EQ(sequences_kept(), (std::vector<std::int64_t>{4, 3, 2}));

    // A series that reached the largest sequence: the copies after it share
    // it, newer by their time.
    const auto largest = copy_name(largest_copy_sequence, first_start + 3 * day_ms);
    std::filesystem::rename(paths.copies / copy_name(4, first_start + 3 * day_ms),
                            paths.copies / largest);
    write_bytes(paths.copies / std::string(series_file_name),
                series_text({largest_copy_sequence, largest}));
    for (int day = 4; day < 6; ++day) {
        write_items(paths.database, store_of(std::to_string(100 + day)));
        const auto taken = start(first_start + day * day_ms).copy_taken;
        ASSERT_TRUE(taken) << day;
        EXPECT_EQ(taken->sequence, largest_copy_sequence);
    }
    EXPECT_EQ(sequences_kept(), std::vector<std::int64_t>(3, largest_copy_sequence));

    std::filesystem::remove(paths.database);
    const auto restored = start(first_start + 6 * day_ms).restored;
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->taken_at_ms, first_start + 5 * day_ms);
    EXPECT_EQ(read_items(paths.database), store_of("105"));
    EXPECT_EQ(read_items(foreign), store_of("1"));
}

// A file named as a copy at the largest sequence and dated in 2100 is none
// this program took: it neither holds every later copy at its sequence, nor
// is put back before them, and the keep rule leaves it as it is.
TEST(store_copies, AForeignCopyDatedFarAheadDoesNotStopTheRotation)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const quillamo::testing::temp_folder dir;
    const auto paths = store_paths_in(dir.path());
    const auto store_of = [](int coins) {
        return items{{"profile:p1:quillamo-lop1-progress",
                      R"({"state":{"coins":)" + std::to_string(coins) + "}}"}};
    };
    write_items(paths.database, store_of(100));
    ASSERT_TRUE(prepare_store(paths, first_start));
    constexpr std::int64_t year_2100 = 4'102'444'800'000;
    write_items(paths.copies / copy_name(largest_copy_sequence, year_2100), store_of(1));

    std::vector<std::int64_t> taken;
    for (int day = 1; day <= 3; ++day) {
        write_items(paths.database, store_of(100 + day));
        const auto done = prepare_store(paths, first_start + day * day_ms);
        ASSERT_TRUE(done && done->copy_taken) << day;
        taken.push_back(done->copy_taken->sequence);
    }
    EXPECT_EQ(taken, (std::vector<std::int64_t>{2, 3, 4}));
    std::vector<std::int64_t> kept;
    for (const auto& copy : list_copies(paths.copies)) {
        kept.push_back(copy.sequence);
    }
    EXPECT_EQ(kept, (std::vector<std::int64_t>{largest_copy_sequence, 4, 3, 2}));

    testing::write_bytes(paths.database, "");
    const auto done = prepare_store(paths, first_start + 3 * day_ms + 1000);
    ASSERT_TRUE(done && done->restored);
    EXPECT_EQ(read_items(paths.database), store_of(103));
}

// Everything in `folder`: each name and its size.
std::map<std::string, std::uintmax_t> files_in(const std::filesystem::path& folder)
{
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename().string()] = entry.file_size();
    }
    return files;
}

// The copies folder flips to a link to an outside folder and back while
// starts copy and drop: nothing outside is created or deleted (copies of
// older days there would be the first to go).
TEST(store_copies, AFolderSwappedForALinkSendsNothingOutside)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const quillamo::testing::temp_folder dir;
    const auto home = dir.path() / "home";
    const auto outside = dir.path() / "outside";
    const auto paths = store_paths_in(home);
    std::filesystem::create_directories(outside);
    for (int day = 1; day <= 3; ++day) {
        testing::write_bytes(outside / copy_name(day, first_start - day * day_ms), "outside");
    }
    const auto outside_before = files_in(outside);
    write_items(paths.database, items{{"k", R"({"a":1})"}});
    ASSERT_TRUE(prepare_store(paths, first_start));

    // Flips until the starts are done, at most a bounded number of times.
    std::atomic<bool> done = false;
    std::thread flipper([&] {
        const auto real = home / "real-backups";
        const auto link = home / "link-backups";
        for (int flips = 0; flips < 200'000 && !done; ++flips) {
            // A start keeps the link it finds aside (and may make the folder anew): another one.
            if (std::error_code ec; !std::filesystem::is_symlink(link, ec)) {
                std::filesystem::remove_all(link, ec);
                std::filesystem::create_directory_symlink(outside, link, ec);
            }
            std::rename(paths.copies.c_str(), real.c_str());
            std::rename(link.c_str(), paths.copies.c_str());
            std::rename(paths.copies.c_str(), link.c_str());
            std::rename(real.c_str(), paths.copies.c_str());
        }
    });
    constexpr int starts = 150;
    for (int start = 1; start <= starts; ++start) {
        (void)prepare_store(paths, first_start + start * 1000);
    }
    done = true;
    flipper.join();
    EXPECT_EQ(files_in(outside), outside_before);
}

} // namespace
} // namespace quillamo::learner_data
