#pragma once

// What the validators of the JSON suggestions share: reading members of the
// model's answer without trusting their types, comparison keys, and the
// checks that open every list instance.

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "lessons/items/readers.hpp"

namespace quillamo::generation {

using json = nlohmann::json;

// The comparison key of a name: its Unicode lower-case form. Names are
// duplicates when their keys are equal byte for byte.
std::string comparison_key(std::string_view name);
std::vector<std::string> comparison_keys(std::span<const std::string> names);

// The member `key` of `value`, or null when `value` is not an object or lacks it.
const json& member_or_null(const json& value, std::string_view key);

// The member `key` of `value` when `value` is an object holding a string
// there, else the empty text (the item rules' reader).
using lessons::text_member;

// text_member trimmed of Unicode white space at both ends.
std::string_view trimmed_text_member(const json& value, std::string_view key);

// True when the member `key` of `value` is a JSON integer (no fraction, no
// exponent, not a string) from `low` to `high`.
bool integer_member_in(const json& value, std::string_view key, std::int64_t low,
                       std::int64_t high = INT64_MAX);

// The messages of one list instance; "{}" takes the name in quoted form.
struct list_messages {
    std::string_view name_member;
    std::string_view empty_list;
    std::string_view missing_name;
    std::string_view already_exists;
    std::string_view repeated;
};

// An element's own checks, given the element and its trimmed name in quoted form.
using element_check =
    std::function<std::expected<void, std::string>(const json& element, const std::string& name)>;

// The value must be a non-empty array; each element in order needs a name
// that is not empty once trimmed and whose key is neither an existing key nor
// the key of an element before it, then passes `own_checks`. The first
// failure is the answer.
std::expected<void, std::string> check_suggestion_list(const json& value,
                                                       std::span<const std::string> existing_keys,
                                                       const list_messages& messages,
                                                       const element_check& own_checks);

} // namespace quillamo::generation
