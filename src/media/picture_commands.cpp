/*
 * Turns each picture command into a `picture_job` and sends it through `run_picture_job`, which
 * opens the service, reads the reference, generates, checks the bytes, applies an optional later
 * step and stores the result. The commands differ in the style, label and callbacks they fill in.
 * Those that build a path from a caller's id check the id before anything else touches the
 * service. A failing stage returns its message at once, so nothing is stored after an error.
 */
#include "media/picture_commands.hpp"

#include <algorithm>
#include <array>
#include <functional>

#include <fmt/format.h>

#include "ai/image_generation.hpp"
#include "base/file_io.hpp"
#include "base/quoted_text.hpp"
#include "media/numbered_file.hpp"
#include "media/picture_check.hpp"
#include "media/picture_styles.hpp"
#include "media/story_image.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::media {

namespace {

using bytes = std::vector<std::uint8_t>;

// How one picture command fills the common frame.
struct picture_job {
    // Borrowed from the command's arguments, as `args` is, so a job must not outlive the command
    // that built it; `label` is owned because it is formatted on the spot.
    std::string_view prompt;
    std::string_view style;
    std::string label;
    const ai::generation_options& args;
    bool transparent_background = false;
    // Read once the token is there, before the first model; none when empty.
    std::function<std::optional<bytes>()> reference{};
    // The step after generation; none when empty (the bytes as delivered).
    std::function<std::expected<bytes, std::string>(const bytes&)> after_generation{};
    // Where and how the result is written.
    std::function<saved_path(const bytes&)> store{};
};

saved_path run_picture_job(const media_context& media, const picture_job& job)
{
    auto vertex = ai::open_vertex(media.app, media.service);
    if (!vertex) {
        return std::unexpected(std::move(vertex.error().message));
    }
    ai::image_request request;
    if (job.reference) {
        // A reference that could not be read arrives as none, and generation goes on without it.
        request.reference_image = job.reference();
    }
    request.prompt = job.prompt;
    request.style_suffix = job.style;
    request.label = job.label;
    request.models = job.args.models_or_empty();
    request.options = job.args.attempts();
    request.transparent_background = job.transparent_background;
    ai::loop_context ctx{media.app, media.sleep};
    auto picture = ai::generate_image_with_fallback(ctx, *vertex, media.stats, request);
    if (!picture) {
        return std::unexpected(std::move(picture.error()));
    }
    // Comes before the later step, so that step works on bytes that have already passed as a
    // picture.
    if (auto checked = check_delivered_picture(*picture); !checked) {
        return std::unexpected(std::move(checked.error()));
    }
    if (job.after_generation) {
        // The callback reads the old value by reference and returns a new one; the assignment
        // happens after it has finished.
        picture = job.after_generation(*picture);
        if (!picture) {
            return std::unexpected(std::move(picture.error()));
        }
    }
    // `store` has no fallback: each command must set it, as calling an empty std::function throws.
    return job.store(*picture);
}

// The closure owns its path, because the callers pass temporaries that are gone when the picture
// is ready.
std::function<saved_path(const bytes&)> store_at(std::filesystem::path path)
{
    return [path = std::move(path)](const bytes& picture) {
        return write_media_file(path, std::as_bytes(std::span(picture)));
    };
}

// Captures `paths` by reference and reads the file only when called, so the paths must live until
// the job has run; the callers pass those of their own context.
std::function<std::optional<bytes>()> mascot_reference(const workspace::workspace_paths& paths)
{
    return [&paths] { return reference_from(workspace::read_mascot_image(paths)); };
}

struct shop_category {
    std::string_view name;
    // Held as a function pointer, so the constant table needs no style text itself; the chosen
    // row's function is called when the job is built.
    std::string_view (*style)();
    bool drawn_on_the_mascot; // reference picture and transparent background
};

constexpr std::array<shop_category, 3> shop_categories{{
    {"look", shop_look_style, true},
    {"background", shop_background_style, false},
    {"pet", shop_pet_style, true},
}};

// Whole milliseconds since 1970-01-01 UTC, 0 before that.
std::uint64_t epoch_milliseconds(std::chrono::system_clock::time_point when)
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    // Without the clamp, -1 would convert to 18446744073709551615.
    return ms < 0 ? 0 : static_cast<std::uint64_t>(ms);
}

} // namespace

