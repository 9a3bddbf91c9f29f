/*
 * Reads values out of JSON items without trusting their types. The lenient readers take a number
 * or numeric text through double and cut it to an integer when one is wanted, while json_integer
 * accepts only a JSON integer that fits 64 signed bits. What cannot be read comes back as an empty
 * optional, an empty text or a null pointer, and list readers skip it. The member readers build on
 * find_member, and write_back_integer is the one function here that changes the item.
 */
#include "lessons/items/readers.hpp"

#include "base/unicode.hpp"
#include "lessons/checked_math.hpp"
#include "lessons/number_text.hpp"

#include <algorithm>
#include <limits>
#include <utility>

namespace quillamo::lessons {

namespace {

// Only `text` is folded, so `lower` must already be in lower case. Texts of different lengths are
// unequal.
bool equals_ignoring_ascii_case(std::string_view text, std::string_view lower)
{
    return std::ranges::equal(text, lower, [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

// The lenient number syntax: plain decimal floating point, or the words for
// infinity and not-a-number in any case, after an optional sign.
std::optional<double> parse_lenient_float(std::string_view text)
{
    // `word` loses its sign for the comparisons with the special words; `text` keeps it for
    // parse_f64 at the end.
    std::string_view word = text;
    bool negative = false;
    if (!word.empty() && (word.front() == '+' || word.front() == '-')) {
        negative = word.front() == '-';
        word.remove_prefix(1);
    }
    if (equals_ignoring_ascii_case(word, "inf") || equals_ignoring_ascii_case(word, "infinity")) {
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    }
    if (equals_ignoring_ascii_case(word, "nan")) {
        // A sign before the word is accepted but has no effect.
        return std::numeric_limits<double>::quiet_NaN();
    }
    return parse_f64(text);
}

} // namespace

std::string_view trimmed(std::string_view text)
{
    return quillamo::trim_unicode_whitespace(text);
}

std::optional<double> lenient_f64(const nlohmann::json& value)
{
    if (value.is_number()) {
        // Integers pass through double as well, so beyond 2^53 they may be rounded; json_integer
        // keeps them exact.
        return value.get<double>();
    }
    if (value.is_string()) {
        return parse_lenient_float(trimmed(value.get_ref<const std::string&>()));
    }
    return std::nullopt;
}

std::int64_t truncate_to_i64(double value)
{
    return saturating_truncate_to_i64(value);
}

std::optional<std::int64_t> lenient_i64(const nlohmann::json& value)
{
    if (auto number = lenient_f64(value)) {
        return truncate_to_i64(*number);
    }
    return std::nullopt;
}

// Unreadable elements are dropped, so the result can be shorter than the array and its positions
// need not match. A value that is not an array gives an empty list.
std::vector<std::int64_t> lenient_i64_list(const nlohmann::json& array)
{
    std::vector<std::int64_t> out;
    if (!array.is_array()) {
        return out;
    }
    for (const auto& element : array) {
        if (auto number = lenient_i64(element)) {
            out.push_back(*number);
        }
    }
    return out;
}

// Elements that become empty after trimming stay in the list.
std::vector<std::string> trimmed_string_list(const nlohmann::json& array)
{
    std::vector<std::string> out = string_list(array);
    for (auto& text : out) {
        text = std::string(trimmed(text));
    }
    return out;
}

std::vector<std::string> string_list(const nlohmann::json& array)
{
    std::vector<std::string> out;
    if (!array.is_array()) {
        return out;
    }
    for (const auto& element : array) {
        if (element.is_string()) {
            out.push_back(element.get<std::string>());
        }
    }
    return out;
}

nlohmann::json string_list_value(std::span<const std::string> texts)
{
    return nlohmann::json(std::vector<std::string>(texts.begin(), texts.end()));
}

nlohmann::json i64_list_value(std::span<const std::int64_t> values)
{
    return nlohmann::json(std::vector<std::int64_t>(values.begin(), values.end()));
}

// Returns one character as a view into `text`, which must outlive it. "3 <= 4" gives "<".
std::optional<std::string_view> first_comparison_sign(std::string_view text)
{
    const auto at = text.find_first_of("<=>");
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    return text.substr(at, 1);
}

// Null stands for both an absent member and an item that is not an object. The pointer refers into
// the item, so it must not be used after the member is removed.
const nlohmann::json* find_member(const nlohmann::json& item, std::string_view name)
{
    if (!item.is_object()) {
        return nullptr;
    }
    auto it = item.find(name);
    return it == item.end() ? nullptr : &*it;
}

nlohmann::json* find_member(nlohmann::json& item, std::string_view name)
{
    // Casting const away is valid because the caller's item was not const to begin with.
    return const_cast<nlohmann::json*>(find_member(std::as_const(item), name));
}

// An absent member, one that is not text and an empty text look the same to the caller. The view
// borrows the item's own string, so it must not outlive or survive a change to that member.
std::string_view text_member(const nlohmann::json& item, std::string_view name)
{
    const auto* member = find_member(item, name);
    if (member == nullptr || !member->is_string()) {
        return {};
    }
    return member->get_ref<const std::string&>();
}

std::optional<double> number_member(const nlohmann::json& item, std::string_view name)
{
    const auto* member = find_member(item, name);
    return member == nullptr ? std::nullopt : lenient_f64(*member);
}

std::optional<std::int64_t> json_integer(const nlohmann::json& value)
{
    // Tested first because is_number_integer is also true for unsigned values, and a large one
    // would wrap to a negative number in the signed read below. 9223372036854775808 is refused
    // here.
    if (value.is_number_unsigned()) {
        const auto unsigned_value = value.get<std::uint64_t>();
        if (unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(unsigned_value);
    }
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    return std::nullopt;
}

std::optional<std::int64_t> integer_member(const nlohmann::json& item, std::string_view name)
{
    const auto* member = find_member(item, name);
    return member == nullptr ? std::nullopt : lenient_i64(*member);
}

// Replaces a leniently read member with a plain JSON integer, so the text "12" becomes the number
// 12. An unreadable or absent member is left as it was.
std::optional<std::int64_t> write_back_integer(nlohmann::json& item, std::string_view name)
{
    auto value = integer_member(item, name);
    if (value) {
        item[std::string(name)] = *value;
    }
    return value;
}

} // namespace quillamo::lessons
