#pragma once

// The command body of the three picture-prompt suggestions: the text path
// with model fall-back over the text models.

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include "ai/attempt_loop.hpp"
#include "ai/generation_options.hpp"
#include "ai/vertex_service.hpp"

namespace quillamo::generation {

// Key path, project id and token, then the options and the request text
// (built once), then generate_text_with_fallback under `label`. Answers the
// prompt paragraph or one message.
std::expected<std::string, std::string>
suggest_picture_prompt(ai::loop_context& ctx, const ai::vertex_service& service,
                       std::string_view label, const std::function<std::string()>& build_prompt,
                       const ai::generation_options& options);

} // namespace quillamo::generation
