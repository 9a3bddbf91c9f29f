#pragma once

// Quantity evaluation: one side of a comparison — a number, a calculation, a
// decimal with a comma, a measure with (compound) units or a fraction — as a double, with the
// unit tables that convert measures to each table's base unit.

#include "lessons/decimal.hpp"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace quillamo::lessons {

// One row of a unit table: the unit's name (lower case, UTF-8), its factor to the table's base
// unit as a double, and the same factor as an exact decimal (for exact
// comparison of measures: value × exact with decimal::mul).
struct unit_row {
    std::string_view name;
    double factor;
    decimal exact;
};

// Row order matters: the first row whose name is a prefix of the text after the number wins.
inline constexpr std::array<unit_row, 5> length_units{{
    {"km", 100000.0, {100000, 0}},
    {"mm", 0.1, {1, 1}},
    {"dm", 10.0, {10, 0}},
    {"cm", 1.0, {1, 0}},
    {"m", 100.0, {100, 0}},
}}; // base cm

inline constexpr std::array<unit_row, 5> mass_units{{
    {"tấn", 1000000.0, {1000000, 0}},
    {"tạ", 100000.0, {100000, 0}},
    {"yến", 10000.0, {10000, 0}},
    {"kg", 1000.0, {1000, 0}},
    {"g", 1.0, {1, 0}},
}}; // base g

inline constexpr std::array<unit_row, 3> time_units{{
    {"giờ", 3600.0, {3600, 0}},
    {"phút", 60.0, {60, 0}},
    {"giây", 1.0, {1, 0}},
}}; // base second

inline constexpr std::array<unit_row, 11> area_units{{
    {"km²", 1e10, {10000000000, 0}},
    {"km2", 1e10, {10000000000, 0}},
    {"ha", 1e8, {100000000, 0}},
    {"m²", 10000.0, {10000, 0}},
    {"m2", 10000.0, {10000, 0}},
    {"dm²", 100.0, {100, 0}},
    {"dm2", 100.0, {100, 0}},
    {"cm²", 1.0, {1, 0}},
    {"cm2", 1.0, {1, 0}},
    {"mm²", 0.01, {1, 2}},
    {"mm2", 0.01, {1, 2}},
}}; // base cm²

inline constexpr std::array<unit_row, 6> volume_units{{
    {"m³", 1000000.0, {1000000, 0}},
    {"m3", 1000000.0, {1000000, 0}},
    {"dm³", 1000.0, {1000, 0}},
    {"dm3", 1000.0, {1000, 0}},
    {"cm³", 1.0, {1, 0}},
    {"cm3", 1.0, {1, 0}},
}}; // base cm³

struct number_and_unit {
    double value;
    std::string_view rest; // the text after the number, unchanged (a view into the input)
};

// A number as written in a measure ("12", "1,5"; at most one decimal comma) read exactly.
// None when it leaves decimal's range.
std::optional<decimal> parse_comma_number(std::string_view number);

// Leading number: ASCII digits, with at most one "," followed by a digit as decimal comma
// (read exactly as a decimal, then converted). None when the text does not begin with a digit.
std::optional<number_and_unit> split_number_and_unit(std::string_view text);

// Walks a sum of measures such as "2 m 5 cm", lower-cased first: each piece is a leading number
// as split_number_and_unit finds it and the first row of `table` whose name begins the text
// after it. `add` takes the number as written and the row, piece by piece, and may refuse one.
// False when the text is empty or only spaces, a piece has no number or no unit, or `add`
// refuses a piece. Serves both the double and the exact reading of measures.
bool walk_compound_quantity(
    std::string_view text, std::span<const unit_row> table,
    const std::function<bool(std::string_view number, const unit_row& unit)>& add);

// A sum of measures such as "2 m 5 cm" in the table's base unit (205); units are matched
// after Unicode lower-casing ("1 GIỜ" gives 3600). None when any piece does not read.
std::optional<double> evaluate_compound_quantity(std::string_view text,
                                                 std::span<const unit_row> table);

// One side of a comparison, trying in order: plus/minus chain, decimal comma, one operation,
// expression, length, mass, time, years ("năm", "thế kỉ"/"thế kỷ" = 100), fraction, area,
// volume; thousands dots ("1.000") are dropped first. None when nothing reads (or the value is
// not finite).
std::optional<double> evaluate_quantity(std::string_view text);

} // namespace quillamo::lessons
