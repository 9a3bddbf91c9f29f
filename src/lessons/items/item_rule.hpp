#pragma once

// What every item family shares: the signature of a type's rules and the
// helpers that build a refusal from a message template.

#include "lessons/item_contract.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <expected>
#include <string>
#include <string_view>

namespace quillamo::lessons {

// Success, or the one message that refuses the item.
using item_result = std::expected<void, std::string>;

// The rules of one type: check `item` (a JSON object whose `type` is `type`),
// write canonical values into it, or refuse it. Pure; any thread.
using item_rule = item_result (*)(nlohmann::json& item, item_type type);

// Fills a family's message template; each argument is already in its
// placeholder form (see message_forms.hpp) or is a plain text or integer.
// A literal brace in a template is written doubled ("{{", "}}").
template <typename... Args>
std::unexpected<std::string> refuse(std::string_view message_template, const Args&... args)
{
    return std::unexpected(fmt::format(fmt::runtime(message_template), args...));
}

// For a computation whose 64-bit result would overflow and whose rule has no
// message of its own: "item {type} có giá trị quá lớn".
std::unexpected<std::string> refuse_too_large(item_type type);

} // namespace quillamo::lessons
