#pragma once

// Each start's copy of the learner's store, and the copies it lets go.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "learner_data/copy_series.hpp"
#include "learner_data/store_copies.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

class store_connection;

struct kept_copy {
    store_copy copy;
    std::vector<std::string> notes; // why copies were not dropped
};

// The steps of keep_copy, each told once done.
enum class keep_step {
    folder_opened,
    copies_listed,
    pins_read,
    series_read,
    copy_written, // the temporary file filled, not yet renamed
    pins_written, // when they changed
    series_recorded,
    copy_placed,
    copy_dropped, // after each copy dropped
};
using keep_steps = std::function<void(keep_step)>;

// Writes a copy of the connected store into the copies folder (created 0700
// when missing), next in sequence after the run of the series
// (copy_series.hpp; at the largest sequence, beside the copies there, newer
// by its time), through a temporary file that is flushed and renamed into
// place once the pins (copy_pins.hpp) and then the series record are
// written (a copy that cannot be recorded is not placed); then it drops the
// copies of the series past the keep rule but for the pinned ones, so that
// seven stay at most: the keep rule's three and the pins' four. When the
// pins or the series are unknown (their files could not be read or
// written), the newest most_pinned_copies copies of the series are kept
// besides (in the pins' stead when those are unknown): the copies stay
// bounded. The pins are left as they are when they could not be read; a
// file that is no pins file is written over with this start's pins. Nothing
// is dropped or taken when the copies cannot be listed, or when the series'
// record cannot be read (a failing system call) at the first start to find
// so (read_series_at_start: the start at `started_ms`, `now_ms` when none is
// given); at a later start it counts as lost. The folder is opened once,
// following no link, and everything is done in it. `steps` is told of each
// step as it is done.
std::expected<kept_copy, std::string> keep_copy(store_connection& store, const store_paths& paths,
                                                std::int64_t now_ms, const keep_steps& steps = {},
                                                std::optional<std::int64_t> started_ms = {});

// The keep rule: which copies of the series go once `fresh` is taken. It
// stays with the newest copy of each of the two days before its own on
// which copies were taken, walking the series newest first and judging
// days by their local time, and with the `also_newest` newest copies
// besides. The other copies of its own day go, and a copy dated wrongly
// drops out once two later-taken days are kept; a copy not of the series
// (order.strays) is never dropped.
std::vector<std::filesystem::path> copies_to_drop(const copy_order& order, const store_copy& fresh,
                                                  std::size_t also_newest = 0);

} // namespace quillamo::learner_data
