#pragma once

// The texts of a few records in each copy of the learner's store, for the
// page to put back a record it cannot read whole from the newest copy in
// which it reads whole.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "learner_data/store_connection.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

struct copy_records {
    std::int64_t taken_at_ms = 0;
    store_records records; // every key asked: its text, or none where the copy lacks it
};

// The records under `keys` in each copy in the copies folder, in the order
// a copy is looked for to put one back (in_restore_order): the series newest
// first, whatever the dates in the names say, then the copies not of the
// series. Each copy is opened as open_copy does. A copy that cannot be
// opened or read is left out; a copies folder that is missing or a link
// holds none. Only reads. Fails when the folder is there but cannot be
// opened or listed. The order is that of `now_ms` (order_copies).
std::expected<std::vector<copy_records>, std::string>
records_in_copies(const store_paths& paths, const std::vector<std::string>& keys,
                  std::int64_t now_ms);

} // namespace quillamo::learner_data
