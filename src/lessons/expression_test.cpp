/*
 * Checks the three evaluators and the operator normalisation against tables of item texts.
 * expect_cases runs a table through whichever evaluator it is given, comparing first whether there
 * is a value and then the value itself. Nesting depth and overflow have separate tests because
 * their inputs are generated.
 */
#include "lessons/expression.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillamo::lessons {
namespace {

struct eval_case {
    std::string input;
    // Empty when the evaluator must refuse the input.
    std::optional<double> expected;
};

// The evaluators share one signature, so a plain function pointer is enough to select one.
void expect_cases(const std::vector<eval_case>& cases,
                  std::optional<double> (*evaluate)(std::string_view))
{
    for (const auto& c : cases) {
        const auto v = evaluate(c.input);
        // Guards the dereference of c.expected below. On a mismatch it leaves this helper, so the
        // remaining rows of the table are not run.
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << "'" << c.input << "'";
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.expected) << "'" << c.input << "'";
        }
    }
}

TEST(NormalizeOperators, Table)
{
    EXPECT_EQ(normalize_operators(" (8 - 2) × 3 : 2 "), "(8-2)*3/2");
    EXPECT_EQ(normalize_operators("6 ÷ 2 x 3 X 4"), "6/2*3*4");
    // No-break, ideographic and em spaces go, as do tab and newline.
    EXPECT_EQ(normalize_operators("1\u00a0+\u3000\u20032\t\n"), "1+2");
    EXPECT_EQ(normalize_operators("2 − 1"), "2−1"); // typographic minus kept
    EXPECT_EQ(normalize_operators("giờ"), "giờ");
    EXPECT_EQ(normalize_operators(""), "");
}

TEST(EvaluateExpression, Table)
{
    // Division is not whole-number division (7 : 2 is 3.5), and equal precedence runs left to
    // right: 8 : 2 : 2 is 2, not 8. Signs are refused even in front of a single number, and "2(3)"
    // is no implied product.
    expect_cases(
        {
            {"2 + 3 × 4", 14},
            {"(8 - 2) × 3 : 2", 9},
            {"7 : 2", 3.5},
            {"2 x 3", 6},
            {"2 X 3", 6},
            {"6 ÷ 4", 1.5},
            {"12 + 5 - 3", 14},
            {"10 - 2 - 3", 5},
            {"8 : 2 : 2", 2},
            {"(45 + 82) + 14", 141},
            {"((7))", 7},
            {"0", 0},
            {"007", 7},
            {"1 / 0", std::nullopt},
            {"5 : (2 - 2)", std::nullopt},
            {"3.5 + 1", std::nullopt},
            {"3,5 + 1", std::nullopt},
            {"", std::nullopt},
            {"   ", std::nullopt},
            {"-3", std::nullopt},
            {"2*(-3)", std::nullopt},
            {"+3", std::nullopt},
            {"2(3)", std::nullopt},
            {"(1+2", std::nullopt},
            {"1+2)", std::nullopt},
            {"()", std::nullopt},
            {"1++2", std::nullopt},
            {"2 − 1", std::nullopt}, // typographic minus
            {"2 – 1", std::nullopt}, // en dash
            {"a + 1", std::nullopt},
            {"1 + 2 =", std::nullopt},
        },
        evaluate_expression);
}

TEST(EvaluateExpression, NestingDepthIsBounded)
{
    // Wraps "1" in the given number of parenthesis pairs.
    const auto nested = [](int depth) {
        return std::string(static_cast<std::size_t>(depth), '(') + "1" +
               std::string(static_cast<std::size_t>(depth), ')');
    };
    // 200 is the last depth accepted, 201 the first refused.
    EXPECT_EQ(evaluate_expression(nested(200)), 1.0);
    EXPECT_FALSE(evaluate_expression(nested(201)));
    EXPECT_FALSE(evaluate_expression(nested(100000))); // no stack exhaustion
    // Never closed, so this must also be stopped by the depth limit before the missing ")"
    // matters.
    EXPECT_FALSE(evaluate_expression(std::string(100000, '(')));
}

TEST(EvaluateExpression, NonFiniteIsNone)
{
    const std::string big(400, '9'); // a digit run beyond the double range
    EXPECT_FALSE(evaluate_expression(big));
    const std::string e300 = "1" + std::string(300, '0');
    // 10^300 itself is within the double range, so the failures below come from the product.
    EXPECT_TRUE(evaluate_expression(e300));
    EXPECT_FALSE(evaluate_expression(e300 + "*" + e300)); // product overflows to infinity
    // Both products are infinite and their difference would be NaN; the first product already ends
    // the evaluation.
    EXPECT_FALSE(evaluate_expression(e300 + "*" + e300 + "-" + e300 + "*" + e300));
}

TEST(EvaluatePlusMinus, Table)
{
    // A result may be negative ("0-5") though no term may carry its own sign. With the spaces
    // gone, "1 0" is the number 10.
    expect_cases(
        {
            {"7", 7},
            {"12 + 5 - 3", 14},
            {" 1 0 + 5 ", 15}, // all white space is removed first
            {"1\u00a0000 + 1", 1001},
            {"0-5", -5},
            {"+7", std::nullopt},
            {"-7", std::nullopt},
            {"7+", std::nullopt},
            {"7+-1", std::nullopt},
            {"7 * 2", std::nullopt},
            {"7 x 2", std::nullopt},
            {"", std::nullopt},
            {"  ", std::nullopt},
            {"1.000", std::nullopt},
            {"2,5", std::nullopt},
            {std::string(400, '9'), std::nullopt},
        },
        evaluate_plus_minus);
}

TEST(EvaluateBinaryOperation, Table)
{
    // Unlike the other two evaluators, this one takes decimals, exponents and signed numbers. In
    // "-3+5" the search for the operator starts after the first character, so the split is at "+".
    // "×5" becomes "*5", whose operator is that skipped first character, so none is found. In
    // "1e308 * 10" both numbers read well and it is the product that is refused.
    expect_cases(
        {
            {"3 + 4", 7},
            {"-3+5", 2},
            {"3--2", 5},
            {"2.5x4", 10},
            {"10 : 4", 2.5},
            {"6 ÷ 3", 2},
            {"7 × 6", 42},
            {"1e2 + 1", 101},
            {".5 + .5", 1},
            {"5. * 2", 10},
            {"+3 - 1", 2},
            {"5", std::nullopt},
            {"5-", std::nullopt},
            {"-5", std::nullopt},
            {"6 : 0", std::nullopt},
            {"6 : 0.0", std::nullopt},
            {"1+2+3", std::nullopt},
            {"2,5 + 1", std::nullopt},
            {"inf + 1", std::nullopt},
            {"nan + 1", std::nullopt},
            {"0x10 + 1", std::nullopt},
            {"1e308 * 10", std::nullopt}, // infinite result
            {"1e400 + 1", std::nullopt},
            {"", std::nullopt},
            {"×5", std::nullopt},
        },
        evaluate_binary_operation);
}

} // namespace
} // namespace quillamo::lessons
