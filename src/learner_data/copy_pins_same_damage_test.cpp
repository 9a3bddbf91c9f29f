// The same damage of a record found again after play: the copy that holds
// the play is kept beside the one from before the first damage, through the
// store's preparation at start-up.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "base/atomic_write.hpp"
#include "base/open_beneath.hpp"
#include "bridge/testing/test_app_handle.hpp"
#include "learner_data/copy_keeping.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/store_connection.hpp"
#include "learner_data/testing/page_start.hpp"
#include "learner_data/testing/pins_home.hpp"
#include "learner_data/testing/start_times.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data {
namespace {

using namespace testing;

class same_damage_test : public pins_home_test {
protected:
    // The coins of the progress record stored; -1 where it reads as none.
    int stored_coins()
    {
        const auto stored = read_items(paths.database);
        const auto found = stored.find(progress_key);
        const auto record = found == stored.end()
                                ? nlohmann::json()
                                : nlohmann::json::parse(found->second, nullptr, false);
        const auto coins = record.is_object() ? record["state"]["coins"] : nlohmann::json();
        return coins.is_number_integer() ? coins.get<int>() : -1;
    }

    // Six starts of one day, each followed by the page's start: the child's
    // play (10 coins more) before starts 1, 3 and 5, the progress record
    // damaged before the others (`first` stored before start 2, `again`
    // before 4 and 6; none: the record removed). `before` is told each
    // start's number before it runs. Answers the coins after each start.
    std::vector<int> play_and_damage(const std::optional<std::string>& first,
                                     const std::optional<std::string>& again,
                                     const std::function<void(int)>& before = {})
    {
        std::vector<int> coins;
        for (int n = 1; n <= 6; ++n) {
            const auto damage = n == 2 ? first : again;
            if (n % 2 == 1) {
                store({{progress_key, progress(150 + 5 * (n + 1))}});
            } else if (damage) {
                store({{progress_key, *damage}});
            } else {
                remove_items(paths.database, {progress_key});
            }
            if (before) {
                before(n);
            }
            const std::int64_t at = first_start + n * hour_ms;
            start(at);
            page_start(paths, progress_key, at);
            coins.push_back(stored_coins());
        }
        return coins;
    }

