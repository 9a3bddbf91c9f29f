/*
 * Runs tables of texts through the measure readers and compares the values, which for measures are
 * in the base unit of their table. The first part checks how a leading number is cut from its
 * text, the next how number and unit pieces add up within one unit table, and the next the full
 * chain of readings behind evaluate_quantity. An expected none means that the text must be
 * refused. The last test holds the two factors stored in each unit row against each other.
 */
#include "lessons/quantity.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillamo::lessons {
namespace {

struct quantity_case {
    std::string input;
    std::optional<double> expected;
};

TEST(SplitNumberAndUnit, Table)
{
    struct test_case {
        const char* input;
        std::optional<double> value;
        const char* rest;
    };
    // A dot does not belong to the number, so "2.5 m" gives 2 and leaves ".5 m", while a second
    // comma ends it. Where the value is none, `rest` is not compared.
    const test_case cases[] = {
        {"2 m 5 cm", 2, " m 5 cm"},
        {"2,5 m", 2.5, " m"},
        {"2,5,3", 2.5, ",3"},
        {"2, 5", 2, ", 5"},
        {"12kg", 12, "kg"},
        {"2.5 m", 2, ".5 m"},
        {"3", 3, ""},
        {"007,50x", 7.5, "x"},
        {" 2 m", std::nullopt, ""},
        {"m", std::nullopt, ""},
        {"-2 m", std::nullopt, ""},
        {"", std::nullopt, ""},
        {",5", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto r = split_number_and_unit(c.input);
        ASSERT_EQ(r.has_value(), c.value.has_value()) << "'" << c.input << "'";
        if (r) {
            EXPECT_DOUBLE_EQ(r->value, *c.value) << c.input;
            EXPECT_EQ(r->rest, c.rest) << c.input;
        }
    }
}

// ASSERT_EQ leaves only this helper on a mismatch, so the calling test goes on with its next
// table.
void expect_compound(std::span<const unit_row> table, const std::vector<quantity_case>& cases)
{
    for (const auto& c : cases) {
        const auto v = evaluate_compound_quantity(c.input, table);
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << "'" << c.input << "'";
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.expected) << "'" << c.input << "'";
        }
    }
}

TEST(EvaluateCompoundQuantity, Length)
{
    // "2 m 5 cm" is 2 × 100 + 5 × 1 = 205 cm. "5 cmx" gives none because the walk takes "cm" and
    // then meets "x" where a number must begin.
    expect_compound(length_units, {
                                      {"2 m 5 cm", 205},
                                      {"2,5 m", 250},
                                      {"5 km 8 m", 500800},
                                      {"3 mm", 0.3},
                                      {"1 dm", 10},
                                      {"1m5cm", 105},
                                      {" 3 cm ", 3},
                                      {"2 M", 200},
                                      {"5 cmx", std::nullopt},
                                      {"2.5 m", std::nullopt},
                                      {"2 m²", std::nullopt},
                                      {"", std::nullopt},
                                      {"5", std::nullopt},
                                      {"m", std::nullopt},
                                  });
}

TEST(EvaluateCompoundQuantity, MassTimeAreaVolume)
{
    // "2 tấn 3 tạ" is 2 × 1000000 + 3 × 100000 = 2300000 g.
    expect_compound(mass_units, {
                                    {"2 tấn 3 tạ", 2300000},
                                    {"3,5 kg", 3500},
                                    {"1 yến", 10000},
                                    {"10 TẠ", 1000000},
                                    {"5 g", 5},
                                });
    // "1 giờ 30 phút" is 3600 + 30 × 60 = 5400 seconds; "1 GIỜ" needs lower-casing beyond ASCII.
    expect_compound(time_units, {
                                    {"1 giờ 30 phút", 5400},
                                    {"1 GIỜ", 3600},
                                    {"3 phút", 180},
                                    {"185 giây", 185},
                                    {"1 Phút 30 Giây", 90},
                                });
    // 200 ha and 2 km² both come to 2e10 cm². A plain "m" begins with no row's name here, so "2 m"
    // is refused.
    expect_compound(area_units, {
                                    {"2 m²", 20000},
                                    {"2 m2", 20000},
                                    {"2 km²", 2e10},
                                    {"200 ha", 2e10},
                                    {"30 dm²", 3000},
                                    {"5 mm²", 0.05},
                                    {"2 m", std::nullopt},
                                });
    expect_compound(volume_units, {
                                      {"1 m³", 1e6},
                                      {"2 dm3", 2000},
                                      {"7 cm³", 7},
                                      {"1 m", std::nullopt},
                                  });
}

TEST(EvaluateQuantity, Table)
{
    // Several rows are two sides of one comparison and must give the same value, such as "3 tấn 5
    // tạ" and "3500 kg" at 3500000. "2 thế  kỷ" has two spaces inside the unit, which is matched
    // as a whole, so it gives none.
    const std::vector<quantity_case> cases = {
        {"7", 7},
        {"1.000 g", 1000},
        {"1.000", 1000},
        {"12.345.678", 12345678},
        {"2 thế kỷ", 200},
        {"2 thế kỉ", 200},
        {"2 THẾ KỈ", 200},
        {"200 năm", 200},
        {"3/4", 0.75},
        {"1/2", 0.5},
        {"2,5", 2.5},
        {"3,4", 3.4},
        {"3,40", 3.4},
        {" 3,40 ", 3.4},
        {"6 + 0", 6},
        {"5 x 8", 40},
        {"(45 + 82) + 14", 141},
        {"45 + (82 + 14)", 141},
        {"1 m", 100},
        {"99 cm", 99},
        {"5 km 8 m", 500800},
        {"5080 m", 508000},
        {"10 tạ", 1000000},
        {"900 kg", 900000},
        {"3 tấn 5 tạ", 3500000},
        {"3500 kg", 3500000},
        {"3 m²", 30000},
        {"30 dm²", 3000},
        {"2 km²", 2e10},
        {"200 ha", 2e10},
        {"3 phút", 180},
        {"185 giây", 185},
        {"1 phút 30 giây", 90},
        {"100 giây", 100},
        {"2 m³", 2e6},
        {"3 cm", 3},
        {"2.50", std::nullopt}, // not thousands, not a comma decimal, not an expression
        {"1.2345", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"2 thế  kỷ", std::nullopt},
        {"3 lít", std::nullopt},
        {"1e400 * 1", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = evaluate_quantity(c.input);
        ASSERT_EQ(v.has_value(), c.expected.has_value()) << "'" << c.input << "'";
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.expected) << "'" << c.input << "'";
        }
    }
}

TEST(UnitRows, ExactFactorsMatchDoubleFactors)
{
    // The arrays differ in length and so in type; the spans give the list one element type.
    for (const auto table :
         {std::span<const unit_row>(length_units), std::span<const unit_row>(mass_units),
          std::span<const unit_row>(time_units), std::span<const unit_row>(area_units),
          std::span<const unit_row>(volume_units)}) {
        for (const unit_row& row : table) {
            // An exact factor such as {1, 2} stands for 0.01, the second number being the count of
            // decimal places.
            EXPECT_DOUBLE_EQ(decimal::to_double(row.exact), row.factor) << row.name;
        }
    }
}

} // namespace
} // namespace quillamo::lessons
