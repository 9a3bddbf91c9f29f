// The one order of the copies: by the series this data home took, whatever
// a clock said, and a copy not of the series after all of it.

#include <gtest/gtest.h>

#include <algorithm>

#include "base/open_beneath.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/copy_series.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/family_records.hpp"
#include "learner_data/testing/page_start.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data {
namespace {

using namespace testing;

store_copy copy_at(std::int64_t sequence, std::int64_t at)
{
    return {copy_name(sequence, at), sequence, at, local_day_of(at)};
}

std::vector<std::string> names_of(const std::vector<store_copy>& copies)
{
    std::vector<std::string> names;
    for (const auto& copy : copies) {
        names.push_back(copy.file.filename().string());
    }
    return names;
}

using copy_series_test = family_home_test;

TEST(copy_series, OneOrderForEveryUse)
{
    const std::int64_t t = first_start;
    const auto recorded = [](std::int64_t sequence, std::int64_t at) {
        return std::optional(series_record{sequence, copy_name(sequence, at)});
    };
    const struct {
        std::string what;
        std::vector<store_copy> copies;
        std::optional<series_record> series;
        std::vector<std::string> in_order, not_of_series;
    } cases[] = {
        {"a clock set back: the sequence decides, not the dates",
         {copy_at(2, t), copy_at(3, t - 7 * hour_ms), copy_at(1, t - 800 * day_ms)},
         recorded(3, t - 7 * hour_ms),
         {copy_name(3, t - 7 * hour_ms), copy_name(2, t), copy_name(1, t - 800 * day_ms)},
         {}},
        {"two copies sharing a time: the sequence breaks the tie",
         {copy_at(5, t), copy_at(6, t)},
         recorded(6, t),
         {copy_name(6, t), copy_name(5, t)},
         {}},
        {"named by their time: above the newest copy dated before, after all when dated ahead",
         {copy_at(0, t - day_ms), copy_at(1, t - 5 * day_ms), copy_at(0, t + day_ms),
          copy_at(0, t - 6 * day_ms), copy_at(2, t - 3 * hour_ms)},
         recorded(2, t - 3 * hour_ms),
         {copy_name(2, t - 3 * hour_ms), copy_name(0, t - day_ms), copy_name(1, t - 5 * day_ms),
          copy_name(0, t + day_ms), copy_name(0, t - 6 * day_ms)},
         {}},
        {"past the record, the run goes on in steps of at most the widest gap",
         {copy_at(5, t - 3 * day_ms), copy_at(5 + widest_gap_in_run, t - 2 * day_ms),
          copy_at(6 + 2 * widest_gap_in_run, t - day_ms)},
         recorded(5, t - 3 * day_ms),
         {copy_name(5 + widest_gap_in_run, t - 2 * day_ms), copy_name(5, t - 3 * day_ms),
          copy_name(6 + 2 * widest_gap_in_run, t - day_ms)},
         {copy_name(6 + 2 * widest_gap_in_run, t - day_ms)}},
        {"above the recorded sequence: after every copy of the series, whatever its date",
         {copy_at(999999, t - day_ms), copy_at(3, t), copy_at(2, t - day_ms),
          copy_at(1000000, t + 20 * day_ms)},
         recorded(3, t),
         {copy_name(3, t), copy_name(2, t - day_ms), copy_name(1000000, t + 20 * day_ms),
          copy_name(999999, t - day_ms)},
         {copy_name(1000000, t + 20 * day_ms), copy_name(999999, t - day_ms)}},
        {"at the recorded sequence the recorded copy first, then by time",
         {copy_at(largest_copy_sequence, t + day_ms), copy_at(largest_copy_sequence, t),
          copy_at(largest_copy_sequence, t - day_ms)},
         recorded(largest_copy_sequence, t - day_ms),
         {copy_name(largest_copy_sequence, t - day_ms),
          copy_name(largest_copy_sequence, t + day_ms), copy_name(largest_copy_sequence, t)},
         {}},
        {"no record: a copy far past the run of the others is none of the series",
         {copy_at(3, t), copy_at(2, t - day_ms), copy_at(999999, t - day_ms)},
         std::nullopt,
         {copy_name(3, t), copy_name(2, t - day_ms), copy_name(999999, t - day_ms)},
         {copy_name(999999, t - day_ms)}},
        {"no record: the run holding the most copies, what stands below it with it",
         {copy_at(1, t - 3 * day_ms), copy_at(5000, t - 2 * day_ms), copy_at(5001, t - day_ms)},
         std::nullopt,
         {copy_name(5001, t - day_ms), copy_name(5000, t - 2 * day_ms),
          copy_name(1, t - 3 * day_ms)},
         {}},
    };
    for (const auto& [what, copies, series, in_order, not_of_series] : cases) {
        SCOPED_TRACE(what);
        const auto order = order_copies(copies, series, t);
        EXPECT_EQ(names_of(in_restore_order(order)), in_order);
        EXPECT_EQ(names_of(order.strays), not_of_series);
        EXPECT_EQ(order.known, series.has_value());
    }
}

TEST(copy_series, TheRecordIsReadOnlyInTheFormItIsWritten)
{
    const series_record record{42, copy_name(42, first_start)};
    EXPECT_EQ(series_text(record),
              R"({"sequence":42,"copy":"storage-000042-2026-12-15T12-00-00.000Z.sqlite"})");
    EXPECT_EQ(read_series_text(series_text(record)), record);
    const auto with = [](const std::string& sequence, const std::string& copy) {
        return R"({"sequence":)" + sequence + R"(,"copy":")" + copy + R"("})";
    };
    for (const std::string& other :
         {with("41", record.copy), with("42.0", record.copy), with("\"42\"", record.copy),
          with("-42", record.copy), with("0", copy_name(0, first_start)),
          with("42", "../" + record.copy), with("42", "storage-42-2026-12-15T12-00-00.000Z.sqlite"),
          with("18446744073709551658", record.copy), std::string(R"({"sequence":42})"),
          std::string("[42]"), std::string("{"), std::string()}) {
        EXPECT_FALSE(read_series_text(other)) << other;
    }
}

// A family's day: an older release's copy from before it (An at 0 coins),
// named by its time alone while the clock ran a day ahead, then three
// starts, An 0 coins in the first session's copy, then 100. The clock is
// then set back (or was ahead and is put right, or its battery died): every
// copy is dated after the start that finds An's progress cut. The copy
// holding it whole is offered first all the same, the older release's copy,
// dated after that start, after the others; no start drops every copy, and
// starts later, the clock right again, An still has his 100 coins.
TEST_F(copy_series_test, AClockSetBackNeverCostsTheNewestWholeCopy)
{
    const struct {
        std::string what;
        std::int64_t back;
    } cases[] = {
        {"7 hours", 7 * hour_ms},
        {"a day", day_ms},
        {"two years", 730 * day_ms},
    };
    for (const auto& [what, back] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        write_items(paths.copies / copy_name(0, first_start + day_ms - hour_ms), family(0));
        for (int hour = 0; hour < 3; ++hour) {
            write_items(paths.database, family(hour == 0 ? 0 : 100));
            start(first_start + hour * hour_ms);
        }
        write_items(paths.database, {{an_key, cut_an}});
        const std::int64_t set_back = first_start + 3 * hour_ms - back;

        const auto cut = start(set_back);
        ASSERT_TRUE(cut.copy_taken);
        EXPECT_EQ(cut.copy_taken->sequence, 4);
        EXPECT_EQ(sequences(), (std::vector<std::int64_t>{4, 3, 0}));
        EXPECT_EQ(text_put_back(paths, an_key, set_back), coins_record(100));
        page_start(paths, an_key, set_back, coins_record(0));
        EXPECT_EQ(coins_of_an(), 100);

        for (int later = 1; later <= 3; ++later) {
            start(set_back + later * hour_ms);
            page_start(paths, an_key, set_back + later * hour_ms, coins_record(0));
        }
        start(first_start + 7 * hour_ms);
        page_start(paths, an_key, first_start + 7 * hour_ms, coins_record(0));
        EXPECT_EQ(coins_of_an(), 100);
        EXPECT_EQ(sequences().front(), 8);
    }
}

// A copy not of the series, holding 1 coin for An, dated yesterday or 20
// days ahead: never compared, pinned, dropped, nor the cause of a drop, and
// never put back before the family's own copies, a record or the whole store.
TEST_F(copy_series_test, ACopyNotOfTheSeriesIsNeverChosenNorDropsOne)
{
    const struct {
        std::string what;
        std::int64_t dated;
    } cases[] = {
        {"dated yesterday", first_start - day_ms},
        {"dated 20 days ahead", first_start + 20 * day_ms},
    };
    for (const auto& [what, dated] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        write_items(paths.database, family(0));
        start(first_start); // the first session's copy
        write_items(paths.database, family(100));
        start(first_start + hour_ms);
        const auto newest = paths.copies / copy_name(2, first_start + hour_ms);
        const auto stray = paths.copies / copy_name(999999, dated);
        write_items(stray, family(1));

        // The whole store damaged: the family's newest copy is put back.
        write_bytes(paths.database, "");
        const auto restored = start(first_start + 2 * hour_ms).restored;
        ASSERT_TRUE(restored);
        EXPECT_EQ(restored->file, newest);
        EXPECT_EQ(coins_of_an(), 100);

        // An's progress cut.
        write_items(paths.database, {{an_key, cut_an}});
        const auto taken = start(first_start + 3 * hour_ms).copy_taken;
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->sequence, 3);
        EXPECT_TRUE(std::filesystem::exists(newest));
        EXPECT_TRUE(std::filesystem::exists(stray));
        for (const auto& pinned : pinned_copies(paths)) {
            EXPECT_NE(pinned.taken_at_ms, dated);
        }
        EXPECT_EQ(text_put_back(paths, an_key, first_start + 3 * hour_ms), coins_record(100));
    }
}

