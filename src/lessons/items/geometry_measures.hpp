#pragma once

// What the area and solid items share: measures computed with exact decimals
// (or the reason there is none), the comparison of two measures by the sign
// the child picks, and the unit of length.

#include "lessons/decimal.hpp"
#include "lessons/items/item_rule.hpp"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace quillamo::lessons {

// A measure, or why it has none: the rule's message, or none when a value
// leaves the 64-bit range of decimal.
using measure_result = std::expected<decimal, std::optional<std::string>>;

template <typename... Args>
std::unexpected<std::optional<std::string>> measure_fault(std::string_view message_template,
                                                          const Args&... args)
{
    return std::unexpected(
        std::optional<std::string>(fmt::format(fmt::runtime(message_template), args...)));
}

// The value, or the too-large fault when an exact operation overflowed.
measure_result checked_measure(std::optional<decimal> value);

// Refuses with `prefix_template` filled by `args` and the fault's message last,
// or with refuse_too_large(type) when the fault is an overflow.
template <typename... Args>
std::unexpected<std::string> refuse_measure(item_type type, const std::optional<std::string>& fault,
                                            std::string_view prefix_template, const Args&... args)
{
    if (!fault) {
        return refuse_too_large(type);
    }
    return refuse(prefix_template, args..., *fault);
}

// The value of `quantity` of the figure whose members end in `suffix` ("" for
// figure A, "_b" for figure B) and whose shape is `shape`.
using measure_of = measure_result (*)(const nlohmann::json& item, std::string_view suffix,
                                      std::string_view shape, std::string_view quantity);

// The comparison mode. The quantity is `so_sanh_quantity` when it is a string,
// else `default_quantity`; side A is figure A, side B is `given_b` (a decimal
// text) when there is one, else figure B. `answer` must hold the sign of A
// against B first and `options` exactly the three signs; writes back the bare
// sign and the options with it first.
item_result check_measure_comparison(nlohmann::json& item, item_type type,
                                     std::string_view default_quantity,
                                     const std::optional<std::string>& given_b, measure_of measure);

// The value modes: `answer` must read as a decimal equal to `value` (else
// `unparsable_template`, filled with the answer quoted), and `options` must
// offer it as written. Nothing is written back.
item_result check_value_answer(const nlohmann::json& item, item_type type, decimal value,
                               std::string_view unparsable_template);

// `unit` trimmed and not empty; written back.
item_result normalize_length_unit(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
