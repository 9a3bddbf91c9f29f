#pragma once

// Picture chart items: bieu_do_tranh.

#include "lessons/items/item_rule.hpp"

namespace quillamo::lessons {

item_result normalize_bieu_do_tranh(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
