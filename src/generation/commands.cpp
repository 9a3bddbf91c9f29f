/*
 * Builds the rows that expose the generation calls as commands, each a name, a handler and the
 * parameters the handler takes, listed in the order of its arguments. The picture rows go through
 * picture_prompt and the JSON suggestions through json_suggestion_answer, while the lesson and
 * connection rows make their own loop context. In each case the handler blocks until the
 * generation call returns, then passes on its value or its error.
 */
#include "generation/commands.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ai/attempt_loop.hpp"
#include "ai/generation_options.hpp"
#include "bridge/row_kit.hpp"
#include "generation/json_suggestion.hpp"
#include "generation/lesson_generation.hpp"
#include "generation/meo_cards.hpp"
#include "generation/picture_prompts.hpp"
#include "generation/picture_suggestion.hpp"
#include "generation/shop_items.hpp"
#include "generation/story_text.hpp"
#include "generation/story_topics.hpp"
#include "generation/vertex_connection.hpp"

namespace quillamo::generation {

using namespace bridge::row_kit;
using namespace ai::option_params;
using bridge::command_result;
using bridge::make_command;
using bridge::param;

namespace {

// The suggestion commands wait between attempts on their own task's thread.
command_result picture_prompt(app_handle& app, const ai::vertex_service& service,
                              std::string_view label,
                              const std::function<std::string()>& build_prompt,
                              const ai::generation_options& options)
{
    // The context is made anew for each call and must live until the suggestion returns, since the
    // waits between attempts go through its sleeper.
    ai::loop_context ctx{app, ai::thread_sleeper()};
    auto prompt = suggest_picture_prompt(ctx, service, label, build_prompt, options);
    if (!prompt) {
        return std::unexpected(std::move(prompt.error()));
    }
    // The prompt itself becomes the command's value, with no object wrapped around it.
    return std::move(*prompt);
}

// What sets one suggestion apart lies in `instance`, so the four rows that come here differ only
// in the one they build. It is taken by reference: the callers pass a temporary, which lives until
// this call has returned.
command_result json_suggestion_answer(app_handle& app, const ai::vertex_service& service,
                                      const json_suggestion& instance,
                                      const ai::generation_options& options)
{
    ai::loop_context ctx{app, ai::thread_sleeper()};
    auto value = run_json_suggestion(ctx, service, instance, options);
    if (!value) {
        return std::unexpected(std::move(value.error()));
    }
    return std::move(*value);
}

} // namespace

// `app` and `service` are captured by reference and must outlive the returned rows. `paths` is
// copied into the lesson handler, so the caller's own need not stay.
std::vector<bridge::command_entry> generation_commands(app_handle& app,
                                                       const ai::vertex_service& service,
                                                       workspace::workspace_paths paths)
{
    std::vector<bridge::command_entry> rows;

    rows.push_back(make_command(
        "generate_lesson_json", task, authoring, answers{"unknown"},
        [&app, &service, paths](std::string lesson_id, std::string ten_bai, string_list muc_tieu,
                                opt_string bai_tien_quyet, opt_string_list model_list,
                                opt_u32 retries, opt_u64 delay_ms) -> command_result {
            ai::loop_context ctx{app, ai::thread_sleeper()};
            // The request is filled by position, so its values must keep this order. An absent
            // model list becomes an empty one here, and the retry values pass through
            // derive_attempt_options; the suggestion rows hand all three on as they came.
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
    // Takes no parameters at all, so unlike with the other rows a caller cannot choose models,
    // retries or delay for this test.
    rows.push_back(make_command("test_vertex_connection", task, authoring,
                                answers{"ConnectionTestResult"},
                                [&app, &service]() -> command_result {
                                    ai::loop_context ctx{app, ai::thread_sleeper()};
                                    auto result = test_vertex_connection(ctx, service);
                                    if (!result) {
                                        return std::unexpected(std::move(result.error()));
                                    }
                                    return to_json(*result);
                                }));
    // Inside the handler `models` is the argument, which hides the shared parameter of that name;
    // in the list after the handler it means the shared parameter again. The suggestion rows below
    // do the same.
    rows.push_back(make_command(
        "suggest_kham_pha_image_prompt", task, authoring, answers{"string"},
        [&app, &service](std::string audio, std::string visual, opt_string_list models,
                         opt_u32 retries, opt_u64 delay) -> command_result {
            // The prompt goes in as a callback, so it is built when the suggestion asks for it.
            // The callback refers to the handler's own arguments, which is sound only while this
            // blocking call runs: a copy kept for later would dangle.
            return picture_prompt(app, service, kham_pha_prompt_label,
                                  [&] { return build_kham_pha_image_prompt(audio, visual); },
                                  {std::move(models), retries, delay});
        },
        param<std::string>{"audio"}, param<std::string>{"visual"}, models, max_retries,
        retry_delay_ms));
    rows.push_back(make_command(
        "suggest_doc_can_image_prompt", task, authoring, answers{"string"},
        [&app, &service](std::string audio, opt_string_list models, opt_u32 retries,
                         opt_u64 delay) -> command_result {
            // Only the label and the builder set this row apart from the one above; the label and
            // the callback must be changed together.
            return picture_prompt(app, service, doc_can_prompt_label,
                                  [&] { return build_doc_can_image_prompt(audio); },
                                  {std::move(models), retries, delay});
        },
        param<std::string>{"audio"}, models, max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "suggest_bar_model_image_prompt", task, authoring, answers{"string"},
        [&app, &service](std::string part_a_label, std::string part_b_label, std::string audio,
                         std::string model, i64 part_a, i64 part_b, std::string unknown, i64 answer,
                         opt_string_list models, opt_u32 retries, opt_u64 delay) -> command_result {
            return picture_prompt(app, service, bar_model_prompt_label,
                                  [&] {
                                      // Several neighbours share a type, so two swapped strings or
                                      // numbers would still compile and give a wrong prompt. A new
                                      // or moved value has to be changed in the handler's
                                      // arguments, in this call and in the parameter list alike.
                                      return build_bar_model_prompt(part_a_label, part_b_label,
                                                                    audio, model, part_a, part_b,
                                                                    unknown, answer);
                                  },
                                  {std::move(models), retries, delay});
        },
        param<std::string>{"partALabel"}, param<std::string>{"partBLabel"},
        param<std::string>{"audio"}, param<std::string>{"model"}, param<i64>{"partA"},
        param<i64>{"partB"}, param<std::string>{"unknown"}, param<i64>{"answer"}, models,
        max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "suggest_shop_items", task, authoring, answers{"unknown"},
        [&app, &service](string_list names, u32 count, opt_string_list models, opt_u32 retries,
                         opt_u64 delay) -> command_result {
            // The options are filled by position as models, retries, delay. An absent value stays
            // absent, so any default is chosen further down and not in this row.
            return json_suggestion_answer(app, service, shop_items_suggestion(names, count),
                                          {std::move(models), retries, delay});
        },
        param<string_list>{"existingNames"}, param<u32>{"count"}, models, max_retries,
        retry_delay_ms));
    // The count comes first here but last in suggest_meo_cards. Count and grade are both whole
    // numbers, so a row copied from the other with the two swapped would convert them without a
    // compile error.
    rows.push_back(make_command(
        "suggest_story_topics", task, authoring, answers{"unknown"},
        [&app, &service](u32 count, u8 grade, string_list titles, opt_string_list models,
                         opt_u32 retries, opt_u64 delay) -> command_result {
            return json_suggestion_answer(app, service,
                                          story_topics_suggestion(count, grade, titles),
                                          {std::move(models), retries, delay});
        },
        param<u32>{"count"}, param<u8>{"grade"}, param<string_list>{"existingTitles"}, models,
        max_retries, retry_delay_ms));
    // The quoted names, such as "topicHint" and "pageCount", are the command's interface and
    // differ from the handler's `hint` and `pages`; those can be renamed freely, the quoted ones
    // only together with their callers.
    rows.push_back(make_command(
        "suggest_story_text", task, authoring, answers{"unknown"},
        [&app, &service](u8 grade, std::string hint, u32 pages, opt_string_list models,
                         opt_u32 retries, opt_u64 delay) -> command_result {
            return json_suggestion_answer(app, service, story_text_suggestion(grade, hint, pages),
                                          {std::move(models), retries, delay});
        },
        param<u8>{"grade"}, param<std::string>{"topicHint"}, param<u32>{"pageCount"}, models,
        max_retries, retry_delay_ms));
    rows.push_back(make_command(
        "suggest_meo_cards", task, authoring, answers{"unknown"},
        [&app, &service](string_list titles, u8 grade, u32 count, opt_string_list models,
                         opt_u32 retries, opt_u64 delay) -> command_result {
            // Titles, grade, count is the order in the handler, in this builder and in the
            // parameter list; the topics builder takes the same three the other way round.
            return json_suggestion_answer(app, service, meo_cards_suggestion(titles, grade, count),
                                          {std::move(models), retries, delay});
        },
        param<string_list>{"existingTitles"}, param<u8>{"grade"}, param<u32>{"count"}, models,
        max_retries, retry_delay_ms));
    return rows;
}

} // namespace quillamo::generation
