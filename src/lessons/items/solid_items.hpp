#pragma once

// Solid items: dem_khoi_don_vi (unit cubes), the_tich_dien_tich_khoi (volumes
// and surface areas), hinh_khai_trien (nets).

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

ItemResult normalize_dem_khoi_don_vi(nlohmann::json& item, ItemType type);
ItemResult normalize_the_tich_dien_tich_khoi(nlohmann::json& item, ItemType type);
ItemResult normalize_hinh_khai_trien(nlohmann::json& item, ItemType type);

} // namespace quillamo::lessons
