/*
 * Runs one JSON suggestion from its description to a validated value. The Vertex session is opened
 * first, then the label, prompt and comparison keys are built once and handed to the model
 * fall-back. Each attempt sends the request, reads the answer strictly and validates it, so a
 * refused answer counts as a failed attempt and not as a result.
 */
#include "generation/json_suggestion.hpp"

#include "ai/answer_walk.hpp"
#include "ai/text_generation.hpp"
#include "generation/default_models.hpp"
#include "generation/strict_json.hpp"
#include "generation/suggestion_checks.hpp"

namespace quillamo::generation {

namespace {

// The schema goes into the generation config, which puts the model in JSON mode.
std::string json_suggestion_body(std::string_view prompt, const nlohmann::json& schema)
{
    return ai::text_request_body(
        prompt, {{"responseMimeType", "application/json"}, {"responseSchema", schema}});
}

ai::attempt_outcome<nlohmann::ordered_json>
json_suggestion_attempt(const ai::vertex_exchange& vertex, const std::string& model,
                        const std::string& body, const json_suggestion& instance,
                        std::span<const std::string> existing_keys)
{
    // A failed exchange ends the attempt here, before there is any text to judge.
    auto text = vertex.exchange_and_walk(model, body, ai::first_part_text);
    if (!text) {
        return std::unexpected(ai::attempt_failure{std::move(text.error())});
    }
    auto value = parse_answer_json(*text, instance.parse_error);
    if (!value) {
        return std::unexpected(ai::attempt_failure{std::move(value.error()), true});
    }
    // Validation works on the sorted `json` value, where member order is already lost.
    if (auto checked = instance.validate(*value, existing_keys); !checked) {
        return std::unexpected(ai::attempt_failure{std::move(checked.error()), true});
    }
    // The answer goes back exactly as the model wrote it, members in its order;
    // the text already passed the strict reading.
    return nlohmann::ordered_json::parse(*text);
}

std::expected<nlohmann::ordered_json, std::string>
generate_json_suggestion(ai::loop_context& ctx, const ai::vertex_exchange& vertex,
                         const json_suggestion& instance, std::string_view label,
                         std::string_view prompt, std::span<const std::string> existing_keys,
                         std::span<const std::string> models, const ai::attempt_options& options)
{
    ai::generation_kind<nlohmann::ordered_json> kind;
    kind.for_model = [&](const std::string& model) {
        // The body is built once per model and kept in the returned function, so retries resend
        // identical bytes. `model` is copied, while the instance and keys are borrowed and must
        // last until the fall-back returns.
        return [&, model, body = json_suggestion_body(prompt, instance.response_schema())]() {
            return json_suggestion_attempt(vertex, model, body, instance, existing_keys);
        };
    };
    kind.success_line = instance.success_line;
    auto result = ai::run_model_fallback(ctx, label, models, options, kind);
    if (!result) {
        return std::unexpected(std::move(result.error().message));
    }
    return std::move(*result);
}

} // namespace

std::expected<nlohmann::ordered_json, std::string>
run_json_suggestion(ai::loop_context& ctx, const ai::vertex_service& service,
                    const json_suggestion& instance, const ai::generation_options& options)
{
    // Must stay first: without a usable key or token, no builder runs and nothing is logged.
    const auto vertex = ai::open_vertex(ctx.app, service);
    if (!vertex) {
        return std::unexpected(vertex.error().message);
    }
    const std::string label = instance.label();
    const auto attempts = options.attempts();
    const std::string prompt = instance.prompt();
    const auto keys = comparison_keys(instance.existing_names);
    // An empty list selects the default models. `keys`, `models` and `prompt` are lent as views,
    // so they stay local to this call.
    const auto models = ai::models_or_default(options.models_or_empty(), default_lesson_models);
    return generate_json_suggestion(ctx, *vertex, instance, label, prompt, keys, models, attempts);
}

} // namespace quillamo::generation
