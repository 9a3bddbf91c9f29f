#pragma once

// Counting and comparing items: tap_count, tap_bigger/tap_smaller,
// choose_sign, drag_number, drag_group, match_pairs.

#include "lessons/items/item_rule.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace quillamo::lessons {

// Words that make a question about lengths, searched in this order.
inline constexpr std::array<std::string_view, 4> length_comparison_words = {"dài hơn", "ngắn hơn",
                                                                            "cao hơn", "thấp hơn"};

// Sides of the flat shapes whose sides a child can count; none otherwise.
std::optional<int> shape_side_count(std::string_view shape);

item_result normalize_tap_count(nlohmann::json& item, item_type type);
item_result normalize_tap_bigger_smaller(nlohmann::json& item, item_type type);
item_result normalize_choose_sign(nlohmann::json& item, item_type type);
item_result normalize_drag_number(nlohmann::json& item, item_type type);
item_result normalize_drag_group(nlohmann::json& item, item_type type);
item_result normalize_match_pairs(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
