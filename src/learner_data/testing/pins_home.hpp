#pragma once

// Test support: a data home whose starts take copies of a child's progress
// record, for the tests of the copies kept for a record (copy_pins.hpp).

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "learner_data/copy_pins.hpp"
#include "learner_data/store_copies.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/store_fixture.hpp"
#include "learner_data/testing/store_home_test.hpp"

namespace quillamo::learner_data::testing {

inline const std::string progress_key = "profile:p1:quillamo-lop1-progress";

inline std::string progress(int coins)
{
    return R"({"state":{"coins":)" + std::to_string(coins) +
           R"(,"lessons":{"g1-l1":{"stars":3}}},"version":0})";
}

inline const std::string cut_record = progress(100).substr(0, 40);

// The progress record of another child.
inline std::string other_progress_key(int i)
{
    return "profile:c" + std::to_string(i) + ":progress";
}

class pins_home_test : public store_home_test {
protected:
    void start(std::int64_t at)
    {
        auto done = prepare_store(paths, at);
        ASSERT_TRUE(done && done->copy_taken) << (done ? "no copy" : done.error());
    }

    void store(const items& values) { write_items(paths.database, values); }

    // The progress record at 100 coins, and `others` other records.
    void store_progress_and_others(int others)
    {
        items values{{progress_key, progress(100)}};
        for (int i = 0; i < others; ++i) {
            values[other_progress_key(i)] = progress(i);
        }
        store(values);
    }

    std::vector<std::int64_t> copy_times()
    {
        std::vector<std::int64_t> times;
        for (const auto& copy : list_copies(paths.copies)) {
            times.push_back(copy.taken_at_ms);
        }
        return times;
    }
};

} // namespace quillamo::learner_data::testing
