#include "ai/text_generation.hpp"

#include <fmt/format.h>

#include "ai/answer_walk.hpp"
#include "base/json_text.hpp"
#include "base/quoted_text.hpp"
#include "base/unicode.hpp"
#include "bridge/command.hpp"

namespace quillamo::ai {

std::string text_request_body(std::string_view prompt, const nlohmann::json& generation_config)
{
    nlohmann::json body = nlohmann::json::object();
    body["contents"] = nlohmann::json::array(
        {{{"role", "USER"}, {"parts", nlohmann::json::array({{{"text", prompt}}})}}});
    body["generationConfig"] = generation_config;
    return tolerant_json_text(body);
}

std::expected<std::string, std::string> check_json_string_answer(std::string_view text)
{
    auto not_a_string = [&](std::string_view why) {
        return std::unexpected(fmt::format("Kết quả không phải chuỗi JSON hợp lệ: {}\n---\n{}", why,
                                           quoted_text(text)));
    };
    auto value = parse_json_text(text);
    if (!value) {
        return not_a_string(value.error());
    }
    if (!value->is_string()) {
        return not_a_string(fmt::format("invalid type: {}, expected a string",
                                        bridge::detail::describe_json(*value)));
    }
    const auto trimmed = trim_unicode_whitespace(value->get_ref<const std::string&>());
    if (trimmed.empty()) {
        return std::unexpected(std::string("Prompt sinh ra rỗng"));
    }
    return std::string(trimmed);
}

std::expected<std::string, std::string>
generate_text_with_fallback(loop_context& ctx, const vertex_exchange& vertex,
                            std::string_view prompt, std::string_view label,
                            std::span<const std::string> models, const attempt_options& options)
{
    const auto list = models_or_default(models, default_text_models);
    const nlohmann::json config = {{"responseMimeType", "application/json"},
                                   {"responseSchema", {{"type", "STRING"}}}};
    generation_kind<std::string> kind;
    kind.for_model = [&](const std::string& model) {
        return [&vertex, &model,
                body = text_request_body(prompt, config)]() -> attempt_outcome<std::string> {
            auto text = vertex.exchange_and_walk(model, body, first_part_text);
            if (!text) {
                return std::unexpected(attempt_failure{std::move(text.error())});
            }
            auto checked = check_json_string_answer(*text);
            if (!checked) {
                return std::unexpected(attempt_failure{std::move(checked.error()), true});
            }
            return std::move(*checked);
        };
    };
    auto result = run_model_fallback(ctx, label, list, options, kind);
    if (!result) {
        return std::unexpected(std::move(result.error().message));
    }
    return std::move(*result);
}

} // namespace quillamo::ai
