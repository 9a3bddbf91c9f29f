#include "lessons/items/quantity_comparison.hpp"

#include "base/unicode.hpp"
#include "lessons/decimal.hpp"
#include "lessons/quantity.hpp"

#include <array>
#include <cmath>
#include <compare>
#include <span>
#include <string>

namespace quillamo::lessons {

namespace {

// The year words. evaluate_quantity takes them only as "<number> <word>"; read as a
// table they give the same value for every text it accepts.
constexpr std::array<UnitRow, 3> year_units{{
    {"năm", 1.0, {1, 0}},
    {"thế kỉ", 100.0, {100, 0}},
    {"thế kỷ", 100.0, {100, 0}},
}};

struct DecimalAndUnit {
    Decimal value;
    std::string_view rest;
};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading number (digits, at most one "," followed by a digit) as an exact Decimal.
std::optional<DecimalAndUnit> split_decimal_and_unit(std::string_view text)
{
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
    if (i == 0) {
        return std::nullopt;
    }
    std::string number(text.substr(0, i));
    if (comma) {
        number[number.find(',')] = '.';
    }
    const auto value = Decimal::parse(number);
    if (!value) {
        return std::nullopt;
    }
    return DecimalAndUnit{*value, text.substr(i)};
}

// A sum of measures such as "1,15 m" or "5 km 8 m", exactly, in the table's base unit.
// Lower-casing the whole text once matches units as lower-casing each rest would
// (digits, commas and spaces have no case), and keeps the reading linear.
std::optional<Decimal> exact_compound(std::string_view text, std::span<const UnitRow> table)
{
    const std::string lowered = to_lower_unicode(trim_unicode_whitespace(text));
    std::string_view rest = lowered;
    if (rest.empty()) {
        return std::nullopt;
    }
    Decimal total{};
    while (!rest.empty()) {
        const auto split = split_decimal_and_unit(rest);
        if (!split) {
            return std::nullopt;
        }
        const std::string_view unit = trim_leading_unicode_whitespace(split->rest);
        const UnitRow* match = nullptr;
        for (const UnitRow& row : table) {
            if (unit.starts_with(row.name)) {
                match = &row;
                break;
            }
        }
        if (match == nullptr) {
            return std::nullopt;
        }
        const auto term = Decimal::mul(split->value, match->exact);
        const auto sum = term ? Decimal::add(total, *term) : std::nullopt;
        if (!sum) {
            return std::nullopt;
        }
        total = *sum;
        rest = trim_leading_unicode_whitespace(unit.substr(match->name.size()));
    }
    return total;
}

std::optional<Decimal> exact_decimal_comma(std::string_view text)
{
    std::string dotted(trim_unicode_whitespace(text));
    if (dotted.find(',') == std::string::npos) {
        return std::nullopt;
    }
    for (char& c : dotted) {
        c = c == ',' ? '.' : c;
    }
    return Decimal::parse(dotted);
}

// Doubles up to 2^53 hold whole numbers exactly.
std::optional<Decimal> exact_whole(double value)
{
    constexpr double exact_limit = 9007199254740992.0;
    if (value != std::trunc(value) || std::fabs(value) > exact_limit) {
        return std::nullopt;
    }
    return Decimal::from_i64(static_cast<std::int64_t>(value));
}

// The side's value as evaluate_quantity reads it, exactly where that can be
// done. Measures and decimal commas are never taken by evaluate_quantity's
// earlier readings (those refuse letters and commas), so their exact values
// stand for its value; any other reading is exact when it is whole.
std::optional<Decimal> exact_value(std::string_view side, double approximate)
{
    if (auto decimal = exact_decimal_comma(side)) {
        return decimal;
    }
    constexpr std::array<std::span<const UnitRow>, 6> tables = {
        LENGTH_UNITS, MASS_UNITS, TIME_UNITS, year_units, AREA_UNITS, VOLUME_UNITS};
    for (const auto table : tables) {
        if (auto measure = exact_compound(side, table)) {
            return measure;
        }
    }
    return exact_whole(approximate);
}

std::string_view sign_of(std::partial_ordering order)
{
    if (order == std::partial_ordering::less) {
        return "<";
    }
    return order == std::partial_ordering::greater ? ">" : "=";
}

} // namespace

std::optional<std::string_view> comparison_sign(std::string_view left, std::string_view right)
{
    const auto left_value = evaluate_quantity(left);
    const auto right_value = evaluate_quantity(right);
    if (!left_value || !right_value) {
        return std::nullopt;
    }
    const auto left_exact = exact_value(left, *left_value);
    const auto right_exact = exact_value(right, *right_value);
    if (left_exact && right_exact) {
        return sign_of(Decimal::cmp(*left_exact, *right_exact));
    }
    return sign_of(*left_value <=> *right_value);
}

} // namespace quillamo::lessons
