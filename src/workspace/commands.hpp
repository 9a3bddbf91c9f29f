#pragma once

#include <vector>

#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo::workspace {

// The 27 command-table rows of the authoring workspace and release tooling.
std::vector<bridge::command_entry> workspace_commands(app_handle& app);

} // namespace quillamo::workspace
