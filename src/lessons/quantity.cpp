#include "lessons/quantity.hpp"

#include "base/unicode.hpp"
#include "lessons/expression.hpp"
#include "lessons/fraction.hpp"
#include "lessons/number_text.hpp"

#include <cmath>
#include <string>

namespace quillamo::lessons {

namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<double> finite(std::optional<double> v)
{
    if (!v || !std::isfinite(*v)) {
        return std::nullopt;
    }
    return v;
}

// Drops every "." with a digit before it and exactly three digits after it (then the end or
// a non-digit): "12.345.678" → "12345678"; "2.50" and "1.2345" stay.
std::string drop_thousands_dots(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '.' && i > 0 && is_digit(text[i - 1]) && i + 3 < text.size() &&
            is_digit(text[i + 1]) && is_digit(text[i + 2]) && is_digit(text[i + 3]) &&
            (i + 4 == text.size() || !is_digit(text[i + 4]))) {
            continue;
        }
        out += text[i];
    }
    return out;
}

std::optional<double> years(std::string_view s)
{
    const auto split = split_number_and_unit(trim_unicode_whitespace(s));
    if (!split) {
        return std::nullopt;
    }
    const std::string unit = to_lower_unicode(trim_unicode_whitespace(split->rest));
    if (unit == "năm") {
        return split->value;
    }
    if (unit == "thế kỉ" || unit == "thế kỷ") {
        return split->value * 100.0;
    }
    return std::nullopt;
}

} // namespace

std::optional<NumberAndUnit> split_number_and_unit(std::string_view text)
{
    if (text.empty() || !is_digit(text.front())) {
        return std::nullopt;
    }
    std::size_t i = 0;
    bool comma = false;
    while (i < text.size()) {
        if (is_digit(text[i])) {
            ++i;
        } else if (text[i] == ',' && !comma && i + 1 < text.size() && is_digit(text[i + 1])) {
            comma = true;
            ++i;
        } else {
            break;
        }
    }
    const std::string_view number = text.substr(0, i);
    std::optional<double> value;
    if (comma) {
        std::string dotted(number);
        dotted[dotted.find(',')] = '.';
        if (const auto d = Decimal::parse(dotted)) {
            value = Decimal::to_double(*d);
        }
    } else {
        value = parse_f64(number);
    }
    if (!value) {
        return std::nullopt;
    }
    return NumberAndUnit{*value, text.substr(i)};
}

std::optional<double> evaluate_compound_quantity(std::string_view text,
                                                 std::span<const UnitRow> table)
{
    // Lower-cased once and walked as a view, so the cost stays linear in the text.
    const std::string lowered = to_lower_unicode(trim_unicode_whitespace(text));
    std::string_view r = lowered;
    if (r.empty()) {
        return std::nullopt;
    }
    double total = 0.0;
    while (!r.empty()) {
        const auto split = split_number_and_unit(r);
        if (!split) {
            return std::nullopt;
        }
        const std::string_view u = trim_leading_unicode_whitespace(split->rest);
        const UnitRow* match = nullptr;
        for (const UnitRow& row : table) {
            if (u.starts_with(row.name)) {
                match = &row;
                break;
            }
        }
        if (match == nullptr) {
            return std::nullopt;
        }
        total += split->value * match->factor;
        r = trim_leading_unicode_whitespace(u.substr(match->name.size()));
    }
    return finite(total);
}

std::optional<double> evaluate_quantity(std::string_view text)
{
    const std::string s = drop_thousands_dots(text);
    if (const auto v = finite(evaluate_plus_minus(s))) {
        return v;
    }
    if (trim_unicode_whitespace(s).find(',') != std::string_view::npos) {
        std::string dotted = s;
        for (char& c : dotted) {
            if (c == ',') {
                c = '.';
            }
        }
        if (const auto d = Decimal::parse(dotted)) {
            if (const auto v = finite(Decimal::to_double(*d))) {
                return v;
            }
        }
    }
    if (const auto v = finite(evaluate_binary_operation(s))) {
        return v;
    }
    if (const auto v = finite(evaluate_expression(s))) {
        return v;
    }
    for (const auto table :
         {std::span<const UnitRow>(LENGTH_UNITS), std::span<const UnitRow>(MASS_UNITS),
          std::span<const UnitRow>(TIME_UNITS)}) {
        if (const auto v = evaluate_compound_quantity(s, table)) {
            return v;
        }
    }
    if (const auto v = finite(years(s))) {
        return v;
    }
    if (const auto f = Fraction::parse(s)) {
        if (const auto v = finite(Fraction::to_double(*f))) {
            return v;
        }
    }
    for (const auto table :
         {std::span<const UnitRow>(AREA_UNITS), std::span<const UnitRow>(VOLUME_UNITS)}) {
        if (const auto v = evaluate_compound_quantity(s, table)) {
            return v;
        }
    }
    return std::nullopt;
}

} // namespace quillamo::lessons
