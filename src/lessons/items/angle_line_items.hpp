#pragma once

// Angle, line and circle-label items: goc, tap_goc, quan_he_duong_thang,
// suy_luan_duong_thang, duong_tron_nhan.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_goc(nlohmann::json& item, item_type type);
item_result normalize_tap_goc(nlohmann::json& item, item_type type);
item_result normalize_quan_he_duong_thang(nlohmann::json& item, item_type type);
item_result normalize_suy_luan_duong_thang(nlohmann::json& item, item_type type);
item_result normalize_duong_tron_nhan(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
