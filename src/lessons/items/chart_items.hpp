#pragma once

// Picture chart items: bieu_do_tranh.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

ItemResult normalize_bieu_do_tranh(nlohmann::json& item, ItemType type);

} // namespace quillamo::lessons
