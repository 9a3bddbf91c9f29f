#pragma once

#include <vector>

#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo::workspace {

// The 27 rows of the authoring workspace and release tooling (Part 1.106).
std::vector<bridge::command_entry> workspace_commands(app_handle& app);

} // namespace quillamo::workspace
