#pragma once

// Story-topic suggestions: ideas for new articles of the stories shelf.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "generation/json_suggestion.hpp"

namespace quillamo::generation {

// The three story kinds, in this order; values match byte for byte.
inline constexpr std::array<std::string_view, 3> story_topic_labels = {
    "Nhà toán học", "Lịch sử toán học", "Ứng dụng thực tế"};

// No grade: the model picks one for each idea.
std::string build_story_topics_prompt(std::uint32_t count, std::optional<std::uint8_t> grade,
                                      std::span<const std::string> existing_titles);

nlohmann::json build_story_topics_response_schema();

std::expected<void, std::string> validate_story_topics(const nlohmann::json& value,
                                                       std::span<const std::string> existing_keys);

// The instance for the frame; `grade` 0 lets the model choose. `existing_titles`
// must outlive it.
json_suggestion story_topics_suggestion(std::uint32_t count, std::uint8_t grade,
                                        std::span<const std::string> existing_titles);

} // namespace quillamo::generation
