#pragma once

// Reading a model's answer text as JSON, strictly: the model is asked for
// JSON alone, so anything around the value (a fence, a greeting, a byte-order
// mark) makes the answer wrong rather than something to repair. Values nested
// deeper than ai::max_json_depth count as text that is not JSON.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quillamo::generation {

// The text as one JSON value (ai::parse_json_text), or
// "{what}: {parser message}\n---\n{text}", the text as quoted_text shows it.
std::expected<nlohmann::json, std::string> parse_answer_json(std::string_view text,
                                                             std::string_view what);

} // namespace quillamo::generation
