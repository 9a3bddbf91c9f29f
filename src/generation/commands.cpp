#include "generation/commands.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/not_available.hpp"
#include "bridge/row_kit.hpp"
#include "generation/lesson_generation.hpp"
#include "generation/vertex_connection.hpp"

namespace quillamo::generation {

using namespace bridge::row_kit;
using bridge::command_result;
using bridge::make_command;
using bridge::not_available;
using bridge::param;

std::vector<bridge::command_entry> generation_commands(app_handle& app,
                                                       const ai::vertex_service& service,
                                                       workspace::workspace_paths paths)
{
    std::vector<bridge::command_entry> rows;

    rows.push_back(make_command(
        "generate_lesson_json", task, authoring,
        [&app, &service, paths](std::string lesson_id, std::string ten_bai, string_list muc_tieu,
                                opt_string bai_tien_quyet, opt_string_list model_list,
                                opt_u32 retries, opt_u64 delay_ms) -> command_result {
            ai::loop_context ctx{app, ai::thread_sleeper()};
            auto lesson =
                generate_lesson_json(ctx, service, paths,
                                     {std::move(lesson_id), std::move(ten_bai), std::move(muc_tieu),
                                      std::move(bai_tien_quyet), model_list.value_or(string_list{}),
                                      ai::derive_attempt_options(retries, delay_ms)});
            if (!lesson) {
                return std::unexpected(std::move(lesson.error()));
            }
            return nlohmann::ordered_json(*lesson);
        },
        param<std::string>{"lessonId"}, param<std::string>{"tenBai"}, param<string_list>{"mucTieu"},
        param<opt_string>{"baiTienQuyet"}, models, max_retries, retry_delay_ms));
    rows.push_back(make_command("test_vertex_connection", task, authoring,
                                [&app, &service]() -> command_result {
                                    ai::loop_context ctx{app, ai::thread_sleeper()};
                                    auto result = test_vertex_connection(ctx, service);
                                    if (!result) {
                                        return std::unexpected(std::move(result.error()));
                                    }
                                    return to_json(*result);
                                }));
    rows.push_back(make_command(
        "suggest_kham_pha_image_prompt", task, authoring,
        [](std::string, std::string, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<std::string>{"audio"}, param<std::string>{"visual"}, models, max_retries,
        retry_delay_ms));
    rows.push_back(make_command(
        "suggest_doc_can_image_prompt", task, authoring,
        [](std::string, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<std::string>{"audio"}, models, max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "suggest_bar_model_image_prompt", task, authoring,
        [](std::string, std::string, std::string, std::string, i64, i64, std::string, i64,
           opt_string_list, opt_u32, opt_u64) -> command_result { return not_available(); },
        param<std::string>{"partALabel"}, param<std::string>{"partBLabel"},
        param<std::string>{"audio"}, param<std::string>{"model"}, param<i64>{"partA"},
        param<i64>{"partB"}, param<std::string>{"unknown"}, param<i64>{"answer"}, models,
        max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "suggest_shop_items", task, authoring,
        [](string_list, u32, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<string_list>{"existingNames"}, param<u32>{"count"}, models, max_retries,
        retry_delay_ms));
    rows.push_back(make_command(
        "suggest_story_topics", task, authoring,
        [](u32, u8, string_list, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<u32>{"count"}, param<u8>{"grade"}, param<string_list>{"existingTitles"}, models,
        max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "suggest_story_text", task, authoring,
        [](u8, std::string, u32, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<u8>{"grade"}, param<std::string>{"topicHint"}, param<u32>{"pageCount"}, models,
        max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "suggest_meo_cards", task, authoring,
        [](string_list, u8, u32, opt_string_list, opt_u32, opt_u64) -> command_result {
            return not_available();
        },
        param<string_list>{"existingTitles"}, param<u8>{"grade"}, param<u32>{"count"}, models,
        max_retries, retry_delay_ms));
    return rows;
}

} // namespace quillamo::generation
