#pragma once

#include <vector>

#include "ai/vertex_service.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"
#include "workspace/paths.hpp"

namespace quillamo::generation {

// The 9 command-table rows of the AI content generation. `service` is the
// field `ai_service` of AppState; `paths` the workspace the lessons go to.
std::vector<bridge::command_entry> generation_commands(app_handle& app,
                                                       const ai::vertex_service& service,
                                                       workspace::workspace_paths paths);

} // namespace quillamo::generation
