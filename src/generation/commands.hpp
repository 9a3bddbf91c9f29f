#pragma once

#include <memory>
#include <vector>

#include "ai/model_stats.hpp"
#include "base/app_handle.hpp"
#include "bridge/command.hpp"
#include "net/http_client.hpp"

namespace quillamo::generation {

// The 9 command-table rows of the AI content generation. `stats` and `http` are
// the fields `model_stats` and `http_client` of AppState.
std::vector<bridge::command_entry> generation_commands(app_handle& app,
                                                       ai::model_stats_store& stats,
                                                       std::shared_ptr<net::http_client> http);

} // namespace quillamo::generation
