#pragma once

// The copies of the learner's store: one self-describing file per copy,
// named after its place in the order copies were taken and the moment it
// was taken (UTC, by the clock of that moment, which may have been wrong).

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

struct store_copy {
    std::filesystem::path file;
    // The order copies were taken in, from 1; 0 for a copy an older release
    // took, named by its time alone, which its time places (order_copies).
    std::int64_t sequence = 0;
    std::int64_t taken_at_ms = 0; // since 1970, from the name
    std::int64_t local_day = 0;   // the calendar day it was taken, in local time
};

// "2026-12-14T08-15-00.123Z" for that moment (UTC, a valid file name part).
std::string time_stamp(std::int64_t ms);
// "storage-000042-" + its time stamp + ".sqlite" (the sequence has six
// digits at least); sequence 0 gives the older releases' form,
// "storage-" + time stamp + ".sqlite".
std::string copy_name(std::int64_t sequence, std::int64_t taken_at_ms);
// The largest sequence a copy name may carry: far beyond any family's number
// of starts. A name with a larger one is not a copy this program took (and
// the sequence after it could overflow), so it is ignored like any other file.
inline constexpr std::int64_t largest_copy_sequence = 999'999'999;
// The sequence and the moment a copy name stands for; nothing for any other name.
struct copy_label {
    std::int64_t sequence = 0;
    std::int64_t taken_at_ms = 0;
};
std::optional<copy_label> read_copy_name(std::string_view name);
// A day number (year, month, day in local time) for the keep rule.
std::int64_t local_day_of(std::int64_t ms);

// Opens the copies folder below the data home, following no link there;
// `make` creates it (0700, with the data home) when missing. Fails with the
// system's error text (a link there fails too).
std::expected<unique_fd, std::string> open_copies_folder(const store_paths& paths, bool make);

// The copies in the open folder `folder` (whose path is `folder_path`),
// newest first: by sequence, then the older releases' copies by their time.
// Links and other files are ignored. Fails with the system's error text when
// the folder cannot be listed whole.
std::expected<std::vector<store_copy>, std::string>
read_copies(int folder, const std::filesystem::path& folder_path);
// The same for the folder at `folder`, itself not followed when a link; none
// when it cannot be listed.
std::vector<store_copy> list_copies(const std::filesystem::path& folder);

// The copies folder, open, and its copies (read_copies).
struct copies_folder {
    unique_fd folder; // not valid when there is no folder
    std::vector<store_copy> copies;
};
// Opens the copies folder as open_copies_folder does without making it, and
// lists it: no folder and no copies when it is missing or a link (or the
// data home is missing). Fails with the system's error text when the folder
// is there but cannot be opened or listed.
std::expected<copies_folder, std::string> open_copies(const store_paths& paths);

} // namespace quillamo::learner_data
