#pragma once

// Number line, diagram and word-problem items: tia_so, so_do_diem, mul_array,
// bar_model, bai_toan_3_dai_luong.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_tia_so(nlohmann::json& item, item_type type);
item_result normalize_so_do_diem(nlohmann::json& item, item_type type);
item_result normalize_mul_array(nlohmann::json& item, item_type type);
item_result normalize_bar_model(nlohmann::json& item, item_type type);
item_result normalize_bai_toan_3_dai_luong(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
