#pragma once

// The copies of this data home's own series, and the one order every use
// takes the copies in: the start's comparison, keep rule and pins, the
// store put back whole, and the records offered to the page.
//
// A clock cannot be trusted to order copies: it may have been set back by
// hours or years. The sequence can, as long as the name was written by this data home, so
// each start records the newest copy it takes (its sequence and name) in
// `copy-series.json` before that copy is put in place. The series runs on
// past the record through the copies an older release took after it, which
// write no record; a copy far past that run (one planted, or brought from
// another data home) comes after every copy of the series, is never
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

// Copies of one run stand at most this far apart in sequence. An older
// release numbers its copies past the largest there and records nothing;
// its keep rule keeps the last copy of each of a few days and drops the rest
// of a day, and whole days before those, so the copies it leaves stand as far
// apart as its starts in the days it dropped. No family starts the program a
// thousand times in those few days, and a name planted far ahead (999999
// beside copies in the tens) stands much farther.
inline constexpr std::int64_t widest_gap_in_run = 1000;

// The record's text, and the record a text holds (a sequence from 1 to the
// largest, and the name of a copy at that sequence); none for any other text.
std::string series_text(const series_record& record);
std::optional<series_record> read_series_text(std::string_view text);

// The record in the open copies folder `folder`; none when there is no file.
std::expected<std::optional<series_record>, copies_file_fault> read_series(int folder);

// A start that cannot read the record (a failing system call) does not
// guess at once: it may read next time. It leaves this mark, holding the
// time stamp of that start, and takes no copy; a later start that cannot
// read it either, and finds the mark of another start, takes the record as
// lost (and writes it anew). The mark goes at the first start that reads
// the record again.
inline constexpr std::string_view series_unread_file_name = "copy-series.unread";

// The record as the start at `started_ms` goes by, in the open copies folder
// `folder`: read_series's, or none when it is lost, with why.
struct series_at_start {
    std::optional<series_record> record;
    std::string unknown; // why there is none: "no record", or what the reading found
};
// Fails when the record cannot be read and no other start has marked so
// (then this start marks it).
std::expected<series_at_start, std::string> read_series_at_start(int folder,
                                                                 std::int64_t started_ms);
// Writes it whole (write_copies_file); answers where a folder at its name went.
std::expected<std::optional<std::string>, std::string> write_series(int folder,
                                                                    const series_record& record);

struct copy_order {
    // Newest first: by sequence (at one sequence the recorded copy first,
    // then by time); an older release's copy named by its time alone stands
    // above the newest copy dated before it, or after them all when none is,
    // or when it is dated after now (a clock ahead).
    std::vector<store_copy> series;
    // Past the run, by sequence.
    std::vector<store_copy> strays;
    // The run's last sequence: the recorded one, or a larger one of the series.
    std::int64_t last_sequence = 0;
    // Whether the series was recorded.
    bool known = false;
};

// `copies` (as read_copies lists them) in order at `now_ms`, by `series`
// (none when unknown). The run goes from the recorded sequence through each
// copy at most widest_gap_in_run past the one before; without a record, it
// is the run holding the most copies (of two, the lower), and everything
// below it is the series' too.
copy_order order_copies(std::vector<store_copy> copies, const std::optional<series_record>& series,
                        std::int64_t now_ms);

// The order a copy is looked for to put back (a record, or the whole
// store): the series, then the copies not of it.
std::vector<store_copy> in_restore_order(const copy_order& order);

// The copies folder, open, and its copies in order.
struct ordered_copies {
    unique_fd folder; // not valid when there is no folder
    copy_order order;
};
// open_copies, its copies ordered at `now_ms` by the series recorded there
// (unknown when its record cannot be read). Only reads.
std::expected<ordered_copies, std::string> open_ordered_copies(const store_paths& paths,
                                                               std::int64_t now_ms);

} // namespace quillamo::learner_data
