#pragma once

#include <vector>

#include "ai/model_stats.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"

namespace quillamo::ai {

// The command-table rows of the generative-AI client: the stored key and the
// statistics. `stats` is the field `model_stats` of AppState.
std::vector<bridge::command_entry> ai_commands(app_handle& app, model_stats_store& stats);

} // namespace quillamo::ai
