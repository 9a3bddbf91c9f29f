#pragma once

// A look at the live store: whether it is there and sound, and a copy of it
// when it is.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "learner_data/store_copies.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

enum class store_state { absent, damaged, sound };

struct store_look {
    store_state state = store_state::absent;
    std::string damage;             // what was wrong, when damaged
    std::optional<store_copy> copy; // the copy kept of a sound store
    std::vector<std::string> notes; // what did not stop the look: a copy not taken or not dropped
};

// Checks the store (SQLite's integrity check, and its ItemTable) and keeps a
// copy of it when it is sound (see keep_copy in copy_keeping.hpp). The check and the copy read
// one snapshot, so the web view may write the store meanwhile. An empty file
// is damaged without being opened (SQLite would take it for a new database
// and delete the log beside it). The store is only read: closing it folds no
// log. Fails when the store could not be checked (busy, unreadable). The
// copy is for the start at `started_ms` (`now_ms` when none is given).
std::expected<store_look, std::string> look_at_store(const store_paths& paths, std::int64_t now_ms,
                                                     std::optional<std::int64_t> started_ms = {});

// The moment the store's database or its log was last written, at most
// `now_ms` (`now_ms` when neither is there). A copy of the store the web view
// has open, read after this moment, holds everything written up to it, but
// not the writes the web view still holds back: it is timed by this moment.
std::int64_t last_written_ms(const store_paths& paths, std::int64_t now_ms);

} // namespace quillamo::learner_data
