/*
 * Checks three kinds of item whose answer is an integer: a hidden number in a op b = c, a numeric
 * expression, and an expression with one letter. Each rule reads its members, recomputes the
 * result and refuses the item with a filled-in message at the first thing that does not fit. The
 * hidden-number rule works in checked 64-bit arithmetic, while both expression rules take a
 * floating-point value from the evaluator and accept it when it is whole within a small tolerance.
 * Accepted numbers are written back into the item as integers, whatever form they were read from.
 */
#include "lessons/items/equation_items.hpp"

#include "base/unicode.hpp"
#include "lessons/checked_math.hpp"
#include "lessons/expression.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/option_lists.hpp"
#include "lessons/items/readers.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view tim_x_numbers =
    R"m(item tim_x thiếu "a" ({})/"b" ({})/"c" ({}) — cần đủ 3 số nguyên)m";
constexpr std::string_view tim_x_division =
    R"m(item tim_x với op=":" có "a" ({})/"b" ({}) không chia hết hoặc chia cho 0 — chọn lại số để phép chia tròn)m";
constexpr std::string_view tim_x_op =
    R"m(item tim_x có "op" ({}) không hợp lệ — chỉ nhận "+"/"-"/"x"/":")m";
// The placeholders take the c given in the item, then a, op, b, and last the value that was
// computed.
constexpr std::string_view tim_x_c = R"m(item tim_x có "c" ({}) sai — {} {} {} thực ra PHẢI = {})m";
constexpr std::string_view tim_x_slot =
    R"m(item tim_x có "unknown_slot" ({}) không hợp lệ — chỉ nhận "a"/"b"/"c")m";
constexpr std::string_view tim_x_answer =
    R"m(item tim_x có "answer" ({}) sai — ô ẩn "{}" PHẢI = {})m";
constexpr std::string_view tim_x_options =
    R"m(item tim_x có "options" ({}) không hợp lệ — cần ít nhất 2 số, PHẢI chứa đáp án đúng ({}))m";
// The m delimiter is needed here: the message contains a closing parenthesis followed by a quote,
// which would end a plain raw string early.
constexpr std::string_view bieu_thuc_malformed =
    R"m(item bieu_thuc có "expression" ({}) sai cú pháp hoặc chia cho 0 (chỉ nhận số, +, -, x, :, và ngoặc "()" đúng cặp))m";
constexpr std::string_view bieu_thuc_not_whole =
    R"m(item bieu_thuc có "expression" ({}) ra kết quả không nguyên ({}) — lớp 3 chưa học số thập phân/phân số trong biểu thức)m";
constexpr std::string_view bieu_thuc_answer =
    R"m(item bieu_thuc có "answer" ({}) sai — "{}" tính đúng thứ tự (ngoặc trước, nhân/chia trước, cộng/trừ sau) phải ra {})m";
constexpr std::string_view chu_variable =
    R"m(item bieu_thuc_chu có "variable" ({}) phải là ĐÚNG 1 ký tự chữ cái)m";
constexpr std::string_view chu_no_variable =
    R"m(item bieu_thuc_chu có "expression" ({}) không chứa ký tự biến "{}" — bé sẽ không thấy chữ nào để thay giá trị vào)m";
constexpr std::string_view chu_stray_character =
    R"m(item bieu_thuc_chu có "expression" ({}) chứa ký tự lạ ngoài số/phép tính/ngoặc và ĐÚNG 1 ký tự biến "{}" — không được có ký tự chữ nào khác)m";
constexpr std::string_view chu_value = R"m(item bieu_thuc_chu thiếu "value" hợp lệ (phải là số))m";
// The last placeholder shows the expression after substitution, so the author of an item can see
// what was really evaluated, such as "10 - -3".
constexpr std::string_view chu_malformed =
    R"m(item bieu_thuc_chu có "expression" ({}) sau khi thay {}={} thành {} vẫn không tính được (sai cú pháp hoặc chia cho 0))m";
constexpr std::string_view chu_not_whole =
    R"m(item bieu_thuc_chu có "expression" ({}) với {}={} ra kết quả không nguyên ({}) — lớp 4 chưa học số thập phân/phân số trong biểu thức chứa chữ)m";
