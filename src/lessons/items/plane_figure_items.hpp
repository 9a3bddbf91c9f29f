#pragma once

// Plane figure, grid and polygon-perimeter items: so_sanh_hinh, hinh_luoi,
// da_giac_canh.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_so_sanh_hinh(nlohmann::json& item, item_type type);
item_result normalize_hinh_luoi(nlohmann::json& item, item_type type);
item_result normalize_da_giac_canh(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
