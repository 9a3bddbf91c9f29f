/*
 * Checks the number readers and the checked integer arithmetic against fixed inputs, many of them
 * at the edges of the signed 64-bit range. The readers are run over tables that pair a text with
 * its value, or with none where the text must be refused. The arithmetic is tested call by call,
 * where an empty result stands for overflow or division by zero. The conversions from double have
 * no empty result: they clamp to the range and turn NaN into 0.
 */
#include "lessons/checked_math.hpp"
#include "lessons/number_text.hpp"
#include "lessons/testing/int64_limits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace quillamo::lessons {
namespace {

using testing::i64_max;
using testing::i64_min;

// Both limits of the range are read, while one past the upper limit gives none.
TEST(ParseI64, Table)
{
    const struct {
        const char* input;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"0", 0},
        {"+5", 5},
        {"-5", -5},
        {"007", 7},
        {"9223372036854775807", i64_max},
        {"-9223372036854775808", i64_min},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-3", std::nullopt},
        {"-+3", std::nullopt},
        {" 3", std::nullopt},
        {"3 ", std::nullopt},
        {"3.0", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_i64(c.input), c.expected) << "'" << c.input << "'";
    }
    // The digits-only reader refuses signs that parse_i64 accepts.
    EXPECT_FALSE(parse_digits_i64("-1"));
    EXPECT_FALSE(parse_digits_i64("+1"));
    EXPECT_EQ(parse_digits_i64("42"), 42);
}

TEST(ParseF64, Table)
{
    const struct {
        const char* input;
        std::optional<double> expected;
    } cases[] = {
        {"2.5", 2.5},
        {"-2.5", -2.5},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000},
        {"1E+3", 1000},
        {"1e-3", 0.001},
        {"-0", -0.0},
        {"007", 7},
        {"", std::nullopt},
        {".", std::nullopt},
        {"+", std::nullopt},
        {"e3", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"2,5", std::nullopt},
        {"2 5", std::nullopt},
        {" 2", std::nullopt},
        {"inf", std::nullopt},
        {"-infinity", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e400", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1.2.3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = parse_f64(c.input);
        // Stops the test on a mismatch, since `*c.expected` below must hold a value whenever `v`
        // does.
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << "'" << c.input << "'";
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.expected) << c.input;
        }
    }
}

TEST(CheckedMath, OverflowAndTraps)
{
    EXPECT_EQ(checked_add(1, 2), 3);
    EXPECT_FALSE(checked_add(i64_max, 1));
    EXPECT_FALSE(checked_sub(i64_min, 1));
    EXPECT_FALSE(checked_mul(i64_max, 2));
    EXPECT_FALSE(checked_mul(i64_min, -1));
    EXPECT_FALSE(checked_div(1, 0));
    // The quotient would be 2^63, one more than i64_max.
    EXPECT_FALSE(checked_div(i64_min, -1));
    // Division truncates towards zero, and the remainder takes the dividend's sign: -3 × 2 + -1 =
    // -7.
    EXPECT_EQ(checked_div(-7, 2), -3);
    EXPECT_FALSE(checked_rem(1, 0));
    EXPECT_FALSE(checked_rem(i64_min, -1));
    EXPECT_EQ(checked_rem(-7, 2), -1);
    EXPECT_FALSE(checked_neg(i64_min));
    EXPECT_FALSE(checked_abs(i64_min));
    EXPECT_EQ(checked_abs(-5), 5);
}

TEST(CheckedMath, Pow10)
{
    std::int64_t expected = 1;
    for (std::uint32_t e = 0; e <= 18; ++e) {
        EXPECT_EQ(checked_pow10(e), expected) << e;
        // 10^18 is the last power that fits; one more step would overflow `expected`, which is
        // undefined behaviour.
        if (e < 18) {
            expected *= 10;
        }
    }
    EXPECT_FALSE(checked_pow10(19));
    EXPECT_FALSE(checked_pow10(64));
    EXPECT_FALSE(checked_pow10(4294967295U));
    // Also proves that the function can run at compile time.
    static_assert(checked_pow10(3) == 1000);
}

TEST(CheckedMath, SaturatingConversions)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(saturating_truncate_to_i64(3.7), 3);
    EXPECT_EQ(saturating_truncate_to_i64(-3.7), -3);
    EXPECT_EQ(saturating_truncate_to_i64(nan), 0);
    EXPECT_EQ(saturating_truncate_to_i64(inf), i64_max);
    EXPECT_EQ(saturating_truncate_to_i64(-inf), i64_min);
    EXPECT_EQ(saturating_truncate_to_i64(1e19), i64_max);
    // This double is exactly 2^63, the first value above the range; -2^63 on the next line is
    // still inside it.
    EXPECT_EQ(saturating_truncate_to_i64(9223372036854775808.0), i64_max);
    EXPECT_EQ(saturating_truncate_to_i64(-9223372036854775808.0), i64_min);
    EXPECT_EQ(saturating_truncate_to_i64(-1e19), i64_min);
    // Halves round away from zero.
    EXPECT_EQ(saturating_round_to_i64(2.5), 3);
    EXPECT_EQ(saturating_round_to_i64(-2.5), -3);
    EXPECT_EQ(saturating_round_to_i64(2.49), 2);
    EXPECT_EQ(saturating_round_to_i64(nan), 0);
    EXPECT_EQ(saturating_round_to_i64(1e300), i64_max);
}

} // namespace
} // namespace quillamo::lessons
