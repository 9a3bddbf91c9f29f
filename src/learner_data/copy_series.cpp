/*
 * Keeps a small JSON record of the newest copy taken, and sorts copies into those of the series
 * and strays past its end. A record's text is checked against the copy name it holds before
 * anything relies on it. order_copies sorts once, finds the last sequence of the run from the
 * record or from the copies alone, then merges in the copies that have no sequence.
 * open_ordered_copies chains opening, reading and ordering, and leaves the unread mark alone;
 * read_series_at_start is what writes and removes that mark.
 */
#include "learner_data/copy_series.hpp"

#include <unistd.h>

#include <algorithm>
#include <span>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace quillamo::learner_data {

namespace {

// Far more than a record's text.
constexpr std::size_t largest_series_file = 4096;
// Far more than a time stamp.
constexpr std::size_t largest_unread_mark = 256;

// The end of the run through `from`: the largest of `ascending` (sequences,
// smallest first) reached from it in steps of at most widest_gap_in_run.
std::int64_t run_end(std::span<const std::int64_t> ascending, std::int64_t from)
{
    std::int64_t end = from;
    for (const auto sequence : ascending) {
        // Sequences at or below the end are skipped, so duplicates and copies older than `from` do
        // no harm. From 5 with 5, 1005 and 2006: 1005 is 1000 away and joins, 2006 is 1001 past
        // that and stops the walk, giving 1005.
        if (sequence > end) {
            if (sequence - end > widest_gap_in_run) {
                break;
            }
            end = sequence;
        }
    }
    return end;
}

// Without a record: the end of the run holding the most copies (of two, the
// lower), since a name planted is one, and the family's copies are several.
std::int64_t unrecorded_run_end(std::span<const std::int64_t> ascending)
{
    std::int64_t chosen = 0;
    std::ptrdiff_t most = 0;
    for (auto at = ascending.begin(); at != ascending.end();) {
        const auto end = run_end(ascending, *at);
        const auto past = std::upper_bound(at, ascending.end(), end);
        // Strictly more, so the lower of two equal runs stays chosen. With 1, 5000 and 5001 the
        // runs hold one and two copies, and the result is 5001. With no copies it stays 0.
        if (past - at > most) {
            most = past - at;
            chosen = end;
        }
        at = past;
    }
    return chosen;
}

} // namespace

std::string series_text(const series_record& record)
{
    return nlohmann::ordered_json{{"sequence", record.sequence}, {"copy", record.copy}}.dump();
}

std::optional<series_record> read_series_text(std::string_view text)
{
    // With exceptions off, malformed text gives a discarded value, which is no object and so fails
    // the next check.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        return std::nullopt;
    }
    const auto sequence = document.find("sequence");
    const auto copy = document.find("copy");
    if (sequence == document.end() || !sequence->is_number_unsigned() || copy == document.end() ||
        !copy->is_string()) {
        return std::nullopt;
    }
    series_record record{0, copy->get<std::string>()};
    const auto label = read_copy_name(record.copy);
    const auto number = sequence->get<std::uint64_t>();
    // Compared unsigned, before any narrowing: 18446744073709551658 is 2^64 + 42 and would pass
    // for 42 if cast to a signed 64-bit number first.
    if (!label || label->sequence == 0 || static_cast<std::uint64_t>(label->sequence) != number) {
        return std::nullopt;
    }
    record.sequence = label->sequence;
    return record;
}

std::expected<std::optional<series_record>, copies_file_fault> read_series(int folder)
{
    const auto text = read_copies_file(folder, series_file_name, largest_series_file);
    if (!text) {
        return std::unexpected(text.error());
    }
    if (!*text) {
        return std::nullopt;
    }
    auto record = read_series_text(**text);
    if (!record) {
        // The kind matters to read_series_at_start: a foreign file counts as a lost record at
        // once, while other faults get a second try at a later start.
        return std::unexpected(
            copies_file_fault{copies_file_fault_kind::foreign, "no record of the series"});
    }
    return record;
}

