#pragma once

// Test support: what the page does at a start with a record it cannot read
// whole, as far as the host's copies go. It takes the first copy, in the
// order the host offers them, that holds the record whole, keeps its own
// text aside (an absent record's as an empty text), and stores the copy's
// text, or else the record's defaults. It does so right after the host's
// start, so the copies are ordered at that start's time, as the program
// orders them when the page asks (a copy named by its time alone and dated
// after it comes after the others). Here a record reads whole when it is a
// JSON object: the damaged texts of the tests are cut short.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "learner_data/copy_records.hpp"
#include "learner_data/testing/store_fixture.hpp"

namespace quillamo::learner_data::testing {

inline bool reads_whole(const std::optional<std::string>& text)
{
    return text && nlohmann::json::parse(*text, nullptr, false).is_object();
}

// The text the page would put back for `key` after the start at `now_ms`:
// that of the first copy offered that holds it whole; none when no copy does.
inline std::optional<std::string> text_put_back(const store_paths& paths, const std::string& key,
                                                std::int64_t now_ms)
{
    const auto copies = records_in_copies(paths, {key}, now_ms);
    EXPECT_TRUE(copies) << copies.error();
    for (const auto& copy : copies.value_or(std::vector<copy_records>{})) {
        if (reads_whole(copy.records.at(key))) {
            return copy.records.at(key);
        }
    }
    return std::nullopt;
}

// The page's start for `key`, after the host's start at `now_ms`: a record
// the store does not hold whole is kept aside under "<key>:unreadable:<n>"
// and replaced by the text put back, or else by `defaults` (none: it stays
// as it is).
inline void page_start(const store_paths& paths, const std::string& key, std::int64_t now_ms,
                       const std::optional<std::string>& defaults = std::nullopt)
{
    const auto stored = read_items(paths.database);
    const auto found = stored.find(key);
    const auto text =
        found == stored.end() ? std::nullopt : std::optional<std::string>(found->second);
    if (reads_whole(text)) {
        return;
    }
    const auto back = text_put_back(paths, key, now_ms);
    if (!back && !defaults) {
        return;
    }
    std::size_t asides = 0;
    for (const auto& [other, _] : stored) {
        asides += other.starts_with(key + ":unreadable:") ? 1 : 0;
    }
    write_items(paths.database,
                {{key + ":unreadable:" + std::to_string(asides + 1), text.value_or("")},
                 {key, back.value_or(defaults.value_or(""))}});
}

} // namespace quillamo::learner_data::testing
