#pragma once

// Money items: tien_viet_nam.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_tien_viet_nam(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
