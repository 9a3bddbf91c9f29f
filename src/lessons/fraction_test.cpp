/*
 * Checks parsing, reduction, the four operations, comparison, conversion to double, gcd and lcm
 * against literal expectations. Fraction results are compared as text: a helper turns each into
 * "n/d" or "none", so one column holds both values and refusals. That form shows the exact pair,
 * so a result that is right in value but not reduced fails its row. Many rows sit at the ends of
 * the 64-bit range, where a result just fits or just does not.
 */
#include "lessons/fraction.hpp"
#include "lessons/testing/int64_limits.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace quillamo::lessons {
namespace {

using testing::i64_max;
using testing::i64_min;

// Goes through to_string, so a change to that format breaks the parse, reduce and arithmetic
// tables together.
std::string text(const std::optional<fraction>& f)
{
    return f ? fraction::to_string(*f) : std::string("none");
}

struct fraction_case {
    const char* input;
    const char* expected; // as written, or "none"
};

TEST(FractionParse, Table)
{
    // The zeros in "007/010" are plain decimal padding, so the denominator is 10 and not octal 8.
    // "1/9223372036854775808" is one above the largest 64-bit value, and "+-1/2" shows that a
    // number takes a single sign.
    const fraction_case cases[] = {
        {"-3/4", "-3/4"},
        {"3/4", "3/4"},
        {"4/6", "4/6"}, // kept as written
        {" 3 / 4 ", "3/4"},
        {"\u00a03\u2003/\u30004\u00a0", "3/4"},
        {"+3/+4", "3/4"},
        {"0/5", "0/5"},
        {"007/010", "7/10"},
        {"9223372036854775807/9223372036854775807", "9223372036854775807/9223372036854775807"},
        {"-9223372036854775808/1", "-9223372036854775808/1"},
        {"3/-4", "none"},
        {"3/0", "none"},
        {"3", "none"},
        {"3/4/5", "none"},
        {"1.5/2", "none"},
        {"1/2.0", "none"},
        {"/4", "none"},
        {"3/", "none"},
        {"-/4", "none"},
        {"1 2/5", "none"},
        {"1/9223372036854775808", "none"},
        {"+-1/2", "none"},
        {"", "none"},
        {"½", "none"},
    };
    for (const auto& c : cases) {
        // The quotes around the input make leading and trailing white space visible in a failure
        // message.
        EXPECT_EQ(text(fraction::parse(c.input)), c.expected) << "'" << c.input << "'";
    }
}

struct reduce_case {
    std::int64_t n;
    std::int64_t d;
    const char* expected;
};

TEST(FractionReduce, Table)
{
    // INT64_MIN has no positive 64-bit counterpart, so its rows show where the limit bites: over
    // -2 it shrinks to 2^62 and fits, over -1 it stays 2^63 and gives none.
    const reduce_case cases[] = {
        {6, -8, "-3/4"},
        {0, 5, "0/1"},
        {0, -5, "0/1"},
        {4, 6, "2/3"},
        {-4, -6, "2/3"},
        {7, 1, "7/1"},
        {5, 0, "5/0"}, // unchanged
        {-5, 0, "-5/0"},
        {i64_min, 2, "-4611686018427387904/1"},
        {i64_min, -2, "4611686018427387904/1"},
        {i64_min, i64_min, "1/1"},
        {1, i64_min, "none"},  // denominator 2^63 does not fit
        {i64_min, -1, "none"}, // numerator 2^63 does not fit
        {i64_max, i64_max, "1/1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(fraction::reduce(c.n, c.d)), c.expected) << c.n << "/" << c.d;
    }
}

enum class arith_op { add, sub, mul, div };

struct arith_case {
    arith_op op;
    fraction a;
    fraction b;
    const char* expected;
};

// Lets one table drive all four operations through a single call.
std::optional<fraction> apply(arith_op op, fraction a, fraction b)
{
    switch (op) {
    case arith_op::add:
        return fraction::add(a, b);
    case arith_op::sub:
        return fraction::sub(a, b);
    case arith_op::mul:
        return fraction::mul(a, b);
    case arith_op::div:
        return fraction::div(a, b);
    }
    // Reached only when op holds a value outside the enumerators. A new enumerator without its own
    // case would also end here and read as "none".
    return std::nullopt;
}

TEST(FractionArithmetic, Table)
{
    // In the row of two 1/4294967296 terms, the raw sum is 2^33 over 2^64. That denominator is too
    // large for 64 bits, yet the reduced 1/2^31 fits.
    const arith_case cases[] = {
        {arith_op::add, {1, 2}, {1, 3}, "5/6"},
        {arith_op::sub, {1, 2}, {1, 2}, "0/1"},
        {arith_op::mul, {2, 3}, {3, 4}, "1/2"},
        {arith_op::div, {1, 2}, {3, 4}, "2/3"},
        {arith_op::div, {1, 2}, {0, 1}, "none"}, // division by a zero fraction: no value
        {arith_op::div, {0, 1}, {3, 4}, "0/1"},
        {arith_op::sub, {1, 3}, {1, 2}, "-1/6"},
        {arith_op::add, {4, 6}, {2, 6}, "1/1"},
        {arith_op::mul, {-2, 3}, {3, -4}, "1/2"},
        {arith_op::div, {1, 2}, {-1, 4}, "-2/1"},
        // Exact 128-bit intermediates: the reduced result fits.
        {arith_op::add, {1, 4294967296}, {1, 4294967296}, "1/2147483648"},
        {arith_op::mul, {i64_max, 2}, {2, i64_max}, "1/1"},
        {arith_op::div, {i64_min, 1}, {i64_min, 1}, "1/1"},
        // Results beyond 64 bits: no value.
        {arith_op::add, {i64_max, 1}, {1, 1}, "none"},
        {arith_op::mul, {i64_max, 1}, {2, 1}, "none"},
        {arith_op::mul, {1, i64_max}, {1, 2}, "none"},
        {arith_op::div, {i64_min, 1}, {-1, 1}, "none"},
        {arith_op::sub, {i64_min, 1}, {1, 1}, "none"},
        {arith_op::add, {i64_min, 1}, {i64_min, 1}, "none"},
    };
    for (const auto& c : cases) {
        // A scoped enum has no stream output of its own, so the operation is printed as a number,
        // from 0 for add to 3 for div.
        EXPECT_EQ(text(apply(c.op, c.a, c.b)), c.expected)
            << static_cast<int>(c.op) << " " << fraction::to_string(c.a) << " "
            << fraction::to_string(c.b);
    }
}

TEST(FractionCmp, Table)
{
    EXPECT_EQ(fraction::cmp({1, 2}, {2, 4}), std::strong_ordering::equal);
    EXPECT_EQ(fraction::cmp({1, 3}, {1, 2}), std::strong_ordering::less);
    EXPECT_EQ(fraction::cmp({-1, 2}, {-1, 3}), std::strong_ordering::less);
    EXPECT_EQ(fraction::cmp({1, -2}, {1, 3}), std::strong_ordering::less);
    EXPECT_EQ(fraction::cmp({1, -2}, {-1, 2}), std::strong_ordering::equal);
    // The two values are 2^63 - 1 and 2^63. As doubles both would round to 2^63 and look equal, so
    // this row guards the exact comparison.
    EXPECT_EQ(fraction::cmp({i64_max, 1}, {i64_min, -1}), std::strong_ordering::less);
    // Tests that the optional is empty, not that some ordering is false.
    EXPECT_FALSE(fraction::cmp({1, 0}, {1, 2}));
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_NE((fraction{4, 6}), (fraction{2, 3}));
    EXPECT_EQ((fraction{2, 3}), (fraction{2, 3}));
}

TEST(FractionToDouble, Value)
{
    // Both expected values are sums of powers of two, so a double holds them exactly.
    EXPECT_DOUBLE_EQ(fraction::to_double({3, 4}), 0.75);
    EXPECT_DOUBLE_EQ(fraction::to_double({-1, 8}), -0.125);
}

// Shared by the lcm and gcd tables. An empty expected means the result does not fit, which is
// distinct from an expected 0.
struct int_case {
    std::int64_t a;
    std::int64_t b;
    std::optional<std::int64_t> expected;
};

TEST(FractionLcm, Table)
{
    // One negative argument makes the result negative. INT64_MAX and its predecessor share no
    // factor, so their multiple is their full product, near 2^126.
    const int_case cases[] = {
        {4, 6, 12},
        {0, 6, 0},
        {6, 0, 0},
        {3, 5, 15},
        {12, 12, 12},
        {-4, 6, -12},
        {4, -6, -12},
        {1, i64_max, i64_max},
        {i64_max, i64_max - 1, std::nullopt},
        {i64_min, i64_min, std::nullopt}, // 2^63 does not fit
        {i64_min, 1, i64_min},
        {i64_min, -1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lcm(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
}

TEST(FractionGcd, Table)
{
    // Signs do not matter here, unlike in the lcm table. The two empty results are both 2^63, the
    // one gcd that 64 signed bits cannot hold.
    const int_case cases[] = {
        {4, 6, 2},
        {0, 6, 6},
        {0, 0, 0},
        {-4, 6, 2},
        {-4, -6, 2},
        {17, 5, 1},
        {i64_min, 2, 2},
        {i64_min, 0, std::nullopt},
        {i64_min, i64_min, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(gcd(c.a, c.b), c.expected) << c.a << ", " << c.b;
    }
}

} // namespace
} // namespace quillamo::lessons
