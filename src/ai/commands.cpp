#include "ai/commands.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/credentials.hpp"
#include "bridge/not_available.hpp"
#include "bridge/row_kit.hpp"

namespace quillamo::ai {

using namespace bridge::row_kit;
using bridge::command_result;
using bridge::make_command;
using bridge::not_available;
using bridge::param;

std::vector<bridge::command_entry> ai_commands(app_handle& app, model_stats_store& stats,
                                               const vertex_service& service)
{
    (void)service; // used by the picture and speech commands once they land
    std::vector<bridge::command_entry> rows;

    rows.push_back(make_command(
        "save_credentials", sync, authoring,
        [&app](std::string path) -> command_result {
            auto project_id = save_credentials(app, path);
            if (!project_id) {
                return std::unexpected(std::move(project_id.error()));
            }
            nlohmann::ordered_json info = nlohmann::ordered_json::object();
            info["project_id"] = std::move(*project_id);
            return info;
        },
        param<std::string>{"path"}));
    rows.push_back(make_command("get_model_stats", sync, authoring, [&stats]() -> command_result {
        return model_stats_to_json(stats.snapshot());
    }));
    rows.push_back(make_command(
        "generate_image_asset", task, authoring,
        [](std::string, u32, u32, std::string, opt_u32, opt_string_list, opt_u32,
           opt_u64) -> command_result { return not_available(); },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<std::string>{"prompt"}, param<opt_u32>{"pairIndex"}, models, max_retries,
        retry_delay_ms));
    rows.push_back(make_command(
        "generate_audio_asset", task, authoring,
        [](std::string, u32, u32, std::string, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<std::string>{"text"}, max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "generate_story_image", task, authoring,
        [](std::string, u32, std::string, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<std::string>{"storyAssetId"}, param<u32>{"pageIndex"}, param<std::string>{"prompt"},
        models, max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "generate_shop_image", task, authoring,
        [](std::string, std::string, std::string, opt_string_list, opt_u32,
           opt_u64) -> command_result { return not_available(); },
        param<std::string>{"itemId"}, param<std::string>{"category"}, param<std::string>{"prompt"},
        models, max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "generate_encouragement_image", task, authoring,
        [](std::string, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<std::string>{"prompt"}, models, max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "generate_mascot_image", task, authoring,
        [](std::string, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<std::string>{"prompt"}, models, max_retries, retry_delay_ms));
    return rows;
}

} // namespace quillamo::ai
