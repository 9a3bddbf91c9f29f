#pragma once

// The frame the four JSON suggestion commands share: preparation, the model
// fall-back over the lesson models, a JSON-mode request with the instance's
// response schema, and an answer check that parses the answer strictly and
// runs the instance's validator inside every attempt. The answer is the
// parsed value itself: the checks reject, they never repair.

#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "ai/attempt_loop.hpp"
#include "ai/generation_options.hpp"
#include "ai/vertex_service.hpp"

namespace quillamo::generation {

// Gives nothing when `value` passes, else the first violation's message.
using suggestion_validator = std::function<std::expected<void, std::string>(
    const nlohmann::json& value, std::span<const std::string> existing_keys)>;

// What one instance hands to the frame. The builders run after the key and
// token were read, once per command.
struct json_suggestion {
    std::function<std::string()> label;
    std::function<std::string()> prompt;
    nlohmann::json (*response_schema)() = nullptr; // built for each model
    std::string_view parse_error;                  // what the parser's message follows
    suggestion_validator validate;
    std::span<const std::string> existing_names; // list instances: names that must not come back
    bool success_line = true;                    // whether a success writes "{}: thành công"
};

// The whole command: key path, project id and token, then label, options,
// prompt, comparison keys and model list, then the fall-back. Answers the
// validated value, members in the model's order, or one message.
std::expected<nlohmann::ordered_json, std::string>
run_json_suggestion(ai::loop_context& ctx, const ai::vertex_service& service,
                    const json_suggestion& instance, const ai::generation_options& options);

} // namespace quillamo::generation
