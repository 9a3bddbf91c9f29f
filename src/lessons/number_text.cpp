/*
 * Reads a whole text as a signed integer or a double, or gives none. Each reader first checks the
 * syntax by hand and then leaves the conversion to std::from_chars, which accepts forms that are
 * refused here and reports values out of range. The two integer readers share the helpers below,
 * and parse_i64 settles the sign before it hands the digits on.
 */
#include "lessons/number_text.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace quillamo::lessons {

namespace {

bool all_digits(std::string_view text)
{
    for (const char c : text) {
        if (!is_digit(c)) {
            return false;
        }
    }
    // The loop finds nothing to refuse in an empty text, so emptiness is tested here.
    return !text.empty();
}

std::optional<std::int64_t> from_chars_i64(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // An overflow shows in `ec`, and text left over shows in `end`.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::int64_t> parse_digits_i64(std::string_view text)
{
    // std::from_chars would take a leading "-", so the digits are checked first.
    if (!all_digits(text)) {
        return std::nullopt;
    }
    return from_chars_i64(text);
}

std::optional<std::int64_t> parse_i64(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        // Only digits may follow, so "+-3" gives none.
        return parse_digits_i64(text.substr(1));
    }
    if (!text.empty() && text.front() == '-') {
        if (!all_digits(text.substr(1))) {
            return std::nullopt;
        }
        return from_chars_i64(text); // keeps INT64_MIN readable
    }
    return parse_digits_i64(text);
}

std::optional<double> parse_f64(std::string_view text)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t number_start = i;
    std::size_t int_digits = 0;
    while (i < n && is_digit(text[i])) {
        ++i;
        ++int_digits;
    }
    std::size_t frac_digits = 0;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && is_digit(text[i])) {
            ++i;
            ++frac_digits;
        }
    }
    // ".5" and "5." have a digit; "." has none.
    if (int_digits + frac_digits == 0) {
        return std::nullopt;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        std::size_t exp_digits = 0;
        while (i < n && is_digit(text[i])) {
            ++i;
            ++exp_digits;
        }
        if (exp_digits == 0) {
            return std::nullopt;
        }
    }
    if (i != n) {
        return std::nullopt;
    }
    // std::from_chars takes no "+"; keep a "-" in front of the number.
    const bool negative = text.front() == '-';
    // "-2.5" is read as 2.5 and negated at the end.
    const std::string_view body = text.substr(number_start);
    double value = 0.0;
    const auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != body.data() + body.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

} // namespace quillamo::lessons
