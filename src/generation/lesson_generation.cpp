/*
 * Generates a lesson with the AI models and saves it in the workspace. The lesson id is checked
 * and the Vertex session opened before the prompt is built; the fall-back then tries the models,
 * and each attempt parses, checks and normalizes its answer. What is written and returned is the
 * normalized lesson, so it can differ from the model's text.
 */
#include "generation/lesson_generation.hpp"

#include <fmt/format.h>

#include "ai/answer_walk.hpp"
#include "ai/text_generation.hpp"
#include "generation/default_models.hpp"
#include "generation/lesson_prompt.hpp"
#include "generation/strict_json.hpp"
#include "lessons/lesson_schema.hpp"
#include "lessons/lesson_validator.hpp"
#include "workspace/workspace_files.hpp"

namespace quillamo::generation {

namespace {

using nlohmann::json;

// The response schema is derived from the prompt and can fail to build; the error is then passed
// on in place of a body.
std::expected<std::string, std::string> lesson_request_body(std::string_view prompt)
{
    auto schema = lessons::build_lesson_response_schema(prompt);
    if (!schema) {
        return std::unexpected(std::move(schema.error()));
    }
    json config = json::object();
    config["responseMimeType"] = "application/json";
    config["responseSchema"] = std::move(*schema);
    return ai::text_request_body(prompt, config);
}

// The author's copy of a refused answer; it is only a diagnostic, so a data
// folder that cannot be found or written changes nothing.
void keep_rejected_answer(const app_handle& app, std::string_view text)
{
    // One file name serves every refusal, so the copy does not tell which lesson or attempt it
    // came from.
    if (const auto data = app.app_data_dir()) {
        (void)workspace::write_file_with_dirs(*data / "logs" / rejected_lesson_file_name, text);
    }
}

// An answer must be strict JSON and then a valid lesson. Only the second kind of refusal is kept
// on disk, since a parse error already quotes the text in its message.
ai::attempt_outcome<json> check_lesson_answer(const app_handle& app, std::string_view text)
{
    auto value = parse_answer_json(text, "JSON bài học không hợp lệ");
    if (!value) {
        return std::unexpected(ai::attempt_failure{std::move(value.error()), true});
    }
    auto lesson = lessons::normalize_lesson(std::move(*value));
    if (!lesson) {
        keep_rejected_answer(app, text);
        return std::unexpected(ai::attempt_failure{
            fmt::format("Nội dung bài học không hợp lệ: {}", lesson.error()), true});
    }
    return std::move(*lesson);
}

} // namespace

std::expected<json, ai::generation_failure> generate_lesson_with_fallback(
    ai::loop_context& ctx, const ai::vertex_exchange& vertex, std::string_view prompt,
    std::string_view label, std::span<const std::string> models, const ai::attempt_options& options)
{
    // An empty model list selects the default lesson models.
    const auto list = ai::models_or_default(models, default_lesson_models);
    ai::generation_kind<json> kind;
    kind.for_model = [&](const std::string& model) {
        // The body is built once per model and reused by its retries. `model` is held by
        // reference, so the string passed in must outlive the returned function.
        return [&ctx, &vertex, &model,
                body = lesson_request_body(prompt)]() -> ai::attempt_outcome<json> {
            // A body that could not be built is reported from inside the attempt, so it passes
            // through the same logging and fall-back as other failures, and nothing is sent.
            if (!body) {
                return std::unexpected(ai::attempt_failure{body.error()});
            }
            auto text = vertex.exchange_and_walk(model, *body, ai::first_part_text);
            if (!text) {
                return std::unexpected(ai::attempt_failure{std::move(text.error())});
            }
            return check_lesson_answer(ctx.app, *text);
        };
    };
    return ai::run_model_fallback(ctx, label, list, options, kind);
}

std::expected<json, std::string> generate_lesson_json(ai::loop_context& ctx,
                                                      const ai::vertex_service& service,
                                                      const workspace::workspace_paths& paths,
                                                      const lesson_request& request)
{
    // The id becomes part of a file path, so it must be a plain name. Checking it first means a
    // bad id costs no key read and no request.
    if (auto plain = workspace::check_plain_name(request.lesson_id); !plain) {
        return std::unexpected(std::move(plain.error()));
    }
    auto vertex = ai::open_vertex(ctx.app, service);
    if (!vertex) {
        return std::unexpected(std::move(vertex.error().message));
    }
    const std::string prompt = build_lesson_prompt(request.lesson_id, request.ten_bai,
                                                   request.muc_tieu, request.bai_tien_quyet);
    auto lesson = generate_lesson_with_fallback(ctx, *vertex, prompt,
                                                fmt::format("Bài {}", request.lesson_id),
                                                request.models, request.options);
    if (!lesson) {
        return std::unexpected(std::move(lesson.error().message));
    }
    // The file is written before the lesson is moved out to the caller. If the write fails, the
    // command fails too, and the generated lesson is not returned.
    if (auto written =
            workspace::write_json_pretty(paths.lesson_file_path(request.lesson_id), *lesson);
        !written) {
        return std::unexpected(std::move(written.error()));
    }
    return std::move(*lesson);
}

} // namespace quillamo::generation
