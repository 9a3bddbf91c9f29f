#pragma once

// The request texts of the three picture-prompt suggestions: the model is
// asked to write one prompt paragraph for an image model. Each text is the
// Vietnamese template of its command with the caller's text put in unchanged,
// ending with a line feed. All builders are pure.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillamo::generation {

inline constexpr std::string_view bar_model_prompt_label = "Gợi ý prompt ảnh bar_model";
inline constexpr std::string_view doc_can_prompt_label = "Gợi ý prompt ảnh doc_can/doc_binh_dong";
inline constexpr std::string_view kham_pha_prompt_label = "Gợi ý prompt ảnh kham_pha";

// The sentence that tells the model what the bar diagram shows and which
// cell is hidden. `model` "compare" selects the compare shape, anything else
// the part-whole shape; `unknown` "part_a" and "part_b" hide that part,
// anything else the whole or the difference. Totals and differences are exact
// whatever the values.
std::string bar_model_facts_sentence(std::string_view part_a_label, std::string_view part_b_label,
                                     std::string_view model, std::int64_t part_a,
                                     std::int64_t part_b, std::string_view unknown,
                                     std::int64_t answer);

std::string build_bar_model_prompt(std::string_view part_a_label, std::string_view part_b_label,
                                   std::string_view audio, std::string_view model,
                                   std::int64_t part_a, std::int64_t part_b,
                                   std::string_view unknown, std::int64_t answer);

// For the scale- and jug-reading questions: `audio` is the item's question.
std::string build_doc_can_image_prompt(std::string_view audio);

// For the explore step: its narrated explanation and its scene description.
std::string build_kham_pha_image_prompt(std::string_view audio, std::string_view visual);

} // namespace quillamo::generation
