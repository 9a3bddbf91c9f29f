#pragma once

// Story-text suggestion: one whole article of the stories shelf, page by page.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "generation/json_suggestion.hpp"

namespace quillamo::generation {

std::string build_story_text_prompt(std::uint8_t grade, std::string_view topic_hint,
                                    std::uint32_t page_count);

nlohmann::json build_story_text_response_schema();

std::expected<void, std::string> validate_story_text(const nlohmann::json& value);

// The instance for the frame; `topic_hint` must outlive it.
json_suggestion story_text_suggestion(std::uint8_t grade, std::string_view topic_hint,
                                      std::uint32_t page_count);

} // namespace quillamo::generation
