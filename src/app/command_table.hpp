#pragma once

#include <vector>

#include "app/app_state.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo {

// All rows of the command table. `app` and `state` are captured by the handlers,
// never read from the payload; both must outlive the table.
std::vector<bridge::command_entry> command_table(app_handle& app, app_state& state);

} // namespace quillamo