std::expected<series_at_start, std::string> read_series_at_start(int folder,
                                                                 std::int64_t started_ms)
{
    const auto series = read_series(folder);
    if (series || series.error().kind == copies_file_fault_kind::foreign) {
        // The reading works again: a failure later is a first one.
        ::unlinkat(folder, std::string(series_unread_file_name).c_str(), 0);
        if (series) {
            return series_at_start{*series, *series ? "" : "no record"};
        }
        return series_at_start{std::nullopt, series.error().reason};
    }
    const auto stamp = time_stamp(started_ms);
    const auto mark = read_copies_file(folder, series_unread_file_name, largest_unread_mark);
    // A mark with this start's own stamp does not count as another start's. The mark stays here,
    // and goes only when a reading works again.
    if (mark && *mark && **mark != stamp) {
        return series_at_start{
            std::nullopt,
            fmt::format("{} (the start before could not read it either)", series.error().reason)};
    }
    const auto marked = write_copies_file(folder, series_unread_file_name, stamp);
    return std::unexpected(fmt::format(
        "{}: {}{}", series_file_name, series.error().reason,
        marked ? ""
               : fmt::format(" ({} not written: {})", series_unread_file_name, marked.error())));
}

std::expected<std::optional<std::string>, std::string> write_series(int folder,
                                                                    const series_record& record)
{
    return write_copies_file(folder, series_file_name, series_text(record));
}

copy_order order_copies(std::vector<store_copy> copies, const std::optional<series_record>& series,
                        std::int64_t now_ms)
{
    const auto recorded = [&series](const store_copy& copy) {
        return series && copy.file.filename() == series->copy;
    };
    // Descending order puts sequence 0 last, which the search for `timed` below relies on.
    std::ranges::sort(copies, [&recorded](const store_copy& a, const store_copy& b) {
        if (a.sequence != b.sequence) {
            return a.sequence > b.sequence;
        }
        if (recorded(a) != recorded(b)) {
            return recorded(a);
        }
        return a.taken_at_ms > b.taken_at_ms;
    });
    // The older releases' copies, named by their time alone, come last, newest first.
    const auto timed = std::ranges::find(copies, 0, &store_copy::sequence);
    std::vector<std::int64_t> ascending;
    std::transform(copies.begin(), timed, std::back_inserter(ascending),
                   [](const store_copy& copy) { return copy.sequence; });
    // run_end and unrecorded_run_end need the smallest first.
    std::ranges::reverse(ascending);

    copy_order order;
    order.known = series.has_value();
    // The walk starts at the recorded number even if that copy is gone; with no copies at all the
    // record's own sequence stands.
    order.last_sequence =
        series ? run_end(ascending, series->sequence) : unrecorded_run_end(ascending);
    // A copy named by its time was taken after those dated before it; one
    // dated after now was taken while a clock was ahead: it tells nothing,
    // and comes after the others.
    const auto ahead_end =
        std::ranges::find_if(timed, copies.end(), [now_ms](const store_copy& copy) {
            return copy.taken_at_ms <= now_ms;
        });
    auto dated = ahead_end;
    for (auto copy = copies.begin(); copy != timed; ++copy) {
        // Strays leave before the merge, so their dates cannot pull a timed copy forward.
        if (copy->sequence > order.last_sequence) {
            order.strays.push_back(std::move(*copy));
            continue;
        }
        // `dated` only moves on, so each timed copy lands above the first series copy dated before
        // it; at equal times the numbered copy goes first. With copy 2 from 3 hours ago, copy 1
        // from 5 days ago and a timed one from yesterday, the order is 2, timed, 1.
        for (; dated != copies.end() && dated->taken_at_ms > copy->taken_at_ms; ++dated) {
            order.series.push_back(std::move(*dated));
        }
        order.series.push_back(std::move(*copy));
    }
    // The copies dated ahead go before the timed ones older than every numbered copy, which
    // `dated` still points to.
    std::move(timed, ahead_end, std::back_inserter(order.series));
    std::move(dated, copies.end(), std::back_inserter(order.series));
    return order;
}

std::vector<store_copy> in_restore_order(const copy_order& order)
{
    std::vector<store_copy> copies = order.series;
    copies.insert(copies.end(), order.strays.begin(), order.strays.end());
    return copies;
}

std::expected<ordered_copies, std::string> open_ordered_copies(const store_paths& paths,
                                                               std::int64_t now_ms)
{
    auto there = open_copies(paths);
    if (!there) {
        return std::unexpected(there.error());
    }
    std::optional<series_record> series;
    if (there->folder.valid()) {
        // Any fault in reading counts as no record here, so the order comes out with `known` false
        // instead of failing.
        series = read_series(there->folder.get()).value_or(std::nullopt);
    }
    return ordered_copies{std::move(there->folder),
                          order_copies(std::move(there->copies), series, now_ms)};
}

} // namespace quillamo::learner_data
