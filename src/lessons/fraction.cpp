/*
 * Works out fraction arithmetic exactly by widening every product to 128 bits and narrowing only
 * after reduction. reduce, add, sub, mul and div all end in reduce_128, which decides whether the
 * reduced pair fits 64 bits, so a large intermediate is no failure by itself. parse keeps the pair
 * as written, and cmp compares cross products without reducing. A zero denominator travels through
 * add, sub and mul as a pair without value, whereas cmp answers none for it.
 */
#include "lessons/fraction.hpp"

#include "base/unicode.hpp"
#include "lessons/checked_math.hpp"
#include "lessons/number_text.hpp"

#include <limits>

namespace quillamo::lessons {

namespace {

// Euclid's loop: (12, 18) becomes (18, 12), (12, 6), (6, 0) and gives 6. When both arguments are 0
// the result is 0, so a caller that divides by it must rule that case out first.
u128 gcd_128(u128 a, u128 b)
{
    while (b != 0) {
        const u128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// The reduction (positive denominator, sign on the numerator, 0 as 0/1) on exact
// 128-bit values, narrowed to 64 bits at the end.
std::optional<fraction> reduce_128(i128 n, i128 d)
{
    if (d == 0) {
        const auto nn = narrow_to_i64(n);
        if (!nn) {
            return std::nullopt;
        }
        return fraction{*nn, 0};
    }
    u128 g = gcd_128(abs_128(n), abs_128(d));
    if (g < 2) {
        g = 1;
    }
    const u128 un = abs_128(n) / g;
    const u128 ud = abs_128(d) / g;
    // For 0/-5 this is true, but negating 0 changes nothing and the result is still 0/1.
    const bool negative = (n < 0) != (d < 0);
    constexpr auto max64 = static_cast<u128>(std::numeric_limits<std::int64_t>::max());
    // A negative numerator may reach 2^63, one more than a positive one: INT64_MIN/1 fits,
    // INT64_MIN/-1 does not. The denominator is positive by now and gets no such extra value.
    if (ud > max64 || un > max64 + (negative ? 1 : 0)) {
        return std::nullopt;
    }
    const i128 sn = negative ? -static_cast<i128>(un) : static_cast<i128>(un);
    return fraction{static_cast<std::int64_t>(sn), static_cast<std::int64_t>(ud)};
}

std::optional<fraction> add_or_sub(fraction a, fraction b, bool subtract)
{
    const i128 ad = i128{a.numerator} * b.denominator;
    const i128 bc = i128{a.denominator} * b.numerator;
    i128 n = 0;
    // A product is at most 2^126 in magnitude, so the sum can reach 2^127, one past the signed
    // 128-bit maximum, when all four parts are INT64_MIN.
    const bool overflow =
        subtract ? __builtin_sub_overflow(ad, bc, &n) : __builtin_add_overflow(ad, bc, &n);
    if (overflow) {
        return std::nullopt;
    }
    return reduce_128(n, i128{a.denominator} * b.denominator);
}

} // namespace

std::optional<fraction> fraction::parse(std::string_view text)
{
    const std::string_view s = trim_unicode_whitespace(text);
    const std::size_t slash = s.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto n = parse_i64(trim_unicode_whitespace(s.substr(0, slash)));
    // Any further slash stays in this half, so "3/4/5" fails when "4/5" is read as a number.
    const auto d = parse_i64(trim_unicode_whitespace(s.substr(slash + 1)));
    if (!n || !d || *d <= 0) {
        return std::nullopt;
    }
    return fraction{*n, *d};
}

std::optional<fraction> fraction::reduce(std::int64_t numerator, std::int64_t denominator)
{
    return reduce_128(numerator, denominator);
}

std::optional<fraction> fraction::add(fraction a, fraction b)
{
    return add_or_sub(a, b, false);
}

std::optional<fraction> fraction::sub(fraction a, fraction b)
{
    return add_or_sub(a, b, true);
}

std::optional<fraction> fraction::mul(fraction a, fraction b)
{
    return reduce_128(i128{a.numerator} * b.numerator, i128{a.denominator} * b.denominator);
}

std::optional<fraction> fraction::div(fraction a, fraction b)
{
    if (b.numerator == 0) {
        return std::nullopt;
    }
    // A negative divisor puts its sign into the denominator here, and reduce_128 moves it: 1/2 ÷
    // -1/4 gives 4/-2, then -2/1.
    return reduce_128(i128{a.numerator} * b.denominator, i128{a.denominator} * b.numerator);
}

std::optional<std::strong_ordering> fraction::cmp(fraction a, fraction b)
{
    if (a.denominator == 0 || b.denominator == 0) {
        return std::nullopt;
    }
    const i128 lhs = i128{a.numerator} * b.denominator;
    const i128 rhs = i128{b.numerator} * a.denominator;
    // Cross-multiplying by exactly one negative denominator reverses the order. For 1/-2 and 1/3
    // the products are 3 and -2, so they are compared the other way round to give less.
    const bool flip = (a.denominator < 0) != (b.denominator < 0);
    return flip ? rhs <=> lhs : lhs <=> rhs;
}

std::string fraction::to_string(fraction f)
{
    return std::to_string(f.numerator) + "/" + std::to_string(f.denominator);
}

double fraction::to_double(fraction f)
{
    return static_cast<double>(f.numerator) / static_cast<double>(f.denominator);
}

std::optional<std::int64_t> gcd(std::int64_t a, std::int64_t b)
{
    return narrow_to_i64(static_cast<i128>(gcd_128(abs_128(a), abs_128(b))));
}

std::optional<std::int64_t> lcm(std::int64_t a, std::int64_t b)
{
    // Besides giving the answer, this exit keeps lcm(0, 0) from dividing by a gcd of 0.
    if (a == 0 || b == 0) {
        return 0;
    }
    // The gcd has to be signed before the division, since a negative i128 divided by a u128 would
    // be converted to a huge positive number. lcm(-4, 6) gives -4 / 2 * 6 = -12.
    const auto g = static_cast<i128>(gcd_128(abs_128(a), abs_128(b)));
    const i128 r = i128{a} / g * b; // |a / g| <= 2^63 and |b| <= 2^63: fits in 128 bits
    return narrow_to_i64(r);
}

} // namespace quillamo::lessons
