/*
 * Checks lesson items built on decimal numbers: so_thap_phan, which compares, rounds or reads a
 * number depending on its mode, and phep_tinh_thap_phan, which does one arithmetic operation. Both
 * read their fields as text, parse them into decimal values, work out the right result themselves
 * and hold the item's answer against it. The first fault found ends the check with a formatted
 * message, and an empty result means the item is accepted. The item is only read here, never
 * rewritten. The original texts travel beside the parsed values because messages, and in some
 * modes the answer check, depend on the spelling.
 */
#include "lessons/items/decimal_items.hpp"

#include "lessons/decimal.hpp"
#include "lessons/items/answer_options.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view so_thap_phan_a =
    R"m(item so_thap_phan có "a" ({}) không hợp lệ — cần dạng chuỗi thập phân, vd "3.45")m";
constexpr std::string_view read_write_answer =
    R"m(item so_thap_phan mode="read_write" thiếu "answer")m";
constexpr std::string_view compare_b =
    R"m(item so_thap_phan mode="compare" có "b" ({}) không hợp lệ — cần dạng chuỗi thập phân)m";
constexpr std::string_view compare_equal =
    R"m(item so_thap_phan mode="compare" có "a" ({}) và "b" ({}) BẰNG NHAU — không so sánh hơn-kém được, cần 2 giá trị khác nhau)m";
constexpr std::string_view compare_hoi =
    R"m(item so_thap_phan mode="compare" có "hoi" ({}) không hợp lệ — chỉ nhận "lon_hon"/"be_hon")m";
constexpr std::string_view decimal_compare_answer =
    R"m(item so_thap_phan mode="compare" có "answer" ({}) sai — hỏi "{}" giữa {} và {} PHẢI = {})m";
constexpr std::string_view compare_subject = R"m(so_thap_phan mode="compare")m";
constexpr std::string_view round_to_unknown =
    R"m(item so_thap_phan mode="round" có "round_to" ({}) không hợp lệ — chỉ nhận "don_vi"/"phan_muoi"/"phan_tram")m";
constexpr std::string_view round_pointless =
    R"m(item so_thap_phan mode="round" có "a" ({}) đã sẵn ít hơn hoặc bằng số chữ số thập phân của "round_to" ({}) — làm tròn là vô nghĩa)m";
constexpr std::string_view round_answer =
    R"m(item so_thap_phan mode="round" có "answer" ({}) sai — {} làm tròn ({}) PHẢI = {})m";
constexpr std::string_view so_thap_phan_mode =
    R"m(item so_thap_phan có "mode" ({}) không hợp lệ — chỉ nhận "compare"/"round"/"read_write")m";
constexpr std::string_view phep_tinh_a =
    R"m(item phep_tinh_thap_phan có "a" ({}) không hợp lệ — cần dạng chuỗi thập phân)m";
constexpr std::string_view phep_tinh_b =
    R"m(item phep_tinh_thap_phan có "b" ({}) không hợp lệ — cần dạng chuỗi thập phân)m";
constexpr std::string_view phep_tinh_negative =
    R"m(item phep_tinh_thap_phan có op="-" nhưng "a" ({}) < "b" ({}) — lớp 5 chưa học số thập phân âm, a PHẢI >= b)m";
constexpr std::string_view phep_tinh_divide_by_zero =
    R"m(item phep_tinh_thap_phan có op=":" nhưng "b" = 0 — chia cho 0 vô nghĩa)m";
constexpr std::string_view phep_tinh_op =
    R"m(item phep_tinh_thap_phan có "op" ({}) không hợp lệ — chỉ nhận "+"/"-"/"x"/":")m";
constexpr std::string_view phep_tinh_answer_malformed =
    R"m(item phep_tinh_thap_phan có "answer" ({}) không hợp lệ — cần dạng chuỗi thập phân)m";
constexpr std::string_view phep_tinh_answer =
    R"m(item phep_tinh_thap_phan có "answer" ({}) sai — {} {} {} PHẢI = {})m";
// The last placeholder sits directly against the closing parenthesis because it takes either
// comma_hint or nothing.
constexpr std::string_view phep_tinh_options =
    R"m(item phep_tinh_thap_phan có "options" ({}) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ({}){})m";
// Starts with a space since it is appended straight after a parenthesis.
constexpr std::string_view comma_hint =
    R"m( — có vẻ "options" dùng dấu PHẨY trong khi "answer" dùng dấu CHẤM (hoặc ngược lại): "options"/"answer" của phep_tinh_thap_phan ĐỀU PHẢI dùng dấu CHẤM nội bộ, không viết dấu phẩy)m";

// Decimal places of each `round_to` value.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 3> rounding_places = {{
    {"don_vi", 0},
    {"phan_muoi", 1},
    {"phan_tram", 2},
}};

// Quotients are worked out to two places, so for 1 : 3 an answer of 0.333 does not equal the
// result and is refused.
constexpr std::uint32_t quotient_places = 2;

// The hint appended when the options would hold the answer if dots and commas were alike.
std::string_view separator_hint(std::span<const std::string> options, std::string_view answer)
{
    return offered_but_for_separator(options, answer) ? comma_hint : std::string_view{};
}

