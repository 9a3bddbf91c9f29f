#pragma once

#include <memory>
#include <vector>

#include "ai/model_stats.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"
#include "net/http_client.hpp"

namespace quillamo::ai {

// The 8 command-table rows of the generative-AI client. `stats` and `http` are
// the fields `model_stats` and `http_client` of AppState.
std::vector<bridge::command_entry> ai_commands(app_handle& app, model_stats_store& stats,
                                               std::shared_ptr<net::http_client> http);

} // namespace quillamo::ai
