#pragma once

// The text kind: one JSON string asked of the text models (the picture-prompt
// suggestions), trimmed and not empty.

#include <array>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "ai/attempt_loop.hpp"
#include "ai/vertex_exchange.hpp"

namespace quillamo::ai {

inline constexpr std::array<std::string_view, 2> default_text_models = {"gemini-2.5-flash",
                                                                        "gemini-3-flash-preview"};

// {"contents":[{"parts":[{"text":prompt}],"role":"USER"}],"generationConfig":config},
// members in byte order: the envelope every text-like kind sends.
std::string text_request_body(std::string_view prompt, const nlohmann::json& generation_config);

// The text kind's check: exactly one JSON string (white space around allowed),
// its content trimmed of Unicode white space and not empty. Fails with
// "Kết quả không phải chuỗi JSON hợp lệ: {}\n---\n{}" or "Prompt sinh ra rỗng".
std::expected<std::string, std::string> check_json_string_answer(std::string_view text);

// The text instance of the fall-back: `models` empty stands for
// default_text_models. Answers the text or the final failure message.
std::expected<std::string, std::string>
generate_text_with_fallback(loop_context& ctx, const vertex_exchange& vertex,
                            std::string_view prompt, std::string_view label,
                            std::span<const std::string> models, const attempt_options& options);

} // namespace quillamo::ai
