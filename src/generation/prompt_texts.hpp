#pragma once

// The prompt texts, embedded at build time from prompts/ (see
// quillamo_embed_texts in cmake/): UTF-8, LF line ends, NFC, without the
// trailing line feed. Templates hold "@NAME@" slot tokens (prompt_slots.hpp).

#include <string_view>

namespace quillamo::generation {

std::string_view lesson_prompt_grade1();
std::string_view lesson_prompt_grade2();
std::string_view lesson_prompt_grade3();
std::string_view lesson_prompt_grade4();
std::string_view lesson_prompt_grade5();
std::string_view common_lesson_rules();
std::string_view bar_model_label_pairs();

// The suggestion prompts; their slots are filled by prompt_slots.hpp.
std::string_view bar_model_image_prompt_template();
std::string_view doc_can_image_prompt_template();
std::string_view kham_pha_image_prompt_template();
std::string_view shop_items_prompt_template();
std::string_view story_topics_prompt_template();
std::string_view story_text_prompt_template();
std::string_view meo_cards_prompt_template();

} // namespace quillamo::generation
