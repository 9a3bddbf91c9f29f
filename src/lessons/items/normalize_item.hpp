#pragma once

// normalize_item: checks one lesson item and brings it into canonical form.
//
// How a family of item types plugs in:
//   1. Write items/<family>_items.hpp declaring one function per type (or one
//      per group of types sharing rules), each an item_rule (item_rule.hpp):
//          item_result normalize_tap_count(nlohmann::json& item, item_type type);
//      The item is a JSON object whose `type` has already been checked.
//   2. In items/<family>_items.cpp keep the family's message templates in one
//      table at the top of the file (constexpr std::string_view constants with
//      "{}" marks), and refuse with `refuse(template, forms...)`, filling every
//      mark with its placeholder form from message_forms.hpp (quoted_form,
//      optional_integer_form, integer_list_form, json_value_form, ...).
//      Read members with readers.hpp (text_member, number_member,
//      integer_member, lenient_i64_list, ...); write canonical values back into
//      the item as the rules go (write_back_integer, i64_list_value, ...).
//      Use checked arithmetic for 64-bit integer computations; an overflow
//      refuses the item with the rule's message or refuse_too_large(type).
//   3. In items/normalize_item.cpp include the header and give the type its
//      line in rule_for():  case item_type::tap_count: return normalize_tap_count;
//   4. Add a table-driven test items/<family>_items_test.cpp (item JSON in,
//      canonical JSON or exact message out) using normalize_item.
// Every type has its line there; the switch has no default, so a type added
// to item_type without one draws a compiler warning.

#include <nlohmann/json.hpp>

#include <expected>
#include <string>

namespace quillamo::lessons {

// Ok: the same item with its canonical values; Err: the first problem found.
std::expected<nlohmann::json, std::string> normalize_item(nlohmann::json item);

} // namespace quillamo::lessons
