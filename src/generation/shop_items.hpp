#pragma once

// Shop-item suggestions: new outfits, backgrounds and pets for the coin shop.

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include <nlohmann/json.hpp>

#include "generation/json_suggestion.hpp"

namespace quillamo::generation {

std::string build_shop_items_prompt(std::span<const std::string> existing_names,
                                    std::uint32_t count);

nlohmann::json build_shop_items_response_schema();

std::expected<void, std::string> validate_shop_items(const nlohmann::json& value,
                                                     std::span<const std::string> existing_keys);

// The instance for the frame; `existing_names` must outlive it.
json_suggestion shop_items_suggestion(std::span<const std::string> existing_names,
                                      std::uint32_t count);

} // namespace quillamo::generation
