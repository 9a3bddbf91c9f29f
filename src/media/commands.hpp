#pragma once

#include <vector>

#include "ai/model_stats.hpp"
#include "ai/vertex_service.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"
#include "workspace/paths.hpp"

namespace quillamo::media {

// The command-table rows of the picture and narration commands. `stats` and
// `service` are the fields `model_stats` and `ai_service` of AppState; the
// commands write below `paths`.
std::vector<bridge::command_entry> media_commands(app_handle& app, ai::model_stats_store& stats,
                                                  const ai::vertex_service& service,
                                                  const workspace::workspace_paths& paths);

} // namespace quillamo::media
