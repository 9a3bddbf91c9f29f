#pragma once

// Solid items: dem_khoi_don_vi (unit cubes), the_tich_dien_tich_khoi (volumes
// and surface areas), hinh_khai_trien (nets).

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_dem_khoi_don_vi(nlohmann::json& item, item_type type);
item_result normalize_the_tich_dien_tich_khoi(nlohmann::json& item, item_type type);
item_result normalize_hinh_khai_trien(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
