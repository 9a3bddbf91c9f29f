#pragma once

// The response schema sent with every lesson request: the shape of a lesson
// and, in Vietnamese descriptions, the rules the validator will enforce.

#include <nlohmann/json.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace quillamo::lessons {

// The marker of a prompt's allowed-type line, matched exactly.
inline constexpr std::string_view allowed_types_marker = "Chỉ dùng \"type\" trong danh sách:";

// The stored schema (parsed once per process), with the item forms of the
// types that `prompt`'s allowed-type line leaves out removed. Without the
// marker, or without a "." after it, the whole schema. Fails only if the
// stored text does not parse.
std::expected<nlohmann::json, std::string> build_lesson_response_schema(std::string_view prompt);

} // namespace quillamo::lessons
