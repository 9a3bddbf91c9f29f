/*
 * Checks the groundwork that item rules build on: choosing a rule by the item's type, mapping enum
 * values to names and back, reading loosely typed JSON values, and writing values into messages.
 * The reader tests fix what counts as a number or a list entry, and the form tests fix exact
 * spellings, such as Some(80) and None, which also occur in item messages. Each test builds its
 * own input, so they can run in any order.
 */
#include "lessons/item_contract.hpp"
#include "lessons/items/item_rule.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/normalize_item.hpp"
#include "lessons/items/readers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quillamo::lessons {
namespace {

using nlohmann::json;

// Folds both outcomes into one string, so an item accepted by mistake shows up as "ok" in the
// comparison. error() is read only when there is no value.
std::string item_message_of(const json& item)
{
    auto result = normalize_item(item);
    return result ? "ok" : result.error();
}

TEST(NormalizeItem, RefusesItemsWithoutAStringType)
{
    // Values that are not objects get the same message as an object lacking a string type, so the
    // type lookup must cope with numbers, arrays and null.
    for (const char* text : {R"({"type": 5})", "{}", "5", R"("tap_count")", "[1]", "null"}) {
        EXPECT_EQ(item_message_of(json::parse(text)), "item thiếu field type") << text;
    }
}

TEST(NormalizeItem, MatchesTheTypeExactly)
{
    EXPECT_EQ(item_message_of({{"type", "Tap_count"}}), "type item không hợp lệ: Tap_count");
    // Two spaces follow the colon: one belongs to the message, the other to the type, which is
    // neither trimmed nor matched loosely.
    EXPECT_EQ(item_message_of({{"type", " tap_count"}}), "type item không hợp lệ:  tap_count");
}

TEST(NormalizeItem, TooLargeMessageNamesTheType)
{
    EXPECT_EQ(refuse_too_large(item_type::tim_x).error(), "item tim_x có giá trị quá lớn");
}

TEST(NormalizeItem, KeepsMembersNoRuleKnows)
{
    // The answer turning from "7" into 7 proves that the rule ran, while svg_keys and the null x
    // pass through it unchanged.
    const json item = {
        {"type", "drag_group"}, {"answer", "7"}, {"svg_keys", {"a"}}, {"x", nullptr}};
    auto result = normalize_item(item);
    // Stops the test on a refusal, since *result below needs a value.
    ASSERT_TRUE(result);
    EXPECT_EQ(*result,
              json({{"type", "drag_group"}, {"answer", 7}, {"svg_keys", {"a"}}, {"x", nullptr}}));
}

TEST(item_type, NamesRoundTrip)
{
    // Casting every index below item_type_count relies on the enum values running from 0 without
    // gaps.
    for (std::size_t i = 0; i < item_type_count; ++i) {
        const auto type = static_cast<item_type>(i);
        EXPECT_EQ(item_type_from_name(item_type_name(type)), type);
    }
    EXPECT_EQ(item_type_name(item_type::bai_toan_3_dai_luong), "bai_toan_3_dai_luong");
    EXPECT_EQ(shape_id_name(shape_id::ba_diem_khong_thang_hang), "ba_diem_khong_thang_hang");
    EXPECT_EQ(shape_id_from_name("khoi_cau"), shape_id::khoi_cau);
    EXPECT_EQ(shape_id_from_name("Vuong"), std::nullopt);
}

TEST(Readers, LenientF64)
{
    struct test_case {
        json value;
        std::optional<double> expected;
    };
    // Surrounding whitespace is trimmed, including U+00A0 and U+3000, but a space or comma inside
    // the number makes it unreadable. The largest unsigned 64-bit value must stay positive; read
    // as signed, it would become -1.
    const test_case cases[] = {
        {3, 3.0},
        {json(-2.5), -2.5},
        {json(18446744073709551615ULL), 18446744073709551615.0},
        {" 2.5\u00a0", 2.5},
        {"\u3000-1e2 ", -100.0},
        {"+.5", 0.5},
        {"5.", 5.0},
        {"INF", std::numeric_limits<double>::infinity()},
        {"-Infinity", -std::numeric_limits<double>::infinity()},
        {"1,5", std::nullopt},
        {"1 000", std::nullopt},
        {"0x10", std::nullopt},
        {"", std::nullopt},
        {"năm", std::nullopt},
        {nullptr, std::nullopt},
        {true, std::nullopt},
        {json::array({1}), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(lenient_f64(c.value), c.expected) << c.value.dump();
    }
    // Kept out of the table because NaN never equals itself, so EXPECT_EQ would fail.
    EXPECT_TRUE(std::isnan(*lenient_f64("nan")));
}

// Fractions are cut toward zero, so -7.9 gives -7 and not -8. Values out of range stop at the
// nearest limit and NaN becomes 0, where a plain cast would be undefined behaviour.
TEST(Readers, TruncateToI64)
{
    EXPECT_EQ(truncate_to_i64(7.9), 7);
    EXPECT_EQ(truncate_to_i64(-7.9), -7);
    EXPECT_EQ(truncate_to_i64(std::nan("")), 0);
    EXPECT_EQ(truncate_to_i64(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(truncate_to_i64(-1e300), std::numeric_limits<std::int64_t>::min());
}

TEST(Readers, Lists)
{
    // As integers, "1" is parsed and 3.9 is cut to 3, while "x", null and " b " are skipped. The
    // string lists keep only strings, so the numbers vanish there.
    const auto mixed = json::parse(R"(["1", "x", 2, 3.9, null, " b "])");
    EXPECT_EQ(lenient_i64_list(mixed), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(string_list(mixed), (std::vector<std::string>{"1", "x", " b "}));
    EXPECT_EQ(trimmed_string_list(mixed), (std::vector<std::string>{"1", "x", "b"}));
    EXPECT_TRUE(lenient_i64_list(json("12")).empty());
    EXPECT_EQ(first_comparison_sign("a >= b"), ">");
    EXPECT_EQ(first_comparison_sign("≥"), std::nullopt);
}

TEST(MessageForms, Forms)
{
    EXPECT_EQ(quoted_form("a\"b\\c\td\ne\rf\x01g"), R"("a\"b\\c\td\ne\rf\u{1}g")");
    EXPECT_EQ(quoted_form("Táo"), "\"Táo\"");
    EXPECT_EQ(number_form(1.0), "1");
    EXPECT_EQ(number_form(2.5), "2.5");
    EXPECT_EQ(number_form(1.0 / 3), "0.3333333333333333");
    EXPECT_EQ(number_form(1e21), "1000000000000000000000");
    EXPECT_EQ(number_form(1e-7), "0.0000001");
    EXPECT_EQ(optional_integer_form(80), "Some(80)");
    EXPECT_EQ(optional_integer_form(std::nullopt), "None");
    EXPECT_EQ(optional_number_form(1.0), "Some(1.0)");
    EXPECT_EQ(optional_number_form(2.5), "Some(2.5)");
    EXPECT_EQ(optional_text_form("Táo"), "Some(\"Táo\")");
    EXPECT_EQ(integer_list_form(std::vector<std::int64_t>{79, 81}), "[79, 81]");
    EXPECT_EQ(integer_list_form({}), "[]");
    EXPECT_EQ(number_list_form(std::vector<double>{7, 5.5}), "[7.0, 5.5]");
    EXPECT_EQ(text_list_form(std::vector<std::string>{"vuong", "tron"}), R"(["vuong", "tron"])");
    // Keys come out sorted, "a" before "b" despite the input order, because nlohmann::json stores
    // object members in a sorted map.
    EXPECT_EQ(
        json_value_form(json::parse(R"({"b": [null, true, 4, 2.0, "x"], "a": {}})")),
        R"(Object {"a": Object {}, "b": Array [Null, Bool(true), Number(4), Number(2.0), String("x")]})");
}

// The prompt option escapes what would be invisible or would attach to the
// quote; messages keep writing such characters as they are.
TEST(MessageForms, QuotedFormForPrompts)
{
    struct test_case {
        const char* text;
        const char* message_form;
        const char* prompt_form;
    };
    // Control characters such as \x1b are escaped in both forms. Vietnamese letters and the apple
    // emoji stay readable in both, so escaping everything outside ASCII would break the first row.
    const test_case cases[] = {
        {"Đếm đến 10 🍎", "\"Đếm đến 10 🍎\"", "\"Đếm đến 10 🍎\""},
        {"a\"b\\c\td\ne\rf", R"("a\"b\\c\td\ne\rf")", R"("a\"b\\c\td\ne\rf")"},
        {"x\x1b\x7f", R"("x\u{1b}\u{7f}")", R"("x\u{1b}\u{7f}")"},
        {"e\u0301", "\"e\u0301\"", R"("e\u{301}")"}, // combining acute (Mn)
        {"a\u00a0b\u3000c", "\"a\u00a0b\u3000c\"", R"("a\u{a0}b\u{3000}c")"}, // Zs
        {"a\u200db\u00adc", "\"a\u200db\u00adc\"", R"("a\u{200d}b\u{ad}c")"}, // Cf
        {"\u2028\u2029", "\"\u2028\u2029\"", R"("\u{2028}\u{2029}")"},        // Zl, Zp
        {"\ue000\u0378", "\"\ue000\u0378\"", R"("\u{e000}\u{378}")"},         // Co, Cn
        {"\u2764\ufe0f", "\"\u2764\ufe0f\"", "\"\u2764\\u{fe0f}\""},          // variation selector
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quoted_form(c.text), c.message_form) << c.text;
        EXPECT_EQ(quoted_form(c.text, quoted_escapes::non_printable), c.prompt_form) << c.text;
    }
    // Needs an explicit length, and so cannot be a table row: a view built from a plain C string
    // would end at the NUL.
    EXPECT_EQ(quoted_form(std::string_view("a\0b", 3), quoted_escapes::non_printable), R"("a\0b")");
}

} // namespace
} // namespace quillamo::lessons
