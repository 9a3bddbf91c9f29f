#pragma once

// The copies of the learner's store: one file per copy, named after the
// moment it was taken (UTC, so names sort by time).

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::learner_data {

class store_connection;

struct store_copy {
    std::filesystem::path file;
    std::int64_t taken_at_ms = 0; // since 1970, from the name
    std::int64_t local_day = 0;   // the calendar day it was taken, in local time
};

// "2026-12-14T08-15-00.123Z" for that moment (UTC, a valid file name part).
std::string time_stamp(std::int64_t ms);
// "storage-" + its time stamp + ".sqlite".
std::string copy_name(std::int64_t taken_at_ms);
// The moment a copy name stands for; nothing for any other name.
std::optional<std::int64_t> copy_time(std::string_view name);
// A day number (year, month, day in local time) for the keep rule.
std::int64_t local_day_of(std::int64_t ms);

// The copies in `folder`, newest first; other files are ignored.
std::vector<store_copy> list_copies(const std::filesystem::path& folder);

// Which copies go once `fresh` (this start's) is taken: it stays, and of the
// others, newest first, one per local day while fewer than three are kept.
std::vector<std::filesystem::path> copies_to_drop(const std::vector<store_copy>& copies,
                                                  const std::filesystem::path& fresh);

// Writes a copy of the connected store into `folder` (created 0700 when
// missing) through a temporary file that is flushed and renamed into place.
std::expected<store_copy, std::string>
take_copy(store_connection& store, const std::filesystem::path& folder, std::int64_t now_ms);

} // namespace quillamo::learner_data
