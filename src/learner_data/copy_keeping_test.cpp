// A start's copy stopped or failing at each of its steps: no copy a record
// may be put back from is lost, and no temporary file stays.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <set>

#include "base/atomic_write.hpp"
#include "base/open_beneath.hpp"
#include "base/sha256.hpp"
#include "learner_data/copy_keeping.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/copy_records.hpp"
#include "learner_data/store_connection.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/socket_file.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"
#include "learner_data/testing/store_home_test.hpp"
#include "learner_data/testing/used_descriptors.hpp"

namespace quillamo::learner_data {
namespace {

using namespace testing;

const std::string record_key = "profile:p1:quillamo-lop1-progress";
const std::string whole_record = R"({"state":{"coins":100}})";
const std::string wrong_shaped_record = R"({"state":{"coins":"many"}})";
constexpr std::int64_t minute_ms = 60'000;

class copy_keeping_test : public store_home_test {
protected:
    // Copies of the three days before, the record whole in each; then it
    // comes back of the wrong shape. The start of this day drops the oldest.
    void take_copies_then_change()
    {
        write_items(paths.database, {{record_key, whole_record}});
        for (int day = 3; day >= 1; --day) {
            ASSERT_TRUE(prepare_store(paths, first_start - day * day_ms));
        }
        write_items(paths.database, {{record_key, wrong_shaped_record}});
    }

    // Runs keep_copy of a start at `at` in a child told of each step by
    // `step`; answers whether the child ended of itself.
    bool start_in_child(std::int64_t at, const keep_steps& step, bool expect_copy = true)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            auto store = store_connection::open(paths.database, on_close::keep_log);
            const auto kept = store ? keep_copy(*store, paths, at, step)
                                    : std::unexpected(std::string("no store"));
            std::_Exit(kept.has_value() == expect_copy ? 0 : 1);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) ? WEXITSTATUS(status) == 0 : WTERMSIG(status) == SIGKILL)
            << status;
        return WIFEXITED(status);
    }

    std::set<std::string> names()
    {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(paths.copies)) {
            found.insert(entry.path().filename().string());
        }
        return found;
    }
};

// Killed at each step of the start that finds the record changed, then
// started again: the copy holding the record whole_record is there all along and
// pinned in the end, and the start after sweeps what the kill left. So too
// where the series' record cannot be opened, at the start before as well:
// the killed start takes it as lost.
TEST_F(copy_keeping_test, AStopAtEachStepLosesNoCopyARecordNeeds)
{
    const std::string holding = copy_name(3, first_start - day_ms);
    const struct {
        std::string what;
        bool record_unreadable;
        int steps; // the killed start's, with one copy dropped or none
    } cases[] = {
        {"the series recorded", false, 9},
        {"the series' record unreadable twice", true, 8},
    };
    for (const auto& [what, record_unreadable, steps_taken] : cases) {
        SCOPED_TRACE(what);
        int steps = 0;
        for (bool ended = false; !ended; ++steps) {
            SCOPED_TRACE(steps);
            const quillamo::testing::temp_folder home;
            paths = store_paths_in(home.path());
            take_copies_then_change();
            if (record_unreadable) {
                plant_socket(paths.copies / series_file_name);
                ASSERT_FALSE(prepare_store(paths, first_start - hour_ms).value().copy_taken);
            }
            int reached = 0;
            ended = start_in_child(first_start, [&reached, steps](keep_step) {
                if (reached++ == steps) {
                    ::raise(SIGKILL);
                }
            });
            EXPECT_TRUE(names().contains(holding));

            remove_stale_temp_files(paths.home, paths.copies.filename());
            ASSERT_TRUE(prepare_store(paths, first_start + minute_ms));
            for (const auto& name : names()) {
                EXPECT_TRUE(read_copy_name(name) || name == pins_file_name ||
                            name == series_file_name || name == series_unread_file_name)
                    << name;
            }
            const auto pinned = pinned_copies(paths);
            ASSERT_EQ(pinned.size(), 1u);
            EXPECT_EQ(pinned[0].taken_at_ms, first_start - day_ms);
            EXPECT_EQ(read_items(paths.copies / holding).at(record_key), whole_record);
            // The series goes on whole: the copy before the change is offered
            // first among those that hold the record whole.
            const auto copies = records_in_copies(paths, {record_key}, first_start + minute_ms);
            ASSERT_TRUE(copies);
            const auto whole = std::ranges::find_if(*copies, [](const copy_records& copy) {
                return copy.records.at(record_key) == whole_record;
            });
            ASSERT_NE(whole, copies->end());
            EXPECT_EQ(whole->taken_at_ms, first_start - day_ms);
            EXPECT_EQ(list_copies(paths.copies).front().taken_at_ms, first_start + minute_ms);
        }
        EXPECT_EQ(steps, steps_taken + 1); // killed after each step, then not at all
    }
}

