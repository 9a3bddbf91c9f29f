#pragma once

// Makes the learner's store safe to open, before the web view opens it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "learner_data/store_copies.hpp"
#include "learner_data/store_paths.hpp"

namespace quillamo::learner_data {

struct preparation {
    std::string damage; // what was wrong with the store; empty when sound or absent
    // Where the store's files, or the link on its way, went.
    std::vector<std::filesystem::path> kept_aside;
    std::optional<store_copy> restored;   // the copy put back
    std::optional<store_copy> copy_taken; // this start's copy of a sound store
    std::vector<std::string> notes;       // what did not stop the preparation: a damaged copy
                                          // skipped, a copy not taken or not dropped, a link
                                          // where the copies belong kept aside
};

// A sound store gets a copy (see look_at_store). A store that is empty or
// damaged, or missing while copies exist, is replaced by the first sound
// copy in the order a copy is put back in (in_restore_order): its files present (the database and
// its "-wal" and "-shm") are first renamed aside with the time, the copy is streamed into a
// temporary file renamed into place. A damaged store with no sound copy is still kept aside. A link
// on the way to the store (a folder or one of its files) counts as damage and is kept aside itself,
// never followed; a link where the copies belong is kept aside too. Nothing but older copies is
// ever deleted. Fails with the message of a step that leaves the store's state unknown, or a copies
// folder that cannot be listed.
std::expected<preparation, std::string> prepare_store(const store_paths& paths,
                                                      std::int64_t now_ms);

} // namespace quillamo::learner_data
