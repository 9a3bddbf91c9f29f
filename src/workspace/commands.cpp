#include "workspace/commands.hpp"

#include <cstdint>
#include <optional>
#include <string>

#include "bridge/not_available.hpp"
#include "bridge/row_kit.hpp"
#include "workspace/backend_config.hpp"

namespace quillamo::workspace {

using namespace bridge::row_kit;
using bridge::command_result;
using bridge::make_command;
using bridge::not_available;
using bridge::param;

std::vector<bridge::command_entry> workspace_commands(app_handle& app, workspace_paths paths)
{
    std::vector<bridge::command_entry> rows;
    auto* handle = &app;
    (void)handle; // used by the handlers once the workspace issue lands
    (void)paths;

    rows.push_back(make_command(
        "write_dev_app_config", sync, authoring,
        [](json) -> command_result { return not_available(); }, param<json>{"config"}));
    rows.push_back(make_command(
        "write_app_config", sync, authoring, [](json) -> command_result { return not_available(); },
        param<json>{"config"}));
    rows.push_back(make_command(
        "delete_shop_item", sync, authoring,
        [](std::string) -> command_result { return not_available(); },
        param<std::string>{"itemId"}));
    rows.push_back(make_command(
        "check_asset", sync, authoring,
        [](std::string, u32, u32, opt_u32) -> command_result { return not_available(); },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<opt_u32>{"pairIndex"}));
    rows.push_back(make_command(
        "delete_audio_asset", sync, authoring,
        [](std::string, u32, u32) -> command_result { return not_available(); },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"}));
    rows.push_back(make_command(
        "delete_image_asset", sync, authoring,
        [](std::string, u32, u32, opt_u32) -> command_result { return not_available(); },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<opt_u32>{"pairIndex"}));
    rows.push_back(make_command("list_release_history", sync, authoring,
                                []() -> command_result { return not_available(); }));
    rows.push_back(make_command(
        "write_text_file", sync, authoring,
        [](std::string, std::string) -> command_result { return not_available(); },
        param<std::string>{"path"}, param<std::string>{"content"}));
    rows.push_back(make_command(
        "save_svg_library", sync, authoring, [](json) -> command_result { return not_available(); },
        param<json>{"entries"}));
    rows.push_back(make_command(
        "save_story_catalog", sync, authoring,
        [](json) -> command_result { return not_available(); }, param<json>{"catalog"}));
    rows.push_back(make_command(
        "save_meo_catalog", sync, authoring, [](json) -> command_result { return not_available(); },
        param<json>{"catalog"}));
    rows.push_back(make_command(
        "save_shop_catalog", sync, authoring,
        [](json) -> command_result { return not_available(); }, param<json>{"catalog"}));
    rows.push_back(make_command(
        "delete_lesson_content", sync, authoring,
        [](std::string) -> command_result { return not_available(); },
        param<std::string>{"lessonId"}));
    rows.push_back(make_command(
        "delete_lesson_media", sync, authoring,
        [](std::string) -> command_result { return not_available(); },
        param<std::string>{"lessonId"}));
    rows.push_back(make_command(
        "delete_content_file", sync, authoring,
        [](std::string) -> command_result { return not_available(); }, param<std::string>{"path"}));
    rows.push_back(make_command(
        "check_money_image", sync, authoring,
        [](std::int64_t) -> command_result { return not_available(); },
        param<std::int64_t>{"denomination"}));
    rows.push_back(make_command(
        "delete_money_image", sync, authoring,
        [](std::int64_t) -> command_result { return not_available(); },
        param<std::int64_t>{"denomination"}));
    rows.push_back(make_command(
        "upload_money_image", sync, authoring,
        [](std::int64_t, std::string) -> command_result { return not_available(); },
        param<std::int64_t>{"denomination"}, param<std::string>{"srcPath"}));
    rows.push_back(make_command("load_backend_config", sync, authoring,
                                []() -> command_result { return not_available(); }));
    rows.push_back(make_command(
        "save_backend_config", sync, authoring,
        [](backend_config) -> command_result { return not_available(); },
        param<backend_config>{"config"}));
    rows.push_back(make_command(
        "upload_sfx", sync, authoring,
        [](std::string, std::string) -> command_result { return not_available(); },
        param<std::string>{"kind"}, param<std::string>{"srcPath"}));
    rows.push_back(make_command(
        "upload_image_asset", sync, authoring,
        [](std::string, u32, u32, opt_u32, std::string) -> command_result {
            return not_available();
        },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<opt_u32>{"pairIndex"}, param<std::string>{"srcPath"}));
    rows.push_back(make_command(
        "save_lesson", sync, authoring,
        [](std::string, json) -> command_result { return not_available(); },
        param<std::string>{"lessonId"}, param<json>{"lesson"}));
    rows.push_back(make_command(
        "open_release_folder", sync, authoring,
        [](std::string) -> command_result { return not_available(); },
        param<std::string>{"version"}));
    rows.push_back(make_command(
        "run_release_build", task, authoring,
        [](std::string) -> command_result { return not_available(); }, param<std::string>{"note"}));
    rows.push_back(make_command(
        "test_r2_connection", task, authoring,
        [](std::string, std::string, std::string, std::string) -> command_result {
            return not_available();
        },
        param<std::string>{"accountId"}, param<std::string>{"accessKeyId"},
        param<std::string>{"secretAccessKey"}, param<std::string>{"bucket"}));
    rows.push_back(make_command(
        "test_supabase_connection", task, authoring,
        [](std::string, std::string) -> command_result { return not_available(); },
        param<std::string>{"url"}, param<std::string>{"serviceKey"}));
    return rows;
}

} // namespace quillamo::workspace
