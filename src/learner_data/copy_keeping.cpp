#include "learner_data/copy_keeping.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/store_connection.hpp"

namespace quillamo::learner_data {

namespace {

constexpr unsigned copy_mode = 0600;
// This start's day and the two before it on which copies were taken.
constexpr std::size_t kept_days = 3;

// The copy taken now, after the run of the series: never at a sequence a
// copy holds, nor past a copy that is none of the series.
store_copy fresh_copy(const store_paths& paths, const copy_order& order, std::int64_t now_ms)
{
    // At the largest sequence copies share it and go by their time, as the
    // older releases' copies do: a name past it would not be read back.
    const std::int64_t sequence = std::min(order.last_sequence + 1, largest_copy_sequence);
    return {paths.copies / copy_name(sequence, now_ms), sequence, now_ms, local_day_of(now_ms)};
}

// The pins after this start, written when they changed, its copy open as
// `fresh`; fails with why the pins are unknown.
std::expected<std::vector<copy_pin>, std::string>
settle_pins(store_connection& fresh, int folder, const std::vector<store_copy>& earlier,
            const std::optional<store_copy>& compared,
            const std::expected<std::vector<copy_pin>, copies_file_fault>& pins,
            const keep_steps& reached)
{
    if (!pins && pins.error().kind == copies_file_fault_kind::failed) {
        return std::unexpected(fmt::format("{}: {}", pins_file_name, pins.error().reason));
    }
    auto pinned =
        pins_after_copy(fresh, folder, earlier, compared, pins.value_or(std::vector<copy_pin>{}));
    if (!pinned) {
        return std::unexpected(pinned.error());
    }
    std::optional<std::string> folder_aside;
    if (!pins || *pinned != *pins) {
        auto written = write_pins(folder, *pinned);
        if (!written) {
            return std::unexpected(fmt::format("{}: {}", pins_file_name, written.error()));
        }
        folder_aside = *written;
        reached(keep_step::pins_written);
    }
    if (!pins) {
        // The pins it held are unknown.
        return std::unexpected(fmt::format(
            "{} was no pins file ({}): written anew{}", pins_file_name, pins.error().reason,
            folder_aside ? fmt::format(", the folder there kept as {}", *folder_aside) : ""));
    }
    return pinned;
}

// Drops the copies of the series past the keep rule but for the pinned ones
// (none known: the newest few kept instead), the series `before` this start
// now ending at `fresh`; what was none of the series stays none of it.
void drop_copies(int folder, const copy_order& before, const store_copy& fresh,
                 const std::optional<std::vector<copy_pin>>& pins, const keep_steps& reached,
                 std::vector<std::string>& notes)
{
    copy_order order = before;
    order.series.insert(order.series.begin(), fresh);
    const bool bounded_only = !pins || !before.known;
    for (const auto& old : copies_to_drop(order, fresh, bounded_only ? most_pinned_copies : 0)) {
        const auto name = old.filename().string();
        if (pins &&
            std::ranges::any_of(*pins, [&name](const copy_pin& pin) { return pin.copy == name; })) {
            continue;
        }
        if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT) {
            notes.push_back(fmt::format("{} not dropped: {}", old.string(), errno_text(errno)));
        }
        reached(keep_step::copy_dropped);
    }
}

} // namespace

std::expected<kept_copy, std::string> keep_copy(store_connection& store, const store_paths& paths,
                                                std::int64_t now_ms, const keep_steps& steps,
                                                std::optional<std::int64_t> started_ms)
{
    const auto reached = [&steps](keep_step step) {
        if (steps) {
            steps(step);
        }
    };
    const auto folder = open_copies_folder(paths, true);
    if (!folder) {
        return std::unexpected(folder.error());
    }
    reached(keep_step::folder_opened);
    const auto before = read_copies(folder->get(), paths.copies);
    if (!before) {
        return std::unexpected(before.error());
    }
    reached(keep_step::copies_listed);
    const auto pins = read_pins(folder->get());
    reached(keep_step::pins_read);
    const auto series = read_series_at_start(folder->get(), started_ms.value_or(now_ms));
    reached(keep_step::series_read);
    if (!series) {
        return std::unexpected(series.error());
    }
    const auto order = order_copies(*before, series->record, now_ms);
    const auto compared = order.series.empty() ? std::nullopt : std::optional(order.series.front());
    const auto fresh = fresh_copy(paths, order, now_ms);
    const auto fresh_name = fresh.file.filename();
    auto temp = make_temp_in(folder->get(), fresh_name.string());
    if (!temp) {
        return std::unexpected(temp.error());
    }
    if (auto copied = store.copy_into(temp->fd.get()); !copied) {
        discard_temp(*temp);
        return std::unexpected(copied.error());
    }
    reached(keep_step::copy_written);
    // The pins are settled before the copy is in place: a later start
    // compares with it, so a stop between the two would leave a change unpinned.
    auto copy = store_connection::open_copy(folder->get(), temp->name);
    const auto pinned =
        copy ? settle_pins(*copy, folder->get(), order.series, compared, pins, reached)
             : std::unexpected(copy.error());
    // So is the series: a copy above its record would be none of the series.
    kept_copy kept{fresh, {}};
    const auto series_written = write_series(folder->get(), {fresh.sequence, fresh_name.string()});
    if (!series_written) {
        discard_temp(*temp);
        return std::unexpected(fmt::format("{}: {}", series_file_name, series_written.error()));
    }
    if (*series_written) {
        kept.notes.push_back(
            fmt::format("a folder at {} kept as {}", series_file_name, **series_written));
    }
    reached(keep_step::series_recorded);
    if (auto placed = put_temp_in_place(*temp, fresh_name, copy_mode); !placed) {
        return std::unexpected(placed.error());
    }
    reached(keep_step::copy_placed);
    // Unknown pins or series keep the newest copies besides: a copy may hold a record whole.
    if (!pinned) {
        kept.notes.push_back(
            fmt::format("pins unknown, the newest copies kept: {}", pinned.error()));
    }
    if (!order.known && !before->empty()) {
        kept.notes.push_back(
            fmt::format("series unknown, the newest copies kept: {}", series->unknown));
    }
    drop_copies(folder->get(), order, fresh, pinned ? std::optional(*pinned) : std::nullopt,
                reached, kept.notes);
    return kept;
}

std::vector<std::filesystem::path> copies_to_drop(const copy_order& order, const store_copy& fresh,
                                                  std::size_t also_newest)
{
    std::vector<std::filesystem::path> dropped;
    std::set<std::int64_t> days{fresh.local_day};
    std::size_t newer = 0;
    for (const auto& copy : order.series) {
        if (copy.file == fresh.file) {
            continue;
        }
        const bool day_kept = days.size() < kept_days && days.insert(copy.local_day).second;
        if (!day_kept && newer >= also_newest) {
            dropped.push_back(copy.file);
        }
        ++newer;
    }
    return dropped;
}

} // namespace quillamo::learner_data
