#pragma once

#include <vector>

#include "base/app_handle.hpp"
#include "bridge/command.hpp"
#include "workspace/paths.hpp"

namespace quillamo::workspace {

// The 27 command-table rows of the authoring workspace and release tooling,
// working in the workspace of `paths`.
std::vector<bridge::command_entry> workspace_commands(app_handle& app, workspace_paths paths);

} // namespace quillamo::workspace
