#pragma once

// The complete instruction text of one lesson request: the grade's template
// with its slots filled, ending with the input block.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillamo::generation {

// Grade 2 to 5 for ids beginning "g2-" to "g5-" (bytewise), else 1.
int lesson_grade(std::string_view lesson_id);

// Pure: no input/output, no state, no failure for any input.
std::string build_lesson_prompt(std::string_view lesson_id, std::string_view ten_bai,
                                std::span<const std::string> muc_tieu,
                                std::optional<std::string_view> bai_tien_quyet);

} // namespace quillamo::generation