// A data home whose series is not recorded (copies taken by an older
// release, or its record lost or no record file): the start trusts no
// name to be the newest enough to drop it, keeps the newest few, and
// records the series from then on.
TEST_F(copy_series_test, WithoutItsRecordTheNewestCopiesStay)
{
    const auto record = paths.copies / std::string(series_file_name);
    const struct {
        std::string what;
        std::function<void()> lose;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(record); }},
        {"not a record", [&] { write_bytes(record, R"({"sequence":"3"})"); }},
        {"a folder",
         [&] {
             std::filesystem::remove(record);
             std::filesystem::create_directory(record);
         }},
    };
    for (const auto& [what, lose] : cases) {
        SCOPED_TRACE(what);
        std::filesystem::remove_all(paths.copies);
        write_items(paths.database, family(100));
        for (int hour = 0; hour < 5; ++hour) {
            start(first_start + hour * hour_ms);
        }
        ASSERT_EQ(sequences(), std::vector<std::int64_t>{5});
        // Four more the same day by an older release, which took no record.
        for (int sequence = 6; sequence <= 9; ++sequence) {
            write_items(paths.copies / copy_name(sequence, first_start + sequence * hour_ms),
                        family(100));
        }
        lose();
        const auto taken = start(first_start + 10 * hour_ms).copy_taken;
        ASSERT_TRUE(taken);
        EXPECT_EQ(taken->sequence, 10);
        EXPECT_EQ(sequences(), (std::vector<std::int64_t>{10, 9, 8, 7, 6}));
        const auto folder = open_folder_beneath(paths.copies, {});
        ASSERT_TRUE(folder);
        EXPECT_EQ(read_series(folder->get()).value_or(std::nullopt),
                  std::optional(series_record{10, taken->file.filename().string()}));

        // Recorded again: the keep rule drops the others of the day.
        start(first_start + 11 * hour_ms);
        EXPECT_EQ(sequences(), std::vector<std::int64_t>{11});
    }
}

} // namespace
} // namespace quillamo::learner_data