saved_path generate_image_asset(const media_context& media, std::string_view lesson_id,
                                std::uint32_t step_index, std::uint32_t item_index,
                                std::string_view prompt, std::optional<std::uint32_t> pair_index,
                                const ai::generation_options& args)
{
    if (auto plain = workspace::check_plain_name(lesson_id); !plain) {
        return std::unexpected(std::move(plain.error()));
    }
    // The bracket stays open until the optional pair is in, giving for example `Ảnh [a1 · bước 2 ·
    // câu 3 · cặp 1]` before the quoted prompt.
    std::string label =
        fmt::format("Ảnh [{} · bước {} · câu {}", lesson_id, step_index, item_index);
    if (pair_index) {
        label += fmt::format(" · cặp {}", *pair_index);
    }
    label += fmt::format("] {}", quoted_excerpt(prompt));
    return run_picture_job(media, {.prompt = prompt,
                                   .style = lesson_image_style(),
                                   .label = std::move(label),
                                   .args = args,
                                   .store = store_at(media.paths.lesson_image_path(
                                       lesson_id, step_index, item_index, pair_index))});
}

saved_path generate_shop_image(const media_context& media, std::string_view item_id,
                               std::string_view category, std::string_view prompt,
                               const ai::generation_options& args)
{
    // Matching a table name also settles what `category` can add to the path below, so only
    // `item_id` needs the plain name check.
    const auto kind = std::ranges::find(shop_categories, category, &shop_category::name);
    if (kind == shop_categories.end()) {
        return std::unexpected(
            fmt::format("Category cửa hàng không hợp lệ: {}", quoted_text(category)));
    }
    if (auto plain = workspace::check_plain_name(item_id); !plain) {
        return std::unexpected(std::move(plain.error()));
    }
    picture_job job{.prompt = prompt,
                    .style = kind->style(),
                    .label = fmt::format("Đồ cửa hàng {}", quoted_excerpt(prompt)),
                    .args = args,
                    .transparent_background = kind->drawn_on_the_mascot,
                    .store = store_at(media.paths.shop_image_path(item_id, category))};
    // Holds for "look" and "pet", which also ask for a transparent background; a "background" item
    // leaves the reference empty.
    if (kind->drawn_on_the_mascot) {
        job.reference = mascot_reference(media.paths);
    }
    return run_picture_job(media, job);
}

saved_path generate_story_image(const media_context& media, std::string_view story_asset_id,
                                std::uint32_t page_index, std::string_view prompt,
                                const ai::generation_options& args)
{
    if (auto plain = workspace::check_plain_name(story_asset_id); !plain) {
        return std::unexpected(std::move(plain.error()));
    }
    // The page number takes the place of the step, with item 0 and no pair, so page 3 is stored
    // where step 3, item 0 of a lesson with that id would be.
    picture_job job{
        .prompt = prompt,
        .style = story_image_style(),
        .label = fmt::format("Ảnh truyện [{} · trang {}] {}", story_asset_id, page_index,
                             quoted_excerpt(prompt)),
        .args = args,
        .after_generation = [](const bytes& picture) { return recompress_story_image(picture); },
        .store = store_at(media.paths.lesson_image_path(story_asset_id, page_index, 0, {}))};
    // Page 0 has nothing to follow. Later pages read its file when the job runs, so if it is not
    // there yet they are drawn without a reference.
    if (page_index > 0) {
        // Later pages keep the character of the first.
        job.reference = [first_page = media.paths.lesson_image_path(story_asset_id, 0, 0, {})] {
            return reference_from(read_file(first_page));
        };
    }
    return run_picture_job(media, job);
}

saved_path generate_encouragement_image(const media_context& media, std::string_view prompt,
                                        const ai::generation_options& args)
{
    return run_picture_job(media, {.prompt = prompt,
                                   .style = encouragement_image_style(),
                                   .label = fmt::format("Ảnh khích lệ {}", quoted_excerpt(prompt)),
                                   .args = args,
                                   .reference = mascot_reference(media.paths),
                                   .store = [&media](const bytes& picture) {
                                       // The clock is read here, after generation, so the number
                                       // marks the time of saving. If another picture already
                                       // holds that millisecond, the next free number is used
                                       // instead of replacing it.
                                       return write_new_numbered_file(
                                           [&media](std::string_view name) {
                                               return media.paths.encouragement_image_path(name);
                                           },
                                           epoch_milliseconds(media.clock()),
                                           std::as_bytes(std::span(picture)));
                                   }});
}

saved_path generate_mascot_image(const media_context& media, std::string_view prompt,
                                 const ai::generation_options& args)
{
    // Drawn from prompt and style alone, with no reference, and stored at one fixed path, so a new
    // mascot takes the place of the old.
    return run_picture_job(media, {.prompt = prompt,
                                   .style = mascot_image_style(),
                                   .label = fmt::format("Mascot {}", quoted_excerpt(prompt)),
                                   .args = args,
                                   .transparent_background = true,
                                   .store = store_at(media.paths.mascot_png_path())});
}

} // namespace quillamo::media
