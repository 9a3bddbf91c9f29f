#pragma once

// Ratio and percentage items: ti_so (a ratio in lowest terms), ti_so_phan_tram
// (a ratio as a percentage), gia_tri_phan_tram (a percentage of a number) and
// tim_hai_so_tu_ti_so (two numbers from their sum or difference and ratio).
// Their numbers must be JSON integers; nothing is written back.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

ItemResult normalize_ti_so(nlohmann::json& item, ItemType type);
ItemResult normalize_ti_so_phan_tram(nlohmann::json& item, ItemType type);
ItemResult normalize_gia_tri_phan_tram(nlohmann::json& item, ItemType type);
ItemResult normalize_tim_hai_so_tu_ti_so(nlohmann::json& item, ItemType type);

} // namespace quillamo::lessons
