#pragma once

// Reading a model's answer text as JSON, strictly: the model is asked for
// JSON alone, so anything around the value (a fence, a greeting, a byte-order
// mark) makes the answer wrong rather than something to repair.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillamo::generation {

// Deeper values count as text that is not JSON: writing or answering them
// would recurse once per level.
inline constexpr std::size_t max_json_depth = 512;

// Exactly one JSON value with only JSON white space around it, nested at most
// max_json_depth levels: the value, or the parser's message.
std::expected<nlohmann::json, std::string> parse_strict_json(std::string_view text);

// parse_strict_json, failing with "{what}: {parser message}\n---\n{text}",
// the text exactly as received.
std::expected<nlohmann::json, std::string> parse_answer_json(std::string_view text,
                                                             std::string_view what);

} // namespace quillamo::generation
