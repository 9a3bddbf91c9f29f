#pragma once

// Plane figure, grid and polygon-perimeter items: so_sanh_hinh, hinh_luoi,
// da_giac_canh.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

ItemResult normalize_so_sanh_hinh(nlohmann::json& item, ItemType type);
ItemResult normalize_hinh_luoi(nlohmann::json& item, ItemType type);
ItemResult normalize_da_giac_canh(nlohmann::json& item, ItemType type);

} // namespace quillamo::lessons
