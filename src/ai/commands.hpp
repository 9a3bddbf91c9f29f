#pragma once

#include <vector>

#include "ai/model_stats.hpp"
#include "ai/vertex_service.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo::ai {

// The 8 command-table rows of the generative-AI client. `stats` and `service`
// are the fields `model_stats` and `ai_service` of AppState.
std::vector<bridge::command_entry> ai_commands(app_handle& app, model_stats_store& stats,
                                               const vertex_service& service);

} // namespace quillamo::ai
