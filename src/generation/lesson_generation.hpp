#pragma once

// Generating one lesson: the lesson kind of the model fall-back (JSON asked
// for under the lesson response schema, each answer parsed strictly and
// validated), and the command that stores the accepted lesson.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ai/attempt_loop.hpp"
#include "ai/vertex_exchange.hpp"
#include "ai/vertex_service.hpp"
#include "base/app_handle.hpp"
#include "workspace/paths.hpp"

namespace quillamo::generation {

// Where a parsed answer that the validator refused is kept for the author to
// look at: this name in the data folder's "logs".
inline constexpr std::string_view rejected_lesson_file_name = "last-invalid-lesson.json";

// The lesson kind of the fall-back over `models` (empty: default_lesson_models).
// The final failure tells whether the last attempt failed the answer check.
std::expected<nlohmann::json, ai::generation_failure>
generate_lesson_with_fallback(ai::loop_context& ctx, const ai::vertex_exchange& vertex,
                              std::string_view prompt, std::string_view label,
                              std::span<const std::string> models,
                              const ai::attempt_options& options);

// The arguments of generate_lesson_json.
struct lesson_request {
    std::string lesson_id;
    std::string ten_bai;
    std::vector<std::string> muc_tieu;
    std::optional<std::string> bai_tien_quyet;
    std::vector<std::string> models;
    ai::attempt_options options;
};

// The command: checks the id, opens the service, generates, writes the lesson
// to lessons / "{lessonId}.json" (two-space indentation, replacing the old
// file whole) and answers it. Nothing is written for a failed generation.
std::expected<nlohmann::json, std::string>
generate_lesson_json(ai::loop_context& ctx, const ai::vertex_service& service,
                     const workspace::workspace_paths& paths, const lesson_request& request);

} // namespace quillamo::generation