    // A start at `at` in a child killed once it has reached `steps` steps
    // (keep_step); answers whether it ended of itself before.
    bool start_killed_after(std::int64_t at, int steps)
    {
        const pid_t child = ::fork();
        if (child == 0) {
            int reached = 0;
            auto opened = store_connection::open(paths.database, on_close::keep_log);
            if (opened) {
                (void)keep_copy(*opened, paths, at, [&reached, steps](keep_step) {
                    if (reached++ == steps) {
                        ::raise(SIGKILL);
                    }
                });
            }
            std::_Exit(0);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        return WIFEXITED(status);
    }
};

// Each damage comes back with the play before it: the coins after each of
// the six starts of play_and_damage.
const std::vector<int> play_kept{160, 160, 170, 170, 180, 180};

// The progress record cut to the same 40 characters at each damage.
const std::string same_cut = progress(150).substr(0, 40);

// The same damage at starts 2, 4 and 6 of one day, with play before starts
// 1, 3 and 5: each start that finds it again keeps the copy compared, which
// holds the play since the last, beside the copy from before the first
// (whose pinned text is back in place).
TEST_F(same_damage_test, TheSameDamageAgainKeepsThePlayBeforeIt)
{
    const struct {
        std::string what;
        std::optional<std::string> first, again;
    } cases[] = {
        {"cut to the same 40 characters", same_cut, same_cut},
        {"cut, then with a space after it", same_cut, same_cut + " "},
        {"emptied", "", ""},
        {"removed", std::nullopt, std::nullopt},
    };
    for (const auto& [what, first, again] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        EXPECT_EQ(play_and_damage(first, again), play_kept);
        // Kept: the copy this start took, and those of starts 1, 3 and 5.
        EXPECT_EQ(copy_times().size(), 4U);
    }
}

// The pins file lost, no pins file or a folder when the damage comes
// again, or left by a release that kept one pin a key: the play before each
// damage still comes back. That release reads the pins written as its own
// and keeps the last pin of a key, the newest.
TEST_F(same_damage_test, TheSameDamageAgainKeepsThePlayWhateverThePinsFile)
{
    const auto one_pin_a_key = [](const std::filesystem::path& file) {
        const auto folder = open_folder_beneath(file.parent_path(), {});
        ASSERT_TRUE(folder);
        const auto pins = read_pins(folder->get());
        ASSERT_TRUE(pins);
        std::map<std::string, copy_pin> last;
        for (const auto& pin : *pins) {
            last.insert_or_assign(pin.key, pin);
        }
        ASSERT_EQ(last.size(), 1U);
        EXPECT_EQ(last.at(progress_key).copy, copy_name(3, first_start + 3 * hour_ms));
        ASSERT_TRUE(write_pins(folder->get(), {last.at(progress_key)}));
    };
    const struct {
        std::string what;
        int start;
        std::function<void(const std::filesystem::path&)> fault;
    } cases[] = {
        {"missing", 4, [](const auto& file) { std::filesystem::remove(file); }},
        {"not JSON", 4, [](const auto& file) { write_bytes(file, "{\"pins\":[{"); }},
        {"a folder", 4,
         [](const auto& file) {
             std::filesystem::remove(file);
             std::filesystem::create_directories(file / "inside");
         }},
        {"one pin a key", 6, one_pin_a_key},
    };
    for (const auto& [what, at_start, fault] : cases) {
        SCOPED_TRACE(what);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        EXPECT_EQ(play_and_damage(same_cut, same_cut,
                                  [&](int n) {
                                      if (n == at_start) {
                                          fault(paths.copies / pins_file_name);
                                      }
                                  }),
                  play_kept);
    }
}

// The start that finds the damage again killed after each of its steps (its
// pins written and its copy not yet in place among them), then started
// again: the copy holding the play before the damage is kept all the same.
TEST_F(same_damage_test, AStopAtEachStepOfTheSameDamageAgainLosesNoPlay)
{
    bool ended = false;
    int steps = 0;
    for (; !ended; ++steps) {
        SCOPED_TRACE(steps);
        const quillamo::testing::temp_folder home;
        paths = store_paths_in(home.path());
        EXPECT_EQ(play_and_damage(same_cut, same_cut,
                                  [&](int n) {
                                      if (n == 4) {
                                          ended = start_killed_after(
                                              first_start + 4 * hour_ms - hour_ms / 2, steps);
                                          remove_stale_temp_files(paths.home,
                                                                  paths.copies.filename());
                                      }
                                  }),
                  play_kept);
    }
    // Past the copy in place, and the drops after it.
    EXPECT_GT(steps, static_cast<int>(keep_step::copy_placed) + 1);
}

// Three other records changed once, then the progress record damaged the
// same way after play at each of twelve starts of one day: each damage
// comes back with the play before it, the copies stay bounded, and the
// newest pin of each record comes before a record's older ones, so the
// other records keep their copies.
TEST_F(same_damage_test, TheSameDamageAgainAndAgainKeepsTheCopiesBounded)
{
    store_progress_and_others(3);
    const auto quarter = [](int n) { return first_start + n * hour_ms / 4; };
    start(quarter(0));
    for (int i = 0; i < 3; ++i) {
        store({{other_progress_key(i), progress(1000 + i)}});
        start(quarter(1 + i));
    }
    for (int round = 1; round <= 12; ++round) {
        SCOPED_TRACE(round);
        store({{progress_key, progress(100 + 10 * round)}});
        start(quarter(2 + 2 * round));
        store({{progress_key, cut_record}});
        start(quarter(3 + 2 * round));
        page_start(paths, progress_key, quarter(3 + 2 * round));
        EXPECT_EQ(stored_coins(), 100 + 10 * round);
        std::set<std::int64_t> pinned;
        std::set<std::string> keys;
        for (const auto& copy : pinned_copies(paths)) {
            pinned.insert(copy.taken_at_ms);
            keys.insert(copy.key);
        }
        EXPECT_EQ(pinned.size(), most_pinned_copies);
        EXPECT_EQ(keys, (std::set<std::string>{progress_key, other_progress_key(0),
                                               other_progress_key(1), other_progress_key(2)}));
        // One day: the keep rule keeps the fresh copy alone.
        EXPECT_EQ(copy_times().size(), 1 + most_pinned_copies);
    }
}

} // namespace
} // namespace quillamo::learner_data
