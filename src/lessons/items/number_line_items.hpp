#pragma once

// Number line, diagram and word-problem items: tia_so, so_do_diem, mul_array,
// bar_model, bai_toan_3_dai_luong.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

ItemResult normalize_tia_so(nlohmann::json& item, ItemType type);
ItemResult normalize_so_do_diem(nlohmann::json& item, ItemType type);
ItemResult normalize_mul_array(nlohmann::json& item, ItemType type);
ItemResult normalize_bar_model(nlohmann::json& item, ItemType type);
ItemResult normalize_bai_toan_3_dai_luong(nlohmann::json& item, ItemType type);

} // namespace quillamo::lessons
