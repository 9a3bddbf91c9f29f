/*
 * Reads one side of a comparison as a double by trying a fixed series of readings until one gives
 * a finite value. Measures go through walk_compound_quantity, which cuts the text into number and
 * unit pieces and passes each to a callback; the double reading adds up value times factor there.
 * Numbers with a decimal comma are read as an exact decimal and converted afterwards. No state is
 * kept between calls.
 */
#include "lessons/quantity.hpp"

#include "base/unicode.hpp"
#include "lessons/expression.hpp"
#include "lessons/fraction.hpp"
#include "lessons/number_text.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace quillamo::lessons {

namespace {

// Turns infinity and NaN into none, so that evaluate_quantity moves on to its next reading.
std::optional<double> finite_value(std::optional<double> v)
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
        // Digits are looked up in the input, not in `out`, and the length test comes before the
        // reads ahead. In "1.000" the dot at 1 has 1 + 3 < 5 and its group ends at 1 + 4 = 5, so
        // it goes; "2.50" stays, as 1 + 3 is not below 4.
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
    // The whole unit must match here, not just a prefix, and the result counts years, not seconds.
    if (unit == "năm") {
        return split->value;
    }
    if (unit == "thế kỉ" || unit == "thế kỷ") {
        return split->value * 100.0;
    }
    return std::nullopt;
}

// The length of the number that begins `text`: ASCII digits with at most one "," followed by
// a digit (the decimal comma). 0 when the text does not begin with a digit.
std::size_t leading_number_length(std::string_view text)
{
    if (text.empty() || !is_digit(text.front())) {
        return 0;
    }
    std::size_t i = 0;
    // "2,5,3" gives 3, as the second comma ends the number, and "2, 5" gives 1.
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
    return i;
}

// A leading number as a double: read exactly then converted when it has a decimal comma.
std::optional<double> number_value(std::string_view number)
{
    if (number.find(',') == std::string_view::npos) {
        return parse_f64(number);
    }
    if (const auto d = parse_comma_number(number)) {
        return decimal::to_double(*d);
    }
    return std::nullopt;
}

} // namespace

std::optional<decimal> parse_comma_number(std::string_view number)
{
    std::string dotted(number);
    if (const auto comma = dotted.find(','); comma != std::string::npos) {
        // Only the first comma is replaced; another stays in the text for decimal::parse.
        dotted[comma] = '.';
    }
    return decimal::parse(dotted);
}

std::optional<number_and_unit> split_number_and_unit(std::string_view text)
{
    const std::size_t length = leading_number_length(text);
    if (length == 0) {
        return std::nullopt;
    }
    const auto value = number_value(text.substr(0, length));
    if (!value) {
        return std::nullopt;
    }
    return number_and_unit{*value, text.substr(length)};
}

bool walk_compound_quantity(std::string_view text, std::span<const unit_row> table,
                            const std::function<bool(std::string_view, const unit_row&)>& add)
{
    // Lower-cased once and walked as a view, so the cost stays linear in the text.
    const std::string lowered = to_lower_unicode(trim_unicode_whitespace(text));
    // `add` receives views into `lowered`, so they must not be kept after the walk returns.
    std::string_view rest = lowered;
    if (rest.empty()) {
        return false;
    }
    while (!rest.empty()) {
        const std::size_t length = leading_number_length(rest);
        if (length == 0) {
            return false;
        }
        const std::string_view unit = trim_leading_unicode_whitespace(rest.substr(length));
        // "mm" stands before "m" in the table; otherwise "3 mm" would match "m" and leave a stray
        // "m".
        const auto match = std::ranges::find_if(
            table, [unit](const unit_row& row) { return unit.starts_with(row.name); });
        // The end test must come first, as `*match` is read after it. Earlier pieces have already
        // reached `add` when a later one fails, so callers must discard what they gathered.
        if (match == table.end() || !add(rest.substr(0, length), *match)) {
            return false;
        }
        rest = trim_leading_unicode_whitespace(unit.substr(match->name.size()));
    }
    return true;
}

std::optional<double> evaluate_compound_quantity(std::string_view text,
                                                 std::span<const unit_row> table)
{
    double total = 0.0;
    const bool read = walk_compound_quantity(
        text, table, [&total](std::string_view number, const unit_row& unit) {
            const auto value = number_value(number);
            if (!value) {
                return false;
            }
            total += *value * unit.factor;
            return true;
        });
    return read ? finite_value(total) : std::nullopt;
}

std::optional<double> evaluate_quantity(std::string_view text)
{
    const std::string s = drop_thousands_dots(text);
    if (const auto v = finite_value(evaluate_plus_minus(s))) {
        return v;
    }
    // The commas are changed in a copy, because "2,5 m" still needs its comma in the measure
    // readings below.
    if (trim_unicode_whitespace(s).find(',') != std::string_view::npos) {
        std::string dotted = s;
        for (char& c : dotted) {
            if (c == ',') {
                c = '.';
            }
        }
        if (const auto d = decimal::parse(dotted)) {
            if (const auto v = finite_value(decimal::to_double(*d))) {
                return v;
            }
        }
    }
    if (const auto v = finite_value(evaluate_binary_operation(s))) {
        return v;
    }
    if (const auto v = finite_value(evaluate_expression(s))) {
        return v;
    }
    // The value is in the base unit of the table that matched: "5 km 8 m" gives 5 × 100000 + 8 ×
    // 100 = 500800.
    for (const auto table :
         {std::span<const unit_row>(length_units), std::span<const unit_row>(mass_units),
          std::span<const unit_row>(time_units)}) {
        if (const auto v = evaluate_compound_quantity(s, table)) {
            return v;
        }
    }
    if (const auto v = finite_value(years(s))) {
        return v;
    }
    if (const auto f = fraction::parse(s)) {
        if (const auto v = finite_value(fraction::to_double(*f))) {
            return v;
        }
    }
    // The length table refuses "2 m2", since its walk takes "2 m" and then finds "2" without a
    // unit.
    for (const auto table :
         {std::span<const unit_row>(area_units), std::span<const unit_row>(volume_units)}) {
        if (const auto v = evaluate_compound_quantity(s, table)) {
            return v;
        }
    }
    return std::nullopt;
}

} // namespace quillamo::lessons
