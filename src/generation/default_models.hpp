#pragma once

#include <array>
#include <string_view>

namespace quillamo::generation {

// The models asked for a lesson or a JSON suggestion, in this order, when the
// author names none.
inline constexpr std::array<std::string_view, 4> default_lesson_models = {
    "gemini-2.5-pro", "gemini-3.5-flash", "gemini-3-flash-preview", "gemini-3.1-pro-preview"};

} // namespace quillamo::generation
