#pragma once

// Shared readers and writers of the item rules. Readers never fail on a value
// of the wrong kind: they give none, the empty text, or skip the element, and
// the rule decides what that means.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::lessons {

// A JSON number, or a string (trimmed of Unicode white space) in decimal
// floating-point syntax: sign, digits, "." fraction, exponent, inf/infinity/nan
// in any case. No decimal comma, no locale. Anything else gives none.
std::optional<double> lenient_f64(const nlohmann::json& value);

// Toward zero; NaN gives 0; beyond the range gives the nearest limit.
std::int64_t truncate_to_i64(double value);

// lenient_f64 then truncate_to_i64: the "lenient number" of the rules.
std::optional<std::int64_t> lenient_i64(const nlohmann::json& value);

// Numeric elements (numbers and readable strings) truncated, others skipped.
// A value that is not an array gives the empty list.
std::vector<std::int64_t> lenient_i64_list(const nlohmann::json& array);

// String elements, trimmed / as they stand; other elements skipped.
std::vector<std::string> trimmed_string_list(const nlohmann::json& array);
std::vector<std::string> string_list(const nlohmann::json& array);

nlohmann::json string_list_value(std::span<const std::string> texts);
nlohmann::json i64_list_value(std::span<const std::int64_t> values);

// The first of "<", "=", ">" in `text`.
std::optional<std::string_view> first_comparison_sign(std::string_view text);

// The member `name` of `item`, or null when absent (or `item` is no object).
const nlohmann::json* find_member(const nlohmann::json& item, std::string_view name);
nlohmann::json* find_member(nlohmann::json& item, std::string_view name);

// Text member: the string, or "" when absent, null or of another kind.
std::string_view text_member(const nlohmann::json& item, std::string_view name);

// Number member: lenient_f64 of the member; none when absent or unreadable.
std::optional<double> number_member(const nlohmann::json& item, std::string_view name);

// A JSON number written as an integer within the signed 64-bit range (a
// non-negative one may be held unsigned); strings, numbers with a fraction or
// exponent, and larger integers give none.
std::optional<std::int64_t> json_integer(const nlohmann::json& value);

// Lenient number member (truncated); none when absent or unreadable.
std::optional<std::int64_t> integer_member(const nlohmann::json& item, std::string_view name);

// When the member reads as a lenient number, writes it back as a JSON integer.
// Gives the value read.
std::optional<std::int64_t> write_back_integer(nlohmann::json& item, std::string_view name);

// Trims Unicode white space at both ends.
std::string_view trimmed(std::string_view text);

} // namespace quillamo::lessons
