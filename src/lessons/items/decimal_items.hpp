#pragma once

// Decimal items: so_thap_phan (compare, round, read and write a decimal) and
// phep_tinh_thap_phan (the four operations on two decimals). Decimals are
// texts with a dot, computed exactly.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_so_thap_phan(nlohmann::json& item, item_type type);
item_result normalize_phep_tinh_thap_phan(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
