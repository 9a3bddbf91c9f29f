#pragma once

// The prompt texts, embedded at build time from prompts/ (see
// quillamo_embed_texts in cmake/): UTF-8, LF line ends, NFC, without the
// trailing line feed. Templates hold the slot tokens of lesson_prompt.cpp.

#include <string_view>

namespace quillamo::generation {

std::string_view lesson_prompt_grade1();
std::string_view lesson_prompt_grade2();
std::string_view lesson_prompt_grade3();
std::string_view lesson_prompt_grade4();
std::string_view lesson_prompt_grade5();
std::string_view common_lesson_rules();
std::string_view bar_model_label_pairs();

} // namespace quillamo::generation