// The pins cannot be read (every descriptor in use while they are), the
// copies cannot be listed, the series' record cannot be read, or the copy
// cannot be recorded as the series': that start drops no copy and leaves
// the pins and the record as they are; only the first takes its copy.
TEST_F(copy_keeping_test, PinsOrCopiesThatCannotBeReadKeepEveryCopy)
{
    // Every descriptor in use from one step to another (to the end when
    // the same).
    const struct {
        std::string what;
        keep_step taken_at, given_back_at;
        bool copy_taken;
    } cases[] = {
        {"the pins unreadable", keep_step::copies_listed, keep_step::pins_read, true},
        {"the copies not listed", keep_step::folder_opened, keep_step::folder_opened, false},
        {"the series' record unreadable", keep_step::pins_read, keep_step::series_read, false},
        {"the copy not recorded", keep_step::copy_written, keep_step::copy_written, false},
    };
    for (const auto& [what, taken_at, given_back_at, copy_taken] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        write_items(paths.database, {{record_key, whole_record}});
        ASSERT_TRUE(prepare_store(paths, first_start));
        // A pin of the first copy that holds: a start that reads it keeps
        // that copy, and drops the second.
        const auto folder = open_folder_beneath(paths.copies, {});
        ASSERT_TRUE(folder);
        ASSERT_TRUE(write_pins(
            folder->get(), {{copy_name(1, first_start), record_key, sha256_hex(whole_record)}}));
        ASSERT_TRUE(prepare_store(paths, first_start + minute_ms));
        const auto before = names();
        const auto pins = file_bytes(paths.copies / pins_file_name);
        const auto series = file_bytes(paths.copies / series_file_name);

        used_descriptors used;
        EXPECT_TRUE(start_in_child(
            first_start + 2 * minute_ms,
            [&used, taken_at, given_back_at](keep_step step) {
                if (step == taken_at) {
                    used.take();
                } else if (step == given_back_at) {
                    used.give_back();
                }
            },
            copy_taken));
        const auto taken = copy_name(3, first_start + 2 * minute_ms);
        auto after = names();
        EXPECT_EQ(after.erase(taken), copy_taken ? 1u : 0u);
        EXPECT_EQ(after, before);
        EXPECT_EQ(file_bytes(paths.copies / pins_file_name), pins);
        EXPECT_EQ(file_bytes(paths.copies / series_file_name),
                  copy_taken ? series_text({3, taken}) : series);
    }
}

