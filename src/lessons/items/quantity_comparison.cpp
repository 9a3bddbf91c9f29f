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
constexpr std::array<unit_row, 3> year_units{{
    {"năm", 1.0, {1, 0}},
    {"thế kỉ", 100.0, {100, 0}},
    {"thế kỷ", 100.0, {100, 0}},
}};

// A sum of measures such as "1,15 m" or "5 km 8 m", exactly, in the table's base unit:
// the same walk as evaluate_compound_quantity, with each number read as a decimal.
std::optional<decimal> exact_compound(std::string_view text, std::span<const unit_row> table)
{
    decimal total{};
    const bool read = walk_compound_quantity(
        text, table, [&total](std::string_view number, const unit_row& unit) {
            const auto value = parse_comma_number(number);
            const auto term = value ? decimal::mul(*value, unit.exact) : std::nullopt;
            const auto sum = term ? decimal::add(total, *term) : std::nullopt;
            if (sum) {
                total = *sum;
            }
            return sum.has_value();
        });
    if (!read) {
        return std::nullopt;
    }
    return total;
}

std::optional<decimal> exact_decimal_comma(std::string_view text)
{
    std::string dotted(trim_unicode_whitespace(text));
    if (dotted.find(',') == std::string::npos) {
        return std::nullopt;
    }
    for (char& c : dotted) {
        c = c == ',' ? '.' : c;
    }
    return decimal::parse(dotted);
}

// Doubles up to 2^53 hold whole numbers exactly.
std::optional<decimal> exact_whole(double value)
{
    constexpr double exact_limit = 9007199254740992.0;
    if (value != std::trunc(value) || std::fabs(value) > exact_limit) {
        return std::nullopt;
    }
    return decimal::from_i64(static_cast<std::int64_t>(value));
}

// The side's value as evaluate_quantity reads it, exactly where that can be
// done. Measures and decimal commas are never taken by evaluate_quantity's
// earlier readings (those refuse letters and commas), so their exact values
// stand for its value; any other reading is exact when it is whole.
std::optional<decimal> exact_value(std::string_view side, double approximate)
{
    if (auto decimal = exact_decimal_comma(side)) {
        return decimal;
    }
    constexpr std::array<std::span<const unit_row>, 6> tables = {
        length_units, mass_units, time_units, year_units, area_units, volume_units};
    for (const auto table : tables) {
        if (auto measure = exact_compound(side, table)) {
            return measure;
        }
    }
    return exact_whole(approximate);
}

std::string_view sign_of_order(std::partial_ordering order)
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
        return sign_of_order(decimal::cmp(*left_exact, *right_exact));
    }
    return sign_of_order(*left_value <=> *right_value);
}

} // namespace quillamo::lessons
