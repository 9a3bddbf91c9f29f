#pragma once

// Money items: tien_viet_nam.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

ItemResult normalize_tien_viet_nam(nlohmann::json& item, ItemType type);

} // namespace quillamo::lessons
