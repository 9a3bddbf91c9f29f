/*
 * Opens the vertex first and goes on only if that succeeds, so a failed opening builds no prompt,
 * calls no model and returns its own message.
 */
#include "generation/picture_suggestion.hpp"

#include "ai/text_generation.hpp"

namespace quillamo::generation {

std::expected<std::string, std::string>
suggest_picture_prompt(ai::loop_context& ctx, const ai::vertex_service& service,
                       std::string_view label, const std::function<std::string()>& build_prompt,
                       const ai::generation_options& options)
{
    const auto vertex = ai::open_vertex(ctx.app, service);
    if (!vertex) {
        return std::unexpected(vertex.error().message);
    }
    // Read before build_prompt runs, which keeps the order the header gives: options first, then
    // the text.
    const auto attempts = options.attempts();
    const std::string prompt = build_prompt();
    return ai::generate_text_with_fallback(ctx, *vertex, prompt, label, options.models_or_empty(),
                                           attempts);
}

} // namespace quillamo::generation
