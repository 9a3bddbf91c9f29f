#pragma once

// Shape and text items: tap_shape, ghep_hinh, tap_text.

#include "lessons/items/item_rule.hpp"

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillamo::lessons {

struct division_pair {
    std::uint64_t dividend;
    std::uint64_t divisor;
};

// The first "<digits> : <digits>" in `text` (ASCII digits, spaces around the
// colon). A place that breaks off, or whose digits do not fit 64 bits, is
// skipped and the search goes on after its first digit run.
std::optional<division_pair> find_division_pair(std::string_view text);

item_result normalize_tap_shape(nlohmann::json& item, item_type type);
item_result normalize_ghep_hinh(nlohmann::json& item, item_type type);
item_result normalize_tap_text(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
