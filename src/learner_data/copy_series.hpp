#pragma once

// The copies of this data home's own series, and the one order every use
// takes the copies in: the start's comparison, keep rule and pins, the
// store put back whole, and the records offered to the page.
//
// A clock cannot order copies: it may have been set back by hours or years.
// The sequence can, as long as the name was written by this data home, so
// each start records the newest copy it takes (its sequence and name) in
// `copy-series.json` before that copy is put in place. A name above the
// recorded sequence is no copy of the series (one planted, or brought from
// another data home): it comes after every copy of the series, is never
// compared, pinned or dropped, and causes no drop. docs/learner-copies-order.md
// tells why.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_io.hpp"
#include "learner_data/copies_files.hpp"
#include "learner_data/store_copies.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

// The newest copy the series took: the largest sequence of the series.
struct series_record {
    std::int64_t sequence = 0;
    std::string copy; // its file name

    bool operator==(const series_record&) const = default;
};

inline constexpr std::string_view series_file_name = "copy-series.json";

// The record's text, and the record a text holds (a sequence from 1 to the
// largest, and the name of a copy at that sequence); none for any other text.
std::string series_text(const series_record& record);
std::optional<series_record> read_series_text(std::string_view text);

// The record in the open copies folder `folder`; none when there is no file.
std::expected<std::optional<series_record>, copies_file_fault> read_series(int folder);
// Writes it whole (write_copies_file); answers where a folder at its name went.
std::expected<std::optional<std::string>, std::string> write_series(int folder,
                                                                    const series_record& record);

struct copy_order {
    // Newest first: by sequence (at one sequence the recorded copy first,
    // then by time), then the older releases' copies by their time.
    std::vector<store_copy> series;
    // Above the recorded sequence, in the same order.
    std::vector<store_copy> strays;
    // Whether the series was recorded; without it every copy counts as the series'.
    bool known = false;
};

// `copies` (as read_copies lists them) in order, by `series` (none when unknown).
copy_order order_copies(std::vector<store_copy> copies, const std::optional<series_record>& series);

// The order a copy is looked for to put back (a record, or the whole
// store): the series, then the copies not of it.
std::vector<store_copy> in_restore_order(const copy_order& order);

// The copies folder, open, and its copies in order.
struct ordered_copies {
    unique_fd folder; // not valid when there is no folder
    copy_order order;
};
// open_copies, its copies ordered by the series recorded there (unknown
// when its record cannot be read). Only reads.
std::expected<ordered_copies, std::string> open_ordered_copies(const store_paths& paths);

} // namespace quillamo::learner_data
