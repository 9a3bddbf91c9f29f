/*
 * Builds the table rows that connect command names to the picture and narration functions. A row
 * joins a name, a handler and a list of parameter descriptors; the handler receives the decoded
 * arguments, calls one generate function and turns the saved path or the error into the command's
 * answer. Descriptors and handler arguments are matched by position, so the two lists have to be
 * changed together.
 */
#include "media/commands.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ai/generation_options.hpp"
#include "bridge/answers.hpp"
#include "bridge/row_kit.hpp"
#include "media/audio_asset.hpp"
#include "media/media_frame.hpp"
#include "media/picture_commands.hpp"

namespace quillamo::media {

using namespace bridge::row_kit;
using namespace ai::option_params;
using bridge::command_result;
using bridge::make_command;
using bridge::param;
using bridge::saved_path_answer;

namespace {

// A picture command whose only argument of its own is the prompt.
using prompt_picture = saved_path (*)(const media_context&, std::string_view,
                                      const ai::generation_options&);

// Serves the commands that need nothing but a prompt and the generation options. The function to
// call comes in as a pointer, so a new command of this kind needs one more row and no new handler,
// as long as its signature is exactly that of prompt_picture.
bridge::command_entry prompt_picture_command(std::string name, const media_context& media,
                                             prompt_picture generate)
{
    // `models` means two things here: inside the handler it is the argument received, and in the
    // list after it the shared parameter descriptor declared outside.
    return make_command(
        std::move(name), task, authoring, answers{"SavedPath"},
        [media, generate](std::string prompt, opt_string_list models, opt_u32 retries,
                          opt_u64 delay) -> command_result {
            return saved_path_answer(
                generate(media, prompt, ai::generation_options{models, retries, delay}));
        },
        param<std::string>{"prompt"}, models, max_retries, retry_delay_ms);
}

} // namespace

std::vector<bridge::command_entry> media_commands(app_handle& app, ai::model_stats_store& stats,
                                                  const ai::vertex_service& service,
                                                  const workspace::workspace_paths& paths)
{
    // The handlers capture this context by value, because the local is gone once the rows are
    // returned and the commands run later.
    const media_context media{app, stats, service, paths};
    std::vector<bridge::command_entry> rows;

    // The step and item indexes have the same type, so swapping them in one of the lists would
    // compile and send the picture to another item's place. The pair index is optional and is
    // handed on as received, absent or not.
    rows.push_back(make_command(
        "generate_image_asset", task, authoring, answers{"SavedPath"},
        [media](std::string lesson_id, u32 step, u32 item, std::string prompt, opt_u32 pair,
                opt_string_list models, opt_u32 retries, opt_u64 delay) -> command_result {
            return saved_path_answer(
                generate_image_asset(media, lesson_id, step, item, prompt, pair,
                                     ai::generation_options{models, retries, delay}));
        },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<std::string>{"prompt"}, param<opt_u32>{"pairIndex"}, models, max_retries,
        retry_delay_ms));
    // Takes no model list, since generate_audio_asset always asks the one speech model. For the
    // same reason the retry count and delay are passed singly and not as generation_options.
    rows.push_back(make_command(
        "generate_audio_asset", task, authoring, answers{"SavedPath"},
        [media](std::string lesson_id, u32 step, u32 item, std::string text, opt_u32 retries,
                opt_u64 delay) -> command_result {
            return saved_path_answer(
                generate_audio_asset(media, lesson_id, step, item, text, retries, delay));
        },
        param<std::string>{"lessonId"}, param<u32>{"stepIndex"}, param<u32>{"itemIndex"},
        param<std::string>{"text"}, max_retries, retry_delay_ms));
    // The handler's argument names need not match the public ones: "storyAssetId" arrives as
    // asset_id because it is first in both lists.
    rows.push_back(make_command(
        "generate_story_image", task, authoring, answers{"SavedPath"},
        [media](std::string asset_id, u32 page, std::string prompt, opt_string_list models,
                opt_u32 retries, opt_u64 delay) -> command_result {
            return saved_path_answer(generate_story_image(
                media, asset_id, page, prompt, ai::generation_options{models, retries, delay}));
        },
        param<std::string>{"storyAssetId"}, param<u32>{"pageIndex"}, param<std::string>{"prompt"},
        models, max_retries, retry_delay_ms));
    // Three strings stand side by side here, so the compiler cannot notice a swapped id, category
    // or prompt; their order has to match the descriptors below.
    rows.push_back(make_command(
        "generate_shop_image", task, authoring, answers{"SavedPath"},
        [media](std::string item_id, std::string category, std::string prompt,
                opt_string_list models, opt_u32 retries, opt_u64 delay) -> command_result {
            return saved_path_answer(generate_shop_image(
                media, item_id, category, prompt, ai::generation_options{models, retries, delay}));
        },
        param<std::string>{"itemId"}, param<std::string>{"category"}, param<std::string>{"prompt"},
        models, max_retries, retry_delay_ms));
    // The last two rows differ just in name and function, so both go through the shared helper.
    rows.push_back(prompt_picture_command("generate_encouragement_image", media,
                                          generate_encouragement_image));
    rows.push_back(prompt_picture_command("generate_mascot_image", media, generate_mascot_image));
    return rows;
}

} // namespace quillamo::media
