/*
 * Does exact decimal arithmetic on a 64-bit mantissa and a scale, the number of digits after the
 * point: 3.50 is 350 at scale 2. Adding, subtracting, dividing and comparing first bring both
 * operands to one scale in 128 bits, and the arithmetic results are then narrowed to 64 bits or
 * given up as no value. Trailing zeros are kept, so equal numbers can differ in their fields and
 * same_value is the test for equality.
 */
#include "lessons/decimal.hpp"

#include "base/unicode.hpp"
#include "lessons/checked_math.hpp"

#include <cmath>
#include <limits>

namespace quillamo::lessons {

namespace {

// 10^38 is the largest power of ten in a signed 128-bit integer.
constexpr std::uint32_t max_pow10_128 = 38;

// Multiplies unchecked, so callers must keep the exponent within max_pow10_128; 10^39 would
// overflow a signed type, which is undefined.
i128 pow10_128(std::uint32_t exponent)
{
    i128 result = 1;
    for (std::uint32_t i = 0; i < exponent; ++i) {
        result *= 10;
    }
    return result;
}

std::optional<i128> checked_mul_128(i128 a, i128 b)
{
    i128 r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        return std::nullopt;
    }
    return r;
}

// m × 10^exponent in 128 bits; none when it does not fit.
std::optional<i128> scale_up_128(std::int64_t m, std::uint32_t exponent)
{
    // Zero fits at any scale, so it is settled before the exponent limit: 0 can be aligned with a
    // value of scale 100.
    if (m == 0) {
        return i128{0};
    }
    if (exponent > max_pow10_128) {
        return std::nullopt;
    }
    return checked_mul_128(m, pow10_128(exponent));
}

struct aligned {
    i128 a;
    i128 b;
    std::uint32_t scale;
};

// Both mantissas brought to the larger scale (exact, 128-bit); none when out of range.
std::optional<aligned> align(decimal a, decimal b)
{
    // The operand with the larger scale is multiplied by 1 and stays a 64-bit value. 1.5 and 0.25
    // become 150 and 25 at scale 2.
    const std::uint32_t scale = a.scale > b.scale ? a.scale : b.scale;
    const auto ma = scale_up_128(a.mantissa, scale - a.scale);
    const auto mb = scale_up_128(b.mantissa, scale - b.scale);
    if (!ma || !mb) {
        return std::nullopt;
    }
    return aligned{*ma, *mb, scale};
}

// n ÷ d rounded half away from zero (d ≠ 0): absolute values divided, 1 added when twice the
// remainder is at least the divisor, negative when exactly one operand is negative.
std::optional<std::int64_t> div_round_half_away(i128 n, i128 d)
{
    const u128 un = abs_128(n);
    const u128 ud = abs_128(d);
    u128 q = un / ud;
    const u128 r = un % ud;
    // For -7 ÷ 2 the magnitudes give 3, remainder 1; 1 >= 2 - 1 raises it to 4, and the sign makes
    // it -4.
    if (r >= ud - r) { // 2r >= d without overflow
        q += 1;
    }
    // The positive maximum bounds both signs, so negating the quotient below cannot overflow.
    if (q > static_cast<u128>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    const auto sq = static_cast<std::int64_t>(q);
    return ((n < 0) != (d < 0)) ? -sq : sq;
}

} // namespace

std::optional<decimal> decimal::parse(std::string_view text)
{
    std::string_view s = trim_unicode_whitespace(text);
    if (s.empty()) {
        return std::nullopt;
    }
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
        if (s.empty()) {
            return std::nullopt;
        }
    }
    for (const char c : s) {
        if (!(c == '.' || (c >= '0' && c <= '9'))) {
            return std::nullopt;
        }
    }
    // Either side of the point may be empty, but not both: ".5" is 5 at scale 1 and "5." is 5 at
    // scale 0.
    const std::size_t point = s.find('.');
    std::string_view int_part = s;
    std::string_view frac_part;
    if (point != std::string_view::npos) {
        int_part = s.substr(0, point);
        frac_part = s.substr(point + 1);
        if (frac_part.find('.') != std::string_view::npos) {
            return std::nullopt;
        }
        if (int_part.empty() && frac_part.empty()) {
            return std::nullopt;
        }
    }
    if (frac_part.size() > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    // The digits on both sides of the point make the mantissa, read as one
    // magnitude, so that every decimal's text reads back: leading zeros never
    // overflow (scales above 18 read) and a negative value reaches -2^63.
    const std::uint64_t limit =
        std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (const std::string_view part : {int_part, frac_part}) {
        for (const char c : part) {
            const auto digit = static_cast<std::uint64_t>(c - '0');
            // Tests magnitude * 10 + digit against the limit without computing it. After
            // 922337203685477580 a digit 8 is refused for a positive number, as (limit - 8) / 10
            // ends in 579, and accepted for a negative one.
            if (magnitude > (limit - digit) / 10) {
                return std::nullopt;
            }
            magnitude = magnitude * 10 + digit;
        }
    }
    return decimal{negative ? static_cast<std::int64_t>(std::uint64_t{0} - magnitude)
                            : static_cast<std::int64_t>(magnitude),
                   static_cast<std::uint32_t>(frac_part.size())};
}

decimal decimal::from_i64(std::int64_t value)
{
    return decimal{value, 0};
}

std::optional<decimal> decimal::add(decimal a, decimal b)
{
    const auto al = align(a, b);
    if (!al) {
        return std::nullopt;
    }
    // The 128-bit sum cannot overflow. One side is a plain 64-bit mantissa; the other stays below
    // 10^38 for powers up to 10^19, and beyond that it is a multiple of 10^20, which leaves more
    // than 3 × 10^19 of room below 2^127.
    const auto m = narrow_to_i64(al->a + al->b);
    if (!m) {
        return std::nullopt;
    }
    return decimal{*m, al->scale};
}

std::optional<decimal> decimal::sub(decimal a, decimal b)
{
    const auto al = align(a, b);
    if (!al) {
        return std::nullopt;
    }
    const auto m = narrow_to_i64(al->a - al->b);
    if (!m) {
        return std::nullopt;
    }
    return decimal{*m, al->scale};
}

std::optional<decimal> decimal::mul(decimal a, decimal b)
{
    // The scales add up: 1.5 × 0.25 is 15 × 25 = 375 at scale 3, or 0.375.
    const auto m = checked_mul(a.mantissa, b.mantissa);
    std::uint32_t scale = 0;
    if (!m || __builtin_add_overflow(a.scale, b.scale, &scale)) {
        return std::nullopt;
    }
    return decimal{*m, scale};
}

std::optional<decimal> decimal::div(decimal a, decimal b, std::uint32_t places)
{
    if (b.mantissa == 0) {
        return std::nullopt;
    }
    const auto al = align(a, b);
    if (!al) {
        return std::nullopt;
    }
    // An exact quotient is returned with the fewest digits that hold it, even beyond `places`: 1 ÷
    // 8 at 2 places gives 0.125. Only when no k up to the limit is exact does rounding apply: 1 ÷
    // 7 at 2 places is 100 ÷ 7, so 0.14.
    const std::uint32_t limit = places > 6 ? places : 6;
    for (std::uint32_t k = 0; k <= limit; ++k) {
        if (k > max_pow10_128) {
            return std::nullopt;
        }
        const auto n = checked_mul_128(al->a, pow10_128(k));
        if (!n) {
            return std::nullopt;
        }
        if (*n % al->b == 0) {
            const auto q = narrow_to_i64(*n / al->b);
            if (!q) {
                return std::nullopt;
            }
            return decimal{*q, k};
        }
    }
    // limit >= places, so the loop above has checked that a × 10^places fits.
    const auto n = checked_mul_128(al->a, pow10_128(places));
    if (!n) {
        return std::nullopt;
    }
    const auto q = div_round_half_away(*n, al->b);
    if (!q) {
        return std::nullopt;
    }
    return decimal{*q, places};
}

decimal decimal::round(decimal d, std::uint32_t places)
{
    // Rounding never adds digits: 2.5 at 3 places stays 2.5.
    if (places >= d.scale) {
        return d;
    }
    // 7.85 at 1 place drops one digit: 785 ÷ 10 is 78, remainder 5, so 79 at scale 1.
    const std::uint32_t drop = d.scale - places;
    if (drop > max_pow10_128) {
        return decimal{0, places}; // |mantissa| < 10^19 is far below half of 10^drop
    }
    // |q| <= |mantissa| (drop >= 1), so the quotient always fits.
    return decimal{*div_round_half_away(d.mantissa, pow10_128(drop)), places};
}

std::strong_ordering decimal::cmp(decimal a, decimal b)
{
    // Signs settle zeros and opposite signs without aligning, so the code after this has two
    // nonzero values of the same sign.
    const int sa = (a.mantissa > 0) - (a.mantissa < 0);
    const int sb = (b.mantissa > 0) - (b.mantissa < 0);
    if (sa != sb || sa == 0) {
        return sa <=> sb;
    }
    if (const auto al = align(a, b)) {
        return al->a <=> al->b;
    }
    // Alignment overflowed: the scales differ by more than 19 digits (|mantissa| < 10^19),
    // so the value with the smaller scale has the larger magnitude.
    const bool a_larger_magnitude = a.scale < b.scale;
    // Among negatives the larger magnitude is the lesser value: -1 at scale 0 comes before -1 at
    // scale 40.
    if (sa > 0) {
        return a_larger_magnitude ? std::strong_ordering::greater : std::strong_ordering::less;
    }
    return a_larger_magnitude ? std::strong_ordering::less : std::strong_ordering::greater;
}

bool decimal::same_value(decimal a, decimal b)
{
    return cmp(a, b) == std::strong_ordering::equal;
}

std::string decimal::to_string(decimal d)
{
    const bool negative = d.mantissa < 0;
    // Negated as unsigned, because the magnitude of -2^63 does not fit the signed type.
    const std::uint64_t magnitude = negative
                                        ? std::uint64_t{0} - static_cast<std::uint64_t>(d.mantissa)
                                        : static_cast<std::uint64_t>(d.mantissa);
    std::string digits = std::to_string(magnitude);
    if (d.scale == 0) {
        return negative ? "-" + digits : digits;
    }
    // Pads so that one digit is left before the point: 5 at scale 2 becomes "005", then "0.05".
    if (digits.size() <= d.scale) {
        digits.insert(0, d.scale + 1 - digits.size(), '0');
    }
    std::string out;
    if (negative) {
        out += '-';
    }
    const std::size_t int_len = digits.size() - d.scale;
    out.append(digits, 0, int_len);
    out += '.';
    out.append(digits, int_len, std::string::npos);
    return out;
}

std::optional<decimal> decimal::scale_by_pow10(decimal d, std::int32_t k)
{
    // Multiplies by 10^k, by moving the point where it can: 3.45 with k = -2 is 345 at scale 4,
    // with k = 1 it is 34.5. Only when k exceeds the scale does the mantissa grow: k = 4 gives
    // 34500.
    if (k <= 0) {
        // Widened before negating, since the least 32-bit k has no positive counterpart in 32
        // bits.
        const auto up = static_cast<std::uint32_t>(-static_cast<std::int64_t>(k));
        std::uint32_t scale = 0;
        if (__builtin_add_overflow(d.scale, up, &scale)) {
            return std::nullopt;
        }
        return decimal{d.mantissa, scale};
    }
    const auto down = static_cast<std::uint32_t>(k);
    if (down <= d.scale) {
        return decimal{d.mantissa, d.scale - down};
    }
    const auto p = checked_pow10(down - d.scale);
    // Comes before the test of the power, so zero stays zero however large k is.
    if (d.mantissa == 0) {
        return decimal{0, 0};
    }
    if (!p) {
        return std::nullopt;
    }
    const auto m = checked_mul(d.mantissa, *p);
    if (!m) {
        return std::nullopt;
    }
    return decimal{*m, 0};
}

double decimal::to_double(decimal d)
{
    // Powers up to 10^18 are exact as doubles, so here only the mantissa's conversion and the
    // division can round.
    if (const auto p = checked_pow10(d.scale)) {
        return static_cast<double>(d.mantissa) / static_cast<double>(*p);
    }
    return static_cast<double>(d.mantissa) / std::pow(10.0, static_cast<double>(d.scale));
}

} // namespace quillamo::lessons
