#pragma once

// Tips-card suggestions: short maths tips and riddles for one grade, each
// with one of four simple figures.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "generation/json_suggestion.hpp"

namespace quillamo::generation {

std::string build_meo_cards_prompt(std::uint8_t grade, std::uint32_t count,
                                   std::span<const std::string> existing_titles);

nlohmann::json build_meo_cards_response_schema();

std::expected<void, std::string> validate_meo_cards(const nlohmann::json& value,
                                                    std::span<const std::string> existing_keys);

// The instance for the frame (its success writes no line); `existing_titles`
// must outlive it.
json_suggestion meo_cards_suggestion(std::span<const std::string> existing_titles,
                                     std::uint8_t grade, std::uint32_t count);

} // namespace quillamo::generation
