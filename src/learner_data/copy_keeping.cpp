#include "learner_data/copy_keeping.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fmt/format.h>

#include "base/atomic_write.hpp"
#include "base/error_text.hpp"
#include "learner_data/copy_pins.hpp"
#include "learner_data/store_connection.hpp"

namespace quillamo::learner_data {

namespace {

constexpr unsigned copy_mode = 0600;

// The copy taken now, after the newest of those this start orders with its own.
store_copy fresh_copy(const store_paths& paths, const std::optional<store_copy>& newest,
                      std::int64_t now_ms)
{
    // At the largest sequence copies share it and go by their time, as the
    // older releases' copies do: a name past it would not be read back.
    const std::int64_t sequence =
        newest ? std::min(newest->sequence + 1, largest_copy_sequence) : 1;
    return {paths.copies / copy_name(sequence, now_ms), sequence, now_ms, local_day_of(now_ms)};
}

// The pins after this start, written when they changed, its copy open as
// `fresh`; fails with why no copy may be dropped.
std::expected<std::vector<copy_pin>, std::string>
settle_pins(store_connection& fresh, int folder, const std::vector<store_copy>& earlier,
            const std::optional<store_copy>& compared,
            const std::expected<std::vector<copy_pin>, pins_fault>& pins, const keep_steps& reached)
{
    if (!pins && pins.error().kind == pins_fault_kind::failed) {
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
            return std::unexpected(written.error());
        }
        folder_aside = *written;
        reached(keep_step::pins_written);
    }
    if (!pins) {
        // The pins it held are unknown: the copies go from the next start on.
        return std::unexpected(fmt::format(
            "{} was no pins file ({}): written anew{}", pins_file_name, pins.error().reason,
            folder_aside ? fmt::format(", the folder there kept as {}", *folder_aside) : ""));
    }
    return pinned;
}

// Drops the copies past the keep rule but for the pinned ones.
void drop_copies(int folder, const store_paths& paths, const store_copy& fresh,
                 const std::vector<copy_pin>& pins, const keep_steps& reached,
                 std::vector<std::string>& notes)
{
    const auto copies = read_copies(folder, paths.copies);
    if (!copies) {
        notes.push_back(fmt::format("no copy dropped: {}", copies.error()));
        return;
    }
    for (const auto& old : copies_to_drop(*copies, fresh)) {
        const auto name = old.filename().string();
        if (std::ranges::any_of(pins, [&name](const copy_pin& pin) { return pin.copy == name; })) {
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
                                                std::int64_t now_ms, const keep_steps& steps)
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
    const auto ordered = in_start_order(*before, now_ms);
    const auto compared = ordered.empty() || is_far_ahead(ordered.front(), now_ms)
                              ? std::nullopt
                              : std::optional(ordered.front());
    const auto fresh = fresh_copy(paths, compared, now_ms);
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
    const auto pinned = copy ? settle_pins(*copy, folder->get(), *before, compared, pins, reached)
                             : std::unexpected(copy.error());
    if (auto placed = put_temp_in_place(*temp, fresh_name, copy_mode); !placed) {
        return std::unexpected(placed.error());
    }
    reached(keep_step::copy_placed);
    kept_copy kept{fresh, {}};
    // Unless the changes were looked for, nothing is dropped: a copy may hold a record whole.
    if (!pinned) {
        kept.notes.push_back(fmt::format("no copy dropped: {}", pinned.error()));
        return kept;
    }
    drop_copies(folder->get(), paths, fresh, *pinned, reached, kept.notes);
    return kept;
}

} // namespace quillamo::learner_data
