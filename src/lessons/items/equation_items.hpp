#pragma once

// Equation and expression items: tim_x (find the hidden number of a op b = c),
// bieu_thuc (the value of a numeric expression) and bieu_thuc_chu (the value of
// an expression with one letter). Numbers are written back as JSON integers.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_tim_x(nlohmann::json& item, item_type type);
item_result normalize_bieu_thuc(nlohmann::json& item, item_type type);
item_result normalize_bieu_thuc_chu(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
