#pragma once

// Areas and circumferences by formula: dien_tich_hinh.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

ItemResult normalize_dien_tich_hinh(nlohmann::json& item, ItemType type);

} // namespace quillamo::lessons
