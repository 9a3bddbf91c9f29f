#pragma once

// Angle, line and circle-label items: goc, tap_goc, quan_he_duong_thang,
// suy_luan_duong_thang, duong_tron_nhan.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

ItemResult normalize_goc(nlohmann::json& item, ItemType type);
ItemResult normalize_tap_goc(nlohmann::json& item, ItemType type);
ItemResult normalize_quan_he_duong_thang(nlohmann::json& item, ItemType type);
ItemResult normalize_suy_luan_duong_thang(nlohmann::json& item, ItemType type);
ItemResult normalize_duong_tron_nhan(nlohmann::json& item, ItemType type);

} // namespace quillamo::lessons
