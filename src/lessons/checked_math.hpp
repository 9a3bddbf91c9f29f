#pragma once

// Overflow-checked 64-bit integer arithmetic, saturating double-to-integer conversions and
// the narrowing of 128-bit intermediates:
// the building blocks of the exact arithmetic (no value instead of wrap-around or a trap).

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace quillamo::lessons {

// The exact intermediates of the decimal and fraction arithmetic.
__extension__ using i128 = __int128;
__extension__ using u128 = unsigned __int128;

inline std::optional<std::int64_t> checked_add(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        return std::nullopt;
    }
    return r;
}

inline std::optional<std::int64_t> checked_sub(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_sub_overflow(a, b, &r)) {
        return std::nullopt;
    }
    return r;
}

inline std::optional<std::int64_t> checked_mul(std::int64_t a, std::int64_t b)
{
    std::int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        return std::nullopt;
    }
    return r;
}

// Quotient truncated toward zero; none for b = 0 and for INT64_MIN / -1.
inline std::optional<std::int64_t> checked_div(std::int64_t a, std::int64_t b)
{
    if (b == 0 || (a == std::numeric_limits<std::int64_t>::min() && b == -1)) {
        return std::nullopt;
    }
    return a / b;
}

// Remainder with the sign of a (C++ %); none for b = 0 and for INT64_MIN % -1.
inline std::optional<std::int64_t> checked_rem(std::int64_t a, std::int64_t b)
{
    if (b == 0 || (a == std::numeric_limits<std::int64_t>::min() && b == -1)) {
        return std::nullopt;
    }
    return a % b;
}

inline std::optional<std::int64_t> checked_neg(std::int64_t a)
{
    return checked_sub(0, a);
}

inline std::optional<std::int64_t> checked_abs(std::int64_t a)
{
    return a < 0 ? checked_neg(a) : std::optional<std::int64_t>(a);
}

// `v` in 64 bits; none when it does not fit.
inline std::optional<std::int64_t> narrow_to_i64(i128 v)
{
    if (v < std::numeric_limits<std::int64_t>::min() ||
        v > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(v);
}

// |v|, exact for every value, the least included.
inline u128 abs_128(i128 v)
{
    return v < 0 ? u128(0) - static_cast<u128>(v) : static_cast<u128>(v);
}

// 10^exponent by repeated squaring in signed 64-bit arithmetic; none above 10^18.
constexpr std::optional<std::int64_t> checked_pow10(std::uint32_t exponent)
{
    std::int64_t result = 1;
    std::int64_t base = 10;
    while (true) {
        if ((exponent & 1U) != 0) {
            if (__builtin_mul_overflow(result, base, &result)) {
                return std::nullopt;
            }
        }
        exponent >>= 1U;
        if (exponent == 0) {
            return result;
        }
        if (__builtin_mul_overflow(base, base, &base)) {
            return std::nullopt;
        }
    }
}

// The value truncated toward zero; NaN gives 0; beyond the range gives INT64_MAX or INT64_MIN.
inline std::int64_t saturating_truncate_to_i64(double value)
{
    constexpr double two_pow_63 = 9223372036854775808.0;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= two_pow_63) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -two_pow_63) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

// The value rounded half away from zero (std::round), then as saturating_truncate_to_i64.
inline std::int64_t saturating_round_to_i64(double value)
{
    return saturating_truncate_to_i64(std::round(value));
}

} // namespace quillamo::lessons
