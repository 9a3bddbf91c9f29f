// The series runs on past its record: through the copies an older release
// took after it, without a record, and past a record that cannot be read.
// An's progress is cut at each start that matters, and the page puts it
// back from the copies in the order the host offers them.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "learner_data/copy_keeping.hpp"
#include "learner_data/copy_series.hpp"
#include "learner_data/store_connection.hpp"
#include "learner_data/testing/family_records.hpp"
#include "learner_data/testing/page_start.hpp"
#include "learner_data/testing/socket_file.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data {
namespace {

using namespace testing;

class copy_run_test : public family_home_test {
protected:
    std::filesystem::path record_file() const { return paths.copies / series_file_name; }

    std::optional<series_record> record()
    {
        const auto text = read_series_text(file_bytes(record_file()));
        return text ? text : std::nullopt;
    }

    bool no_sequence_twice()
    {
        const auto taken = sequences();
        return std::set(taken.begin(), taken.end()).size() == taken.size();
    }

    // Cuts An's progress, starts at `at`, and lets the page put it back.
    preparation start_with_an_cut(std::int64_t at)
    {
        write_items(paths.database, {{an_key, cut_an}});
        auto done = start(at);
        page_start(paths, an_key, at, coins_record(0));
        return done;
    }
};

// Copies taken after the record by an older release (numbered on from the
// largest there, with the gaps its keep rule leaves, or named by their
// time) are the family's: the newest holds An's progress, the fresh copy is
// numbered past them, and the copy put back from is not dropped.
TEST_F(copy_run_test, CopiesTakenAfterTheRecordAreTheFamilys)
{
    struct copy_planted {
        std::int64_t sequence;
        std::int64_t hour; // of the first start's day
        int an;
    };
    const struct {
        std::string what;
        std::vector<copy_planted> copies;
        std::int64_t recorded; // the copy recorded was taken at that hour
        int an_back;
        std::int64_t fresh;
    } cases[] = {
        {"an older release's two sessions", {{5, 5, 150}, {6, 6, 150}, {7, 7, 200}}, 5, 200, 8},
        {"the record naming the oldest copy", {{2, 2, 0}, {4, 4, 100}, {5, 5, 150}}, 2, 150, 6},
        {"a copy at the record's next number", {{5, 5, 150}, {6, 6, 200}}, 5, 200, 7},
        {"a gap an older release's keep rule left", {{5, 5, 150}, {9, 9, 200}}, 5, 200, 10},
        {"the recorded copy dropped by an older release", {{3, 3, 100}, {6, 6, 200}}, 5, 200, 7},
        {"a copy named by its time, taken after the record", {{5, 5, 150}, {0, 6, 200}}, 5, 200, 6},
        {"a copy far past the run", {{5, 5, 150}, {999999, -24, 1}}, 5, 150, 6},
    };
    for (const auto& [what, copies, recorded, an_back, fresh] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        for (const auto& [sequence, hour, an] : copies) {
            write_items(paths.copies / copy_name(sequence, first_start + hour * hour_ms),
                        family(an));
        }
        write_bytes(record_file(),
                    series_text({recorded, copy_name(recorded, first_start + recorded * hour_ms)}));
        write_items(paths.database, family(250));

        const auto done = start_with_an_cut(first_start + 10 * hour_ms);
        ASSERT_TRUE(done.copy_taken);
        EXPECT_EQ(done.copy_taken->sequence, fresh);
        EXPECT_TRUE(no_sequence_twice());
        EXPECT_EQ(coins_of_an(), an_back);
        for (const auto& [sequence, hour, an] : copies) {
            if (an == an_back || sequence == 999999) {
                EXPECT_TRUE(std::filesystem::exists(
                    paths.copies / copy_name(sequence, first_start + hour * hour_ms)))
                    << sequence;
            }
        }
    }
}

// The record lost (deleted, or garbage) beside a copy planted far ahead,
// holding An at 1 coin: at each of four starts An's cut progress comes back
// from the family's copies, the series goes on from them, and the planted
// copy stays as it is, never put back.
TEST_F(copy_run_test, WithoutARecordACopyFarAheadIsNoneOfTheSeries)
{
    const struct {
        std::string what;
        std::function<void(const std::filesystem::path&)> lose;
    } cases[] = {
        {"deleted", [](const std::filesystem::path& file) { std::filesystem::remove(file); }},
        {"garbage", [](const std::filesystem::path& file) { write_bytes(file, "{\"seq"); }},
    };
    for (const auto& [what, lose] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        write_items(paths.database, family(150));
        for (int day = 3; day >= 1; --day) {
            start(first_start - day * day_ms);
        }
        lose(record_file());
        const auto planted = paths.copies / copy_name(999999, first_start - day_ms);
        write_items(planted, family(1));

        for (int again = 0; again < 4; ++again) {
            SCOPED_TRACE(again);
            const auto done = start_with_an_cut(first_start + again * hour_ms);
            EXPECT_EQ(coins_of_an(), 150);
            ASSERT_TRUE(done.copy_taken);
            EXPECT_EQ(done.copy_taken->sequence, 4 + again);
            EXPECT_EQ(record().value_or(series_record{}).sequence, 4 + again);
            EXPECT_EQ(read_items(planted).at(an_key), coins_record(1));
        }
    }
}

// A record that cannot be opened (a socket at its name gives ENXIO, as a
// failing disk's EIO or another owner's EACCES do), once or at every start
// of four days, An 10 coins richer each day: only the first start takes no
// copy; the record is then taken as lost, and An's cut progress comes back
// with the last day's coins.
TEST_F(copy_run_test, ARecordThatCannotBeOpenedStopsOneStartOnly)
{
    const struct {
        std::string what;
        bool each_start;
    } cases[] = {
        {"once", false},
        {"before each start", true},
    };
    for (const auto& [what, each_start] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        write_items(paths.database, family(100));
        start(first_start);
        plant_socket(record_file());

        std::vector<bool> taken;
        for (int day = 1; day <= 4; ++day) {
            if (each_start) {
                plant_socket(record_file());
            }
            write_items(paths.database, family(100 + 10 * day));
            taken.push_back(start(first_start + day * day_ms).copy_taken.has_value());
        }
        EXPECT_EQ(taken, (std::vector<bool>{false, true, true, true}));
        EXPECT_TRUE(no_sequence_twice());

        // Put right, and An's progress cut.
        if (std::filesystem::is_socket(record_file())) {
            std::filesystem::remove(record_file());
        }
        start_with_an_cut(first_start + 5 * day_ms);
        EXPECT_EQ(coins_of_an(), 140);
    }
}

// The start that cannot read the record marks so and takes no copy, nor
// does it when it tries again; a later start takes it as lost whatever its
// clock says, and a record that reads again is the series' as before. A full
// disk takes no copy and loses nothing: at the later start the one after
// takes the copy, and at the first the mark is not made, so the next is the
// first. A link at the mark's name is written over, never followed.
TEST_F(copy_run_test, OnlyALaterStartTakesAnUnreadableRecordAsLost)
{
    struct try_to_copy {
        std::int64_t at;
        std::int64_t started; // the start it is for
        bool disk_full = false;
        bool put_right = false; // the record as it was, before it
        bool copy = false;      // taken
    };
    const std::int64_t t = first_start;
    const struct {
        std::string what;
        std::vector<try_to_copy> tries;
    } cases[] = {
        {"the same start trying again",
         {{t, t}, {t + hour_ms, t}, {t + day_ms, t + day_ms, false, false, true}}},
        {"a later start, its clock set back",
         {{t, t}, {t - day_ms, t - day_ms, false, false, true}}},
        {"the record read again", {{t, t}, {t + day_ms, t + day_ms, false, true, true}}},
        {"a later start on a full disk",
         {{t, t},
          {t + day_ms, t + day_ms, true},
          {t + 2 * day_ms, t + 2 * day_ms, false, false, true}}},
        {"the first start on a full disk",
         {{t, t, true},
          {t + day_ms, t + day_ms},
          {t + 2 * day_ms, t + 2 * day_ms, false, false, true}}},
    };
    const auto outside = dir.path() / "outside";
    for (const auto& [what, tries] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        write_items(outside, family(1));
        write_items(paths.database, family(100));
        start(t - day_ms);
        const auto recorded = file_bytes(record_file());
        plant_socket(record_file());
        std::filesystem::create_symlink(outside, paths.copies / series_unread_file_name);
        for (const auto& [at, started, disk_full, put_right, copy] : tries) {
            if (put_right) {
                std::filesystem::remove(record_file());
                write_bytes(record_file(), recorded);
            }
            const pid_t child = ::fork();
            if (child == 0) {
                if (disk_full) {
                    ::signal(SIGXFSZ, SIG_IGN);
                    const rlimit none{0, RLIM_INFINITY};
                    ::setrlimit(RLIMIT_FSIZE, &none);
                }
                auto store = store_connection::open(paths.database, on_close::keep_log);
                std::_Exit(store && keep_copy(*store, paths, at, {}, started) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status) == 0, copy) << at - t;
        }
        EXPECT_EQ(sequences().front(), 2);
        EXPECT_EQ(read_items(paths.copies / copy_name(1, t - day_ms)), family(100));
        EXPECT_EQ(read_items(outside), family(1));
        const bool read_again = tries.back().put_right;
        EXPECT_TRUE(record());
        EXPECT_EQ(std::filesystem::exists(paths.copies / series_unread_file_name), !read_again);
    }
}

} // namespace
} // namespace quillamo::learner_data
