#pragma once

// Reading an item's `options` and checking that they hold the right answer.

#include "lessons/items/item_rule.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::lessons {

// An item whose `answer` is not one of its `options`: the item's type, the
// answer, the options.
inline constexpr std::string_view answer_not_in_options =
    R"m(item {} có "answer" ({}) không nằm trong "options" ({}))m";

// True when `list` holds an element equal to `value`.
template <typename List, typename Value> bool holds(const List& list, const Value& value)
{
    return std::ranges::find(list, value) != std::ranges::end(list);
}

// `options` read with string_list / trimmed_string_list / lenient_i64_list;
// the empty list when it is missing or not an array.
std::vector<std::string> string_options(const nlohmann::json& item);
std::vector<std::string> trimmed_string_options(const nlohmann::json& item);
std::vector<std::int64_t> integer_options(const nlohmann::json& item);

// The integer options must hold `value`; they are written back as integers.
// Refuses with "item {type} có "options" ([..]) không chứa đáp án đúng (value)".
item_result check_integer_options(nlohmann::json& item, item_type type, std::int64_t value);

} // namespace quillamo::lessons
