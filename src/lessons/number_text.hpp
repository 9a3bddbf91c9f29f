#pragma once

// Locale-independent readers of number texts (std::from_chars): strict integers and plain
// decimal floating-point numbers, as the arithmetic items read them. No trimming.

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillamo::lessons {

// An ASCII digit, whatever the locale.
inline bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// An optional "+" or "-", then one or more ASCII digits, nothing else; within the signed
// 64-bit range. "+-3", "-", "", " 3", "3.0" give none.
std::optional<std::int64_t> parse_i64(std::string_view text);

// A non-empty run of ASCII digits only (no sign), within the signed 64-bit range.
std::optional<std::int64_t> parse_digits_i64(std::string_view text);

// Decimal floating-point syntax: optional "+" or "-", digits with an optional "." fraction
// (at least one digit on either side of the point), optional exponent "e"/"E" with optional
// sign and digits. No white space, no comma, no "inf"/"nan", no hexadecimal. A value beyond
// the double range (overflow or underflow) gives none.
std::optional<double> parse_f64(std::string_view text);

} // namespace quillamo::lessons
