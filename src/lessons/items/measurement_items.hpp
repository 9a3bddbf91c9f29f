#pragma once

// Measurement and time items: xem_gio, so_sanh_do_dai, do_do_dai, doc_can,
// doc_binh_dong, so_sanh_can, nhiet_ke, so_do_thoi_gian.

#include "lessons/items/item_rule.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace quillamo::lessons {

struct coloured_object {
    std::string object;
    std::string colour;
};

// "bút chì màu đỏ" gives ("bút chì", "đỏ"); none unless the text holds
// " màu " followed by exactly one of the bar colours (case-sensitive).
std::optional<coloured_object> parse_coloured_object(std::string_view text);

item_result normalize_xem_gio(nlohmann::json& item, item_type type);
item_result normalize_so_sanh_do_dai(nlohmann::json& item, item_type type);
item_result normalize_do_do_dai(nlohmann::json& item, item_type type);
// doc_can and doc_binh_dong: one rule, told apart by `type`.
item_result normalize_dial_reading(nlohmann::json& item, item_type type);
item_result normalize_so_sanh_can(nlohmann::json& item, item_type type);
item_result normalize_nhiet_ke(nlohmann::json& item, item_type type);
item_result normalize_so_do_thoi_gian(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
