#pragma once

// Fraction: exact fractions of 64-bit integers for the fraction items, with gcd
// and lcm. Arithmetic results are reduced (positive denominator, sign on the numerator,
// 0 as 0/1). Overflow and division by a zero fraction give std::nullopt.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillamo::lessons {

struct fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1; // 0 marks a fraction without value (never made by parse)

    // "numerator/denominator" as written, not reduced: trimmed of Unicode white space, split
    // at the first "/", each side trimmed and read as optional sign + digits (64-bit); the
    // denominator must be > 0. "3", "3/-4", "3/0", "3/4/5", "1.5/2" give none.
    static std::optional<fraction> parse(std::string_view text);

    // Reduced fraction: sign moved to the numerator, divided by gcd(|n|, |d|). The pair is
    // returned unchanged when the denominator is 0. None only when the result leaves 64 bits
    // (e.g. INT64_MIN / -1).
    static std::optional<fraction> reduce(std::int64_t numerator, std::int64_t denominator);

    // a/b + c/d = (ad + bc)/(bd), a/b − c/d = (ad − bc)/(bd), (ac)/(bd), (ad)/(bc); each
    // reduced. Intermediates are exact (128-bit); none when the reduced result leaves 64 bits.
    // div: none when the divisor is a zero fraction (numerator 0).
    static std::optional<fraction> add(fraction a, fraction b);
    static std::optional<fraction> sub(fraction a, fraction b);
    static std::optional<fraction> mul(fraction a, fraction b);
    static std::optional<fraction> div(fraction a, fraction b);

    // Exact comparison by value (any signs of the denominators); none when either
    // denominator is 0.
    static std::optional<std::strong_ordering> cmp(fraction a, fraction b);

    // numerator "/" denominator, e.g. "-3/4", "0/1".
    static std::string to_string(fraction f);

    // numerator ÷ denominator as doubles.
    static double to_double(fraction f);

    // Same numerator and same denominator (4/6 != 2/3; use cmp for equality of value).
    friend bool operator==(const fraction&, const fraction&) = default;
};

// Greatest common divisor of |a| and |b| (Euclid); gcd(0, 0) = 0. None only for 2^63
// (gcd(INT64_MIN, 0), gcd(INT64_MIN, INT64_MIN)).
std::optional<std::int64_t> gcd(std::int64_t a, std::int64_t b);

// a ÷ gcd(|a|, |b|) × b; 0 when either is 0 (the least common multiple for positive
// arguments; the sign follows a × b). None when the result leaves 64 bits.
std::optional<std::int64_t> lcm(std::int64_t a, std::int64_t b);

} // namespace quillamo::lessons
