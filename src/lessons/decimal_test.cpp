/*
 * Pins down decimal arithmetic, mostly by running tables of short texts through one operation and
 * comparing the printed result, so the scale of a result is tested together with its value. dec
 * turns table text into an operand and text turns an optional result back into a string; the
 * arithmetic tables therefore rely on parse and to_string, which have tables of their own.
 * Operands at the edge of 64 bits or with very large scales are built directly as {mantissa,
 * scale}. One test changes the process locale and sets it to "C" at its end.
 */
#include "lessons/decimal.hpp"
#include "lessons/testing/int64_limits.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <optional>
#include <string>

namespace quillamo::lessons {
namespace {

using testing::i64_max;
using testing::i64_min;

// A malformed text records a failure naming it and yields (0, 0), so the calling loop goes on. The
// check is an EXPECT because ASSERT macros cannot be used in a function that returns a value.
decimal dec(const char* text)
{
    const auto d = decimal::parse(text);
    EXPECT_TRUE(d.has_value()) << text;
    return d.value_or(decimal{});
}

// An absent result prints as "none", which is no number's text, so one string comparison checks
// both presence and value.
std::string text(const std::optional<decimal>& d)
{
    return d ? decimal::to_string(*d) : std::string("none");
}

struct decimal_case {
    const char* input;
    // Empty when parse must refuse the input; scale is then not looked at.
    std::optional<std::int64_t> mantissa;
    std::uint32_t scale;
};

TEST(DecimalParse, Table)
{
    // The limit is on the mantissa, not on the number of places: 74 places are fine when the
    // digits amount to 5, while "1.0000000000000000000" is refused because its mantissa would be
    // 10^19, above the 64-bit maximum of about 9.22 × 10^18. The negative range reaches one
    // further than the positive one, so "-9223372036854775808" reads and the same digits without a
    // sign do not.
    const decimal_case cases[] = {
        {" -0.50 ", -50, 2},
        {"\u00a0\u3000-0.50\u2003", -50, 2}, // Unicode white space trimmed
        {"2.50", 250, 2},
        {"2.5", 25, 1},
        {"5.", 5, 0},
        {".5", 5, 1},
        {"-.5", -5, 1},
        {"+3.25", 325, 2},
        {"007", 7, 0},
        {"0", 0, 0},
        {"0.000", 0, 3},
        {"9223372036854775807", i64_max, 0},
        {"-9223372036854775807", -i64_max, 0},
        {"922337203685477580.7", i64_max, 1},
        {"0.000000000000000001", 1, 18},
        {"1,5", std::nullopt, 0},
        {"1.2.3", std::nullopt, 0},
        {"1e3", std::nullopt, 0},
        {"+", std::nullopt, 0},
        {"-", std::nullopt, 0},
        {"", std::nullopt, 0},
        {"   ", std::nullopt, 0},
        {".", std::nullopt, 0},
        {"-.", std::nullopt, 0},
        {"+-1", std::nullopt, 0},
        {"--1", std::nullopt, 0},
        {"1 000", std::nullopt, 0},
        {"١٢", std::nullopt, 0},                     // non-ASCII digits
        {"12345678901234567890", std::nullopt, 0},   // 20 digits
        {"0.12345678901234567890", std::nullopt, 0}, // 20 fractional digits
        {"-9223372036854775808", i64_min, 0},
        {"-0.9223372036854775808", i64_min, 19},
        {"9223372036854775808", std::nullopt, 0},  // beyond i64
        {"922337203685477580.8", std::nullopt, 0}, // mantissa overflow
        {"0.0000000000000000001", 1, 19},
        {"0.00000000000000000000000000000000000000000000000000000000000000000000000005", 5, 74},
        {"1.0000000000000000000", std::nullopt, 0}, // mantissa 10^19
        {"inf", std::nullopt, 0},
        {"nan", std::nullopt, 0},
        {"0x10", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const auto d = decimal::parse(c.input);
        // Has to stop the test on a mismatch: the lines below dereference c.mantissa whenever d
        // has a value.
        ASSERT_EQ(d.has_value(), c.mantissa.has_value()) << "'" << c.input << "'";
        if (d) {
            EXPECT_EQ(d->mantissa, *c.mantissa) << c.input;
            EXPECT_EQ(d->scale, c.scale) << c.input;
        }
    }
}

TEST(DecimalParse, LocaleDoesNotMatter)
{
    // Where the locale exists it uses "," as decimal separator; parsing must not notice.
    std::setlocale(LC_ALL, "vi_VN.UTF-8");
    // A reader that followed a comma locale would stop at the "." and see 2; mantissa 25 shows
    // that both digits were taken.
    const auto d = decimal::parse("2.5");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->mantissa, 25);
    // The comma stays refused even where the locale itself would accept it.
    EXPECT_FALSE(decimal::parse("2,5"));
    EXPECT_EQ(decimal::to_string(decimal{12345, 2}), "123.45");
    std::setlocale(LC_ALL, "C");
}

struct to_string_case {
    decimal d;
    const char* expected;
};

TEST(DecimalToString, Table)
{
    // The rows to watch are the padded ones, where zeros are put before the digits ((5, 3) gives
    // "0.005"), and i64_min, whose magnitude 2^63 has no positive 64-bit counterpart, so plain
    // negation of the mantissa would overflow.
    const to_string_case cases[] = {
        {{250, 2}, "2.50"},
        {{5, 3}, "0.005"},
        {{-5, 1}, "-0.5"},
        {{0, 2}, "0.00"},
        {{0, 0}, "0"},
        {{-12, 0}, "-12"},
        {{100, 2}, "1.00"},
        {{-100, 3}, "-0.100"},
        {{i64_min, 0}, "-9223372036854775808"},
        {{i64_min, 19}, "-0.9223372036854775808"},
        {{1, 20}, "0.00000000000000000001"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimal::to_string(c.d), c.expected);
    }
}

struct binary_case {
    const char* a;
    const char* b;
    // The scale counts: "4.00" and "4" are different expectations.
    const char* expected; // "none" for no value
};

TEST(DecimalAddSub, Table)
{
    // Operands are aligned to the larger scale and the result keeps it: 2.50 + 1.5 is 250 + 150 =
    // 400 at scale 2, "4.00". A sum of zero keeps its places too, hence "0.0".
    const binary_case add_cases[] = {
        {"0.1", "0.2", "0.3"},  {"2.50", "1.5", "4.00"}, {"1", "0.001", "1.001"},
        {"-1.5", "1.5", "0.0"}, {"5.", ".5", "5.5"},
    };
    for (const auto& c : add_cases) {
        EXPECT_EQ(text(decimal::add(dec(c.a), dec(c.b))), c.expected) << c.a << " + " << c.b;
    }
    const binary_case sub_cases[] = {
        {"0.3", "0.1", "0.2"},
        {"1", "2.25", "-1.25"},
        {"3.40", "3.4", "0.00"},
    };
    for (const auto& c : sub_cases) {
        EXPECT_EQ(text(decimal::sub(dec(c.a), dec(c.b))), c.expected) << c.a << " - " << c.b;
    }
}

TEST(DecimalAddSub, OverflowGivesNone)
{
    EXPECT_FALSE(decimal::add(decimal{i64_max, 0}, decimal{1, 0}));
    EXPECT_FALSE(decimal::sub(decimal{i64_min, 0}, decimal{1, 0}));
    // Alignment to the larger scale leaves 64 bits.
    EXPECT_FALSE(decimal::add(decimal{i64_max / 10 + 1, 0}, decimal{1, 1}));
    // At scale 40 the 1 would need the mantissa 10^40.
    EXPECT_FALSE(decimal::add(decimal{1, 0}, decimal{1, 40}));
    // An exact result in range is still found when only an intermediate is large.
    EXPECT_EQ(text(decimal::add(decimal{1, 0}, decimal{-9200000000000000000, 19})),
              "0.0800000000000000000");
}

TEST(DecimalMul, Table)
{
    // Scales add and trailing zeros stay: 2.5 × 4 is 25 × 4 = 100 at scale 1, "10.0".
    const binary_case cases[] = {
        {"2.5", "4", "10.0"},  {"0.1", "0.2", "0.02"}, {"-1.5", "1.5", "-2.25"},
        {"3.14", "2", "6.28"}, {"0", "2.50", "0.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(decimal::mul(dec(c.a), dec(c.b))), c.expected) << c.a << " x " << c.b;
    }
    EXPECT_FALSE(decimal::mul(decimal{i64_max, 0}, decimal{2, 0}));
    // The product is 2^63, one more than i64_max.
    EXPECT_FALSE(decimal::mul(decimal{i64_min, 0}, decimal{-1, 0}));
    // The mantissa product is just 1; it is the scale sum, 8000000000, that does not fit in 32
    // bits.
    EXPECT_FALSE(decimal::mul(decimal{1, 4000000000U}, decimal{1, 4000000000U}));
}

struct div_case {
    const char* a;
    const char* b;
    // Places to round to when no exact quotient is found; an exact one may have more.
    std::uint32_t places;
    const char* expected;
};

TEST(DecimalDiv, Table)
{
    // Exact quotients are looked for up to max(places, 6) places: 1 : 8 gives "0.125" although
    // places is 2. 1 : 128 is 0.0078125 and needs 7, so it is rounded to "0.01" at places 2 but
    // exact at places 7. The fewest places win, so 7.5 : 2.5 is "3" and not "3.00". A negative
    // quotient that rounds to zero prints without a sign.
    const div_case cases[] = {
        {"1", "8", 2, "0.125"},     {"2", "3", 2, "0.67"},        {"-2", "3", 2, "-0.67"},
        {"2", "-3", 2, "-0.67"},    {"-2", "-3", 2, "0.67"},      {"1", "3", 4, "0.3333"},
        {"1", "64", 2, "0.015625"}, {"1", "128", 2, "0.01"},      {"7.5", "2.5", 2, "3"},
        {"10", "4", 2, "2.5"},      {"1.00", "0.5", 2, "2"},      {"0", "7", 2, "0"},
        {"1", "6", 2, "0.17"},      {"5", "6", 2, "0.83"},        {"1", "200", 2, "0.005"},
        {"-1", "300", 2, "0.00"},   {"1", "128", 7, "0.0078125"}, {"2", "3", 0, "1"},
        {"45", "100", 2, "0.45"},   {"1", "7", 8, "0.14285714"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(decimal::div(dec(c.a), dec(c.b), c.places)), c.expected)
            << c.a << " : " << c.b << " p=" << c.places;
    }
}

TEST(DecimalDiv, ZeroDivisorAndOverflowGiveNone)
{
    EXPECT_FALSE(decimal::div(dec("1"), dec("0"), 2));
    EXPECT_FALSE(decimal::div(dec("1"), dec("0.00"), 2));
    EXPECT_FALSE(decimal::div(decimal{i64_min, 0}, decimal{-1, 0}, 2));
    // The divisor is 0.3, so the quotient is about 3.07 × 10^19 and too large.
    EXPECT_FALSE(decimal::div(decimal{i64_max, 0}, decimal{3, 1}, 2));
    // One third has no exact form, and rounding it to 100 places would take a mantissa of 100
    // digits.
    EXPECT_FALSE(decimal::div(decimal{1, 0}, decimal{3, 0}, 100));
    // Large intermediates (a × 10^k) are exact: 9.2e18 / 9.2e18 with 6 places.
    EXPECT_EQ(text(decimal::div(decimal{i64_max, 0}, decimal{i64_max, 0}, 2)), "1");
    EXPECT_EQ(text(decimal::div(decimal{i64_min, 0}, decimal{2, 0}, 2)), "-4611686018427387904");
}

struct round_case {
    const char* d;
    std::uint32_t places;
    const char* expected;
};

TEST(DecimalRound, Table)
{
    // Ties go away from zero on both sides: 2.345 gives 2.35 and -2.345 gives -2.35. A carry keeps
    // the requested scale (3.96 to 1 place is "4.0"), and asking for more places than there are
    // adds no zeros.
    const round_case cases[] = {
        {"2.345", 2, "2.35"},   {"-2.345", 2, "-2.35"}, {"2.344", 2, "2.34"}, {"0.005", 2, "0.01"},
        {"-0.005", 2, "-0.01"}, {"2.45", 1, "2.5"},     {"-2.45", 1, "-2.5"}, {"3.96", 1, "4.0"},
        {"3.96", 0, "4"},       {"2.5", 3, "2.5"},      {"2.5", 1, "2.5"},    {"0.4999", 0, "0"},
        {"0.5", 0, "1"},        {"-0.5", 0, "-1"},      {"-0.4", 0, "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decimal::to_string(decimal::round(dec(c.d), c.places)), c.expected)
            << c.d << " to " << c.places;
    }
    // 922337203685477580.7 rounds up in its last digit.
    EXPECT_EQ(decimal::to_string(decimal::round(decimal{i64_max, 1}, 0)), "922337203685477581");
    EXPECT_EQ(decimal::to_string(decimal::round(decimal{i64_min, 19}, 0)), "-1");
    // Dropping 39 places means dividing by 10^39, far beyond 64 bits; the result has to be zero at
    // the requested scale.
    EXPECT_EQ(decimal::to_string(decimal::round(decimal{i64_max, 40}, 1)), "0.0");
}

TEST(DecimalCmp, Table)
{
    EXPECT_EQ(decimal::cmp(dec("2.50"), dec("2.5")), std::strong_ordering::equal);
    EXPECT_EQ(decimal::cmp(dec("12.50"), dec("12.5")), std::strong_ordering::equal);
    // The mantissas are 1 and 9, so comparing them without aligning scales would give the wrong
    // answer; at scale 2 they are 10 and 9.
    EXPECT_EQ(decimal::cmp(dec("0.1"), dec("0.09")), std::strong_ordering::greater);
    EXPECT_EQ(decimal::cmp(dec("-0.1"), dec("-0.09")), std::strong_ordering::less);
    // An integer mantissa has no negative zero, so "-0.00" is plain (0, 2).
    EXPECT_EQ(decimal::cmp(dec("0"), dec("-0.00")), std::strong_ordering::equal);
    EXPECT_EQ(decimal::cmp(dec("-1"), dec("0.001")), std::strong_ordering::less);
    EXPECT_EQ(decimal::cmp(dec("3.40"), dec("3.4")), std::strong_ordering::equal);
    // Scales too far apart to align in 64 bits still compare exactly.
    EXPECT_EQ(decimal::cmp(decimal{i64_max, 0}, decimal{5, 1}), std::strong_ordering::greater);
    // i64_max at scale 50 is about 9.2 × 10^-32, so the small mantissa belongs to the larger
    // value. The next two lines mirror this below zero, in both argument orders.
    EXPECT_EQ(decimal::cmp(decimal{1, 0}, decimal{i64_max, 50}), std::strong_ordering::greater);
    EXPECT_EQ(decimal::cmp(decimal{-1, 0}, decimal{i64_min, 50}), std::strong_ordering::less);
    EXPECT_EQ(decimal::cmp(decimal{i64_min, 50}, decimal{-1, 0}), std::strong_ordering::greater);
    // Equal mantissas: the scales alone decide.
    EXPECT_EQ(decimal::cmp(decimal{1, 19}, decimal{1, 60}), std::strong_ordering::greater);
}

TEST(DecimalScaleByPow10, ExactUnitConversions)
{
    // 1.5 m in cm, 25 mm in cm, 0.5 km in m.
    EXPECT_EQ(text(decimal::scale_by_pow10(dec("1.5"), 2)), "150");
    // A negative k just raises the scale, from 0 to 1 here; the mantissa stays 25.
    EXPECT_EQ(text(decimal::scale_by_pow10(dec("25"), -1)), "2.5");
    EXPECT_EQ(text(decimal::scale_by_pow10(dec("0.500"), 3)), "500");
    EXPECT_EQ(text(decimal::scale_by_pow10(dec("0.12345"), 2)), "12.345");
    EXPECT_EQ(text(decimal::scale_by_pow10(dec("7"), 0)), "7");
    // Zero needs no power of ten, so an exponent as large as 40 still gives a value.
    EXPECT_EQ(text(decimal::scale_by_pow10(dec("0"), 40)), "0");
    // 10^19 is above i64_max.
    EXPECT_FALSE(decimal::scale_by_pow10(dec("1"), 19));
    // The scale is already the largest 32-bit value and cannot grow by one.
    EXPECT_FALSE(decimal::scale_by_pow10(decimal{1, 4294967295U}, -1));
    // 0.1 m equals 10 cm exactly (doubles give 10.000000000000002).
    const auto m_in_cm = decimal::mul(dec("0.1"), decimal::from_i64(100));
    ASSERT_TRUE(m_in_cm);
    EXPECT_EQ(decimal::cmp(*m_in_cm, dec("10")), std::strong_ordering::equal);
}

TEST(DecimalToDouble, Table)
{
    EXPECT_DOUBLE_EQ(decimal::to_double(dec("2.5")), 2.5);
    EXPECT_DOUBLE_EQ(decimal::to_double(dec("-0.005")), -0.005);
    EXPECT_DOUBLE_EQ(decimal::to_double(decimal{3, 0}), 3.0);
    EXPECT_DOUBLE_EQ(decimal::to_double(decimal{1, 30}), 1e-30);
    // 10^-400 is below the smallest positive double, so the result is exactly zero.
    EXPECT_EQ(decimal::to_double(decimal{1, 400}), 0.0);
}

TEST(DecimalFromI64, KeepsValue)
{
    const decimal d = decimal::from_i64(-42);
    EXPECT_EQ(d.mantissa, -42);
    EXPECT_EQ(d.scale, 0U);
}

} // namespace
} // namespace quillamo::lessons