constexpr std::string_view chu_answer =
    R"m(item bieu_thuc_chu có "answer" ({}) sai — "{}" với {}={} phải ra {})m";

// How far an expression's value may lie from an integer and still count as whole.
constexpr double whole_tolerance = 1e-9;

// The operator characters (besides digits, white space and the letter) of a letter expression.
constexpr std::u32string_view expression_operators = U"()+-:xX×÷";

// The value rounded half away from zero, when it lies within the tolerance of an integer.
std::optional<std::int64_t> whole_value(double value)
{
    // The value 3.5 lies 0.5 from its rounded value 4 and is rejected, while a quotient chain that
    // misses an integer by a tiny rounding error still passes.
    if (std::abs(std::round(value) - value) > whole_tolerance) {
        return std::nullopt;
    }
    return saturating_round_to_i64(value);
}

// The scalar values of UTF-8 `text`; an ill-formed sequence gives a negative value.
std::vector<UChar32> scalars_of(std::string_view text)
{
    std::vector<UChar32> out;
    const auto length = static_cast<std::int32_t>(text.size());
    // The loop has no step of its own because U8_NEXT moves i past each sequence, ill-formed ones
    // included.
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text.data(), i, length, c);
        out.push_back(c);
    }
    return out;
}

// An ASCII letter, or an alphabetic character from U+00AA on.
bool is_letter(UChar32 c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        return true;
    }
    // Ill-formed input arrives as a negative number, fails the lower bound and so is never a
    // letter.
    return c >= 0xAA && u_hasBinaryProperty(c, UCHAR_ALPHABETIC) != 0;
}

bool is_allowed_in_expression(UChar32 c, UChar32 letter)
{
    // Negative values must be turned away before the casts below, which would make huge code
    // points of them.
    if (c < 0) {
        return false;
    }
    return c == letter || (c >= '0' && c <= '9') ||
           expression_operators.find(static_cast<char32_t>(c)) != std::u32string_view::npos ||
           is_unicode_whitespace(static_cast<char32_t>(c));
}

