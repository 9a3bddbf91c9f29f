/*
 * Builds the table rows that let the front end store a key file and read the model statistics,
 * each a thin wrapper that turns a result into JSON, and whose handlers hold references, so app
 * and stats must outlive the rows.
 */
#include "ai/commands.hpp"

#include <string>
#include <vector>

#include "ai/credentials.hpp"
#include "bridge/row_kit.hpp"

namespace quillamo::ai {

using namespace bridge::row_kit;
using bridge::command_result;
using bridge::make_command;
using bridge::param;

std::vector<bridge::command_entry> ai_commands(app_handle& app, model_stats_store& stats)
{
    std::vector<bridge::command_entry> rows;

    rows.push_back(make_command(
        "save_credentials", sync, authoring, answers{"CredentialsInfo"},
        [&app](std::string path) -> command_result {
            // On failure the message is handed on unchanged as the command's error.
            auto project_id = save_credentials(app, path);
            if (!project_id) {
                return std::unexpected(std::move(project_id.error()));
            }
            nlohmann::ordered_json info = nlohmann::ordered_json::object();
            info["project_id"] = std::move(*project_id);
            return info;
        },
        param<std::string>{"path", bridge::dialog_kind::open}));
    // The snapshot is taken on each call, not when the row is built.
    rows.push_back(make_command(
        "get_model_stats", sync, authoring, answers{"ModelStats"},
        [&stats]() -> command_result { return model_stats_to_json(stats.snapshot()); }));
    return rows;
}

} // namespace quillamo::ai
