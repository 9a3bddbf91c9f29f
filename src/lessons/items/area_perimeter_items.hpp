#pragma once

// Areas and circumferences by formula: dien_tich_hinh.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_dien_tich_hinh(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