// The keep rule walks the series in its order (days by the local time of
// the tests, UTC), whatever the dates: a clock set back by hours or years
// never drops every copy.
TEST(copy_keeping, TheFreshCopyStaysWithTheNewestOfTheTwoDaysBeforeItsOwn)
{
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const auto copy = [](std::int64_t sequence, std::int64_t at) {
        return store_copy{copy_name(sequence, at), sequence, at, local_day_of(at)};
    };
    const std::int64_t day3 = first_start + 3 * day_ms;
    const struct {
        std::string what;
        std::vector<store_copy> older; // newest first
        std::int64_t fresh_at = day3;
        std::vector<std::string> dropped;
        std::size_t also_newest = 0;
    } cases[] = {
        {"several starts a day: the last of each day stays, none of the fresh one's day",
         {copy(6, day3 - 2 * hour_ms), copy(5, first_start + 2 * day_ms + hour_ms),
          copy(4, first_start + 2 * day_ms), copy(3, first_start + day_ms + hour_ms),
          copy(2, first_start + day_ms), copy(1, first_start)},
         day3,
         {copy_name(6, day3 - 2 * hour_ms), copy_name(4, first_start + 2 * day_ms),
          copy_name(2, first_start + day_ms), copy_name(1, first_start)}},
        {"days without a start do not count",
         {copy(2, first_start - 30 * day_ms), copy(1, first_start - 60 * day_ms)},
         day3,
         {}},
        // Taken while the clock was half a year ahead, then two days by the right clock.
        {"a copy dated ahead is one day like any other, in the order it was taken",
         {copy(3, first_start + day_ms), copy(2, first_start + 180 * day_ms), copy(1, first_start)},
         day3,
         {copy_name(1, first_start)}},
        {"and it goes once two later-taken days are kept",
         {copy(4, first_start + 2 * day_ms), copy(3, first_start + day_ms),
          copy(2, first_start + 180 * day_ms)},
         day3,
         {copy_name(2, first_start + 180 * day_ms)}},
        {"one dated two years ahead claims a day like any other",
         {copy(3, first_start + 2 * day_ms), copy(2, first_start + 730 * day_ms),
          copy(1, first_start + day_ms)},
         day3,
         {copy_name(1, first_start + day_ms)}},
        {"a clock set back two years: the two days before stay",
         {copy(3, day3 - hour_ms), copy(2, first_start + 2 * day_ms),
          copy(1, first_start + day_ms)},
         day3 - 730 * day_ms,
         {copy_name(1, first_start + day_ms)}},
        {"a clock set back 7 hours: the copy of the day before it in the series goes",
         {copy(2, day3 + hour_ms), copy(1, first_start + 2 * day_ms)},
         day3 + hour_ms - 7 * hour_ms,
         {copy_name(2, day3 + hour_ms)}},
        {"copies named by their time go by their dates, one dated after now after the others",
         {copy(1, first_start - 2 * day_ms), copy(0, first_start + 5 * day_ms),
          copy(0, first_start - day_ms), copy(0, first_start - 3 * day_ms)},
         day3,
         {copy_name(0, first_start + 5 * day_ms), copy_name(0, first_start - 3 * day_ms)}},
        {"kept besides: the newest few, whatever their days",
         {copy(6, day3 - hour_ms), copy(5, day3 - 2 * hour_ms), copy(4, day3 - 3 * hour_ms),
          copy(3, day3 - 4 * hour_ms), copy(2, day3 - 5 * hour_ms), copy(1, day3 - 6 * hour_ms)},
         day3,
         {copy_name(2, day3 - 5 * hour_ms), copy_name(1, day3 - 6 * hour_ms)},
         4},
    };
    for (const auto& [what, older, fresh_at, dropped, also_newest] : cases) {
        SCOPED_TRACE(what);
        const auto fresh = copy(older.front().sequence + 1, fresh_at);
        auto copies = older;
        copies.push_back(fresh);
        // One more not of the series, which is never dropped.
        copies.push_back(copy(999999, first_start));
        const auto order =
            order_copies(copies, series_record{fresh.sequence, fresh.file.string()}, fresh_at);
        std::vector<std::string> names;
        for (const auto& file : copies_to_drop(order, fresh, also_newest)) {
            names.push_back(file.string());
        }
        EXPECT_EQ(names, dropped);
    }
}

// A link named as a copy, to a store elsewhere, is no copy: it decides no
// sequence, is never compared, put back or dropped, and where it leads is
// left as it is.
TEST_F(copy_keeping_test, ALinkNamedAsACopyIsNoCopy)
{
    const auto outside = dir.path() / "outside.sqlite";
    write_items(outside, {{record_key, wrong_shaped_record}});
    const auto outside_bytes = file_bytes(outside);
    std::filesystem::create_directories(paths.copies);
    const auto link = paths.copies / copy_name(99, first_start - 5 * day_ms);
    std::filesystem::create_symlink(outside, link);

    write_items(paths.database, {{record_key, whole_record}});
    for (int day = 0; day < 4; ++day) {
        const auto done = prepare_store(paths, first_start + day * day_ms);
        ASSERT_TRUE(done && done->copy_taken);
        EXPECT_EQ(done->copy_taken->sequence, day + 1);
    }
    EXPECT_TRUE(pinned_copies(paths).empty());
    write_bytes(paths.database, "");
    const auto done = prepare_store(paths, first_start + 4 * day_ms);
    ASSERT_TRUE(done && done->restored);
    EXPECT_EQ(read_items(paths.database).at(record_key), whole_record);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(file_bytes(outside), outside_bytes);
}

} // namespace
} // namespace quillamo::learner_data