// Expects a to be parsed already, with a_text as its spelling in the item. Checks run from b to
// the question to the answer, as each one relies on those before it.
item_result check_compare(const nlohmann::json& item, std::string_view a_text, decimal a,
                          std::string_view answer)
{
    const auto b_text = text_member(item, "b");
    const auto b = decimal::parse(b_text);
    if (!b) {
        return refuse(compare_b, quoted_form(b_text));
    }
    // Compares values, not text, so 3.4 and 3.40 count as equal. With equal values out of the way,
    // "not larger" below can only mean smaller.
    if (decimal::same_value(a, *b)) {
        return refuse(compare_equal, a_text, b_text);
    }
    const auto hoi = text_member(item, "hoi");
    if (hoi != "lon_hon" && hoi != "be_hon") {
        return refuse(compare_hoi, quoted_form(hoi));
    }
    const bool a_larger = decimal::cmp(a, *b) == std::strong_ordering::greater;
    const bool asks_larger = hoi == "lon_hon";
    // Picks a when its standing matches the question. With a = 3.45, b = 3.5 and "be_hon", both
    // flags are false, so they agree and 3.45 is expected; with "lon_hon" they differ and 3.5 is.
    const auto expected = a_larger == asks_larger ? a_text : b_text;
    // The answer must repeat the chosen operand letter for letter: if b is written 3.50, the
    // answer 3.5 is refused.
    if (answer != expected) {
        return refuse(decimal_compare_answer, quoted_form(answer), hoi, a_text, b_text,
                      quoted_form(expected));
    }
    return require_offered_answer(item, compare_subject, answer);
}

item_result check_round(const nlohmann::json& item, std::string_view a_text, decimal a,
                        std::string_view answer)
{
    const auto round_to = text_member(item, "round_to");
    const auto* entry = std::ranges::find(rounding_places, round_to,
                                          &std::pair<std::string_view, std::uint32_t>::first);
    // An unlisted round_to has no entry, so this must come before entry is dereferenced.
    if (entry == rounding_places.end()) {
        return refuse(round_to_unknown, quoted_form(round_to));
    }
    // A number that already has no more places than the target has nothing to round: 3.4 has one
    // place, so "phan_muoi" is refused and "don_vi" goes on.
    if (a.scale <= entry->second) {
        return refuse(round_pointless, a_text, round_to);
    }
    const auto expected = decimal::to_string(decimal::round(a, entry->second));
    // Compared as text against the form to_string gives, so an equal value spelled differently is
    // refused.
    if (answer != expected) {
        return refuse(round_answer, quoted_form(answer), a_text, round_to, quoted_form(expected));
    }
    return {};
}

} // namespace

item_result normalize_so_thap_phan(nlohmann::json& item, item_type)
{
    const auto mode = text_member(item, "mode");
    const auto a_text = text_member(item, "a");
    const auto a = decimal::parse(a_text);
    // Runs before the mode is looked at, so an unreadable a is reported even when the mode is
    // unknown too, and the branches below can dereference it.
    if (!a) {
        return refuse(so_thap_phan_a, quoted_form(a_text));
    }
    const auto answer = text_member(item, "answer");
    if (mode == "read_write") {
        // Here the answer is free text, so it only has to hold something other than blanks.
        if (trimmed(answer).empty()) {
            return refuse(read_write_answer);
        }
        return {};
    }
    if (mode == "compare") {
        return check_compare(item, a_text, *a, answer);
    }
    if (mode == "round") {
        return check_round(item, a_text, *a, answer);
    }
    return refuse(so_thap_phan_mode, quoted_form(mode));
}

// Works in stages: parse both operands, compute by op, compare the answer, then look at the
// options. Each stage needs the one before it, and the first failure decides the message.
item_result normalize_phep_tinh_thap_phan(nlohmann::json& item, item_type type)
{
    const auto op = text_member(item, "op");
    const auto a_text = text_member(item, "a");
    const auto b_text = text_member(item, "b");
    const auto a = decimal::parse(a_text);
    if (!a) {
        return refuse(phep_tinh_a, quoted_form(a_text));
    }
    const auto b = decimal::parse(b_text);
    if (!b) {
        return refuse(phep_tinh_b, quoted_form(b_text));
    }
    const auto answer = text_member(item, "answer");
    std::optional<decimal> result;
    if (op == "+") {
        result = decimal::add(*a, *b);
    } else if (op == "-") {
        // Equal operands pass and give zero; only a result below zero is refused.
        if (decimal::cmp(*a, *b) == std::strong_ordering::less) {
            return refuse(phep_tinh_negative, a_text, b_text);
        }
        result = decimal::sub(*a, *b);
    } else if (op == "x") {
        result = decimal::mul(*a, *b);
    } else if (op == ":") {
        // A zero mantissa means zero at whatever scale, so 0 and 0.00 are both stopped before the
        // division.
        if (b->mantissa == 0) {
            return refuse(phep_tinh_divide_by_zero);
        }
        result = decimal::div(*a, *b, quotient_places);
    } else {
        return refuse(phep_tinh_op, quoted_form(op));
    }
    // An unknown op has already returned, so an empty result here comes from the arithmetic itself
    // and is reported as too large.
    if (!result) {
        return refuse_too_large(type);
    }
    const auto given = decimal::parse(answer);
    if (!given) {
        return refuse(phep_tinh_answer_malformed, quoted_form(answer));
    }
    // Goes by value, unlike the compare and round modes: 1.50 is accepted where the result is 1.5.
    if (!decimal::same_value(*given, *result)) {
        return refuse(phep_tinh_answer, quoted_form(answer), a_text, op, b_text,
                      quoted_form(decimal::to_string(*result)));
    }
    const auto options = string_options(item);
    // Looks for the answer as the item spells it, not for the computed result. With answer "1.5"
    // and options "1,5" and "2,5", the refusal also carries the hint about mixed separators.
    if (!offers_answer(options, answer)) {
        return refuse(phep_tinh_options, text_list_form(options), quoted_form(answer),
                      separator_hint(options, answer));
    }
    return {};
}

} // namespace quillamo::lessons
