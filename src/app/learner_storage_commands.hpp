#pragma once

// The learner command learner_storage_status.

#include <vector>

#include "app/app_state.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo {

// learner_storage_status answers {"saving": "ok" | "disk_full" | "read_only",
// "restored_at_ms": the time of the copy put back at this start, or null}.
// Saving is checked at each call, in the folder where the desktop web view
// keeps the learner's storage; it fails with the resolver's message when the
// application-data folder is unknown.
std::vector<bridge::command_entry> learner_storage_commands(app_handle& app,
                                                            const app_state& state);

} // namespace quillamo
