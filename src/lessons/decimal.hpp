#pragma once

// Decimal: exact fixed-point decimal (mantissa ÷ 10^scale) with which the item
// validators recompute decimal answers. Values are not normalised: 2.50 is (250, 2), 2.5 is
// (25, 1); they compare equal with cmp. Every operation that can leave the 64-bit range gives
// std::nullopt instead (never wraps, never traps).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillamo::lessons {

struct decimal {
    std::int64_t mantissa = 0; // the digits with the decimal point removed
    std::uint32_t scale = 0;   // the number of digits after the decimal point

    // Plain decimal text: trimmed of Unicode white space, optional sign, digits with at most
    // one "." ("5." and ".5" read; ".", "1,5", "1e3", "+" do not). None when malformed or
    // beyond 64 bits.
    static std::optional<decimal> parse(std::string_view text);

    // (value, 0).
    static decimal from_i64(std::int64_t value);

    // Sum / difference with the larger of the two scales.
    static std::optional<decimal> add(decimal a, decimal b);
    static std::optional<decimal> sub(decimal a, decimal b);

    // Exact product: mantissas multiplied, scales added (no rounding).
    static std::optional<decimal> mul(decimal a, decimal b);

    // a ÷ b: exact with the fewest places k in 0..max(places, 6) when such a quotient exists,
    // else rounded half away from zero to `places`. None when b is zero or on overflow.
    static std::optional<decimal> div(decimal a, decimal b, std::uint32_t places);

    // Rounded half away from zero to `places`; unchanged when places >= scale (no zeros
    // added). Never fails.
    static decimal round(decimal d, std::uint32_t places);

    // Exact comparison by value, for any two Decimals (never overflows).
    static std::strong_ordering cmp(decimal a, decimal b);
    // cmp finds them equal (2.50 and 2.5 are).
    static bool same_value(decimal a, decimal b);

    // Canonical text: "-" when negative, "." as separator, exactly `scale` places
    // ((250, 2) gives "2.50", (5, 3) "0.005", (0, 2) "0.00").
    static std::string to_string(decimal d);

    // Exact d × 10^k (k may be negative): changes the scale first, the mantissa only when
    // needed. None when the result does not fit. For exact unit conversions (1 m = 10^2 cm).
    static std::optional<decimal> scale_by_pow10(decimal d, std::int32_t k);

    // mantissa ÷ 10^scale as a double, the value quantity evaluation compares.
    static double to_double(decimal d);
};

} // namespace quillamo::lessons
