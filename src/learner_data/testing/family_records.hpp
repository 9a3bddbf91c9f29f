#pragma once

// Test support: a family's records (An and Bình, their coins), An's
// progress cut short as the damage a start finds, and a data home whose
// starts prepare the store.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "learner_data/store_copies.hpp"
#include "learner_data/store_paths.hpp"
#include "learner_data/store_preparation.hpp"
#include "learner_data/testing/store_fixture.hpp"
#include "learner_data/testing/store_home_test.hpp"

namespace quillamo::learner_data::testing {

inline const std::string an_key = "profile:an:quillamo-lop1-progress";
inline const std::string binh_key = "profile:binh:quillamo-lop1-progress";
inline const std::string registry_key = "quillamo-profiles-raw";

inline std::string coins_record(int coins)
{
    return R"({"state":{"coins":)" + std::to_string(coins) + R"(},"version":0})";
}

// An with `an` coins and Bình with 200.
inline items family(int an)
{
    return {{registry_key, R"({"profiles":[{"id":"an","name":"An"},{"id":"binh","name":"Bình"}]})"},
            {an_key, coins_record(an)},
            {binh_key, coins_record(200)}};
}

inline const std::string cut_an = coins_record(100).substr(0, 20);

// An's coins in the store (or copy) at `database`; -1 when they do not read.
inline int coins_of_an(const std::filesystem::path& database)
{
    auto record = nlohmann::json::parse(read_items(database)[an_key], nullptr, false);
    return record.is_object() && record["state"].is_object() ? record["state"].value("coins", -1)
                                                             : -1;
}

class family_home_test : public store_home_test {
protected:
    preparation start(std::int64_t at)
    {
        auto done = prepare_store(paths, at);
        EXPECT_TRUE(done) << done.error();
        return done.value_or(preparation{});
    }

    // The copies' sequences, newest first.
    std::vector<std::int64_t> sequences()
    {
        std::vector<std::int64_t> kept;
        for (const auto& copy : list_copies(paths.copies)) {
            kept.push_back(copy.sequence);
        }
        return kept;
    }

    int coins_of_an() { return testing::coins_of_an(paths.database); }
};

} // namespace quillamo::learner_data::testing
