#pragma once

// Each start's copy of the learner's store, and the copies it lets go.

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <vector>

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
    copy_written, // the temporary file filled, not yet renamed
    pins_written, // when they changed
    copy_placed,
    copy_dropped, // after each copy dropped
};
using keep_steps = std::function<void(keep_step)>;

// Writes a copy of the connected store into the copies folder (created 0700
// when missing), next in sequence after the copies this start orders with
// its own (in_start_order; at the largest sequence, beside the copies there,
// newer by its time), through a temporary file that is flushed and renamed
// into place once the pins (copy_pins.hpp) are written; then it drops the
// copies past the keep rule but for the pinned ones. The folder is opened once,
// following no link, and everything is done in it. Nothing is dropped when
// it is unknown what is kept: the pins could not be read (and are left as
// they are, unless the file is no pins file: then the pins of this start
// are written over it), or the copies could not be listed (then no copy is
// taken either). `steps` is told of each step as it is done.
std::expected<kept_copy, std::string> keep_copy(store_connection& store, const store_paths& paths,
                                                std::int64_t now_ms, const keep_steps& steps = {});

} // namespace quillamo::learner_data