// Replaces each occurrence from left to right without scanning the inserted text again. The search
// text must not be empty, or the position would never advance; the caller passes a variable
// already known to be one letter.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to)
{
    std::string out;
    std::size_t start = 0;
    for (auto at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// a op b for op in + - x :, or an error message; an overflow refuses the item.
std::expected<std::int64_t, std::string> apply_operation(std::string_view op, std::int64_t a,
                                                         std::int64_t b, item_type type)
{
    std::optional<std::int64_t> value;
    if (op == "+") {
        value = checked_add(a, b);
    } else if (op == "-") {
        value = checked_sub(a, b);
    } else if (op == "x") {
        value = checked_mul(a, b);
    } else if (op == ":") {
        // Every a divides by -1 (and a % -1 may trap for the smallest a).
        if (b == 0 || (b != -1 && a % b != 0)) {
            return refuse(tim_x_division, a, b);
        }
        // The smallest 64-bit integer divided by -1 does not fit, so the checked division leaves
        // value empty and the item is refused below as too large.
        value = checked_div(a, b);
    } else {
        return refuse(tim_x_op, quoted_form(op));
    }
    if (!value) {
        return refuse_too_large(type);
    }
    return *value;
}

} // namespace

// Recomputes a op b, compares it with c, and only then looks at the hidden slot, the answer and
// the options. The item is written to after the last check, so a refused item stays as it came.
item_result normalize_tim_x(nlohmann::json& item, item_type type)
{
    const std::string op(text_member(item, "op"));
    const auto a = integer_member(item, "a");
    const auto b = integer_member(item, "b");
    const auto c = integer_member(item, "c");
    if (!a || !b || !c) {
        return refuse(tim_x_numbers, optional_integer_form(a), optional_integer_form(b),
                      optional_integer_form(c));
    }
    // An unknown operator, an uneven division and an overflow all come back as a finished message,
    // which is passed on unchanged.
    const auto value = apply_operation(op, *a, *b, type);
    if (!value) {
        return std::unexpected(value.error());
    }
    if (*c != *value) {
        return refuse(tim_x_c, *c, *a, op, *b, *value);
    }
    const std::string slot(text_member(item, "unknown_slot"));
    std::int64_t hidden = 0;
    if (slot == "a") {
        hidden = *a;
    } else if (slot == "b") {
        hidden = *b;
    } else if (slot == "c") {
        hidden = *c;
    } else {
        return refuse(tim_x_slot, quoted_form(slot));
    }
    const auto answer = integer_member(item, "answer");
    // An empty optional never equals a number, so a missing or unreadable answer is refused here
    // too, with None in the message.
    if (answer != hidden) {
        return refuse(tim_x_answer, optional_integer_form(answer), slot, hidden);
    }
    const auto options = integer_options(item);
    // The size is that of the list as read: entries that are not numbers have been dropped, so [7,
    // "tám"] counts as one.
    if (options.size() < 2 || !holds(options, hidden)) {
        return refuse(tim_x_options, integer_list_form(options), hidden);
    }
    // `op` and `unknown_slot` already hold their texts.
    item["a"] = *a;
    item["b"] = *b;
    item["c"] = *c;
    item["options"] = i64_list_value(options);
    item["answer"] = hidden;
    return {};
}

// Only the final value has to be whole: 10 : 3 x 3 is accepted although 10 : 3 is not an integer.
// A missing expression reads as an empty text, which the evaluator rejects.
item_result normalize_bieu_thuc(nlohmann::json& item, item_type type)
{
    const std::string expression(text_member(item, "expression"));
    const auto value = evaluate_expression(expression);
    if (!value) {
        return refuse(bieu_thuc_malformed, quoted_form(expression));
    }
    const auto n = whole_value(*value);
    if (!n) {
        return refuse(bieu_thuc_not_whole, quoted_form(expression), number_form(*value));
    }
    const auto answer = integer_member(item, "answer");
    if (answer != *n) {
        return refuse(bieu_thuc_answer, optional_integer_form(answer), expression, *n);
    }
    item["answer"] = *n;
    // Unlike the hidden-number rule, this check accepts a list with a single option as long as it
    // is the answer.
    return check_integer_options(item, type, *n);
}

// Validates the letter and the expression first, then puts the integer value in place of the
// letter and evaluates the result like a plain expression.
item_result normalize_bieu_thuc_chu(nlohmann::json& item, item_type type)
{
    const std::string expression(text_member(item, "expression"));
    const std::string variable(text_member(item, "variable"));
    const auto letters = scalars_of(variable);
    if (letters.size() != 1 || !is_letter(letters.front())) {
        return refuse(chu_variable, quoted_form(variable));
    }
    // A byte search is enough, since in UTF-8 the bytes of one character cannot match in the
    // middle of another.
    if (expression.find(variable) == std::string::npos) {
        return refuse(chu_no_variable, quoted_form(expression), variable);
    }
    const auto letter = letters.front();
    // With strange characters ruled out, nothing but digits, operators, parentheses and white
    // space is left once the letter has been replaced.
    if (!std::ranges::all_of(scalars_of(expression),
                             [&](UChar32 c) { return is_allowed_in_expression(c, letter); })) {
        return refuse(chu_stray_character, quoted_form(expression), variable);
    }
    const auto number = number_member(item, "value");
    if (!number) {
        return refuse(chu_value);
    }
    // The fraction is cut off, so 5.9 is used as 5 in the substitution, in the messages and in the
    // stored value alike.
    const std::int64_t given = truncate_to_i64(*number);
    const auto substituted = replace_all(expression, variable, std::to_string(given));
    const auto value = evaluate_expression(substituted);
    if (!value) {
        return refuse(chu_malformed, quoted_form(expression), variable, given,
                      quoted_form(substituted));
    }
    const auto n = whole_value(*value);
    if (!n) {
        return refuse(chu_not_whole, quoted_form(expression), variable, given, number_form(*value));
    }
    item["value"] = given;
    const auto answer = integer_member(item, "answer");
    if (answer != *n) {
        return refuse(chu_answer, optional_integer_form(answer), expression, variable, given, *n);
    }
    item["answer"] = *n;
    return check_integer_options(item, type, *n);
}

} // namespace quillamo::lessons
