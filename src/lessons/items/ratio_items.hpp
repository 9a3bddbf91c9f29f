#pragma once

// Ratio and percentage items: ti_so (a ratio in lowest terms), ti_so_phan_tram
// (a ratio as a percentage), gia_tri_phan_tram (a percentage of a number) and
// tim_hai_so_tu_ti_so (two numbers from their sum or difference and ratio).
// Their numbers must be JSON integers; nothing is written back.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_ti_so(nlohmann::json& item, item_type type);
item_result normalize_ti_so_phan_tram(nlohmann::json& item, item_type type);
item_result normalize_gia_tri_phan_tram(nlohmann::json& item, item_type type);
item_result normalize_tim_hai_so_tu_ti_so(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
