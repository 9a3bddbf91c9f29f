/*
 * Checks ratio and percentage exercise items stored as JSON, one function per item kind. The
 * functions share a path: read the required integers, refuse values out of range, recompute the
 * right answer with overflow-checked arithmetic, compare it with the stored "answer", and hand the
 * item to require_offered_answer. A failed step returns at once with its message, so the order of
 * the checks decides which message an item with several mistakes gets. Answers are compared by
 * value, but the options check receives the text as the item spells it.
 */
#include "lessons/items/ratio_items.hpp"

#include "lessons/checked_math.hpp"
#include "lessons/decimal.hpp"
#include "lessons/fraction.hpp"
#include "lessons/items/answer_options.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"
#include "lessons/number_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view missing_integer = R"m(item {} thiếu "{}" (số nguyên))m";
// The values passed to refuse fill the placeholders from left to right, so a call and its text
// must change together. This one shows a, then b.
constexpr std::string_view ti_so_not_positive =
    R"m(item ti_so có "a"/"b" ({}/{}) phải > 0 — tỉ số lớp 5 chỉ xét số dương)m";
constexpr std::string_view ti_so_answer_malformed =
    R"m(item ti_so có "answer" ({}) không hợp lệ — cần dạng "p:q" (2 số nguyên cách nhau dấu ":", vd "3:4"))m";
constexpr std::string_view ti_so_answer =
    R"m(item ti_so có "answer" ({}) sai — tỉ số {}:{} rút gọn tối giản PHẢI = "{}:{}")m";
constexpr std::string_view phan_tram_range =
    R"m(item ti_so_phan_tram có "a"/"b" ({}/{}) không hợp lệ — "a" >= 0, "b" phải > 0)m";
constexpr std::string_view phan_tram_no_sign =
    R"m(item ti_so_phan_tram có "answer" ({}) thiếu hậu tố "%" — tỉ số phần trăm PHẢI viết kèm "%")m";
constexpr std::string_view phan_tram_malformed =
    R"m(item ti_so_phan_tram có "answer" ({}) không hợp lệ — phần số trước "%" phải là chuỗi thập phân)m";
constexpr std::string_view phan_tram_answer =
    R"m(item ti_so_phan_tram có "answer" ({}) sai — tỉ số phần trăm của {} và {} PHẢI = {})m";
constexpr std::string_view gia_tri_not_positive =
    R"m(item gia_tri_phan_tram có "percent"/"n" ({}/{}) phải > 0)m";
constexpr std::string_view gia_tri_malformed =
    R"m(item gia_tri_phan_tram có "answer" ({}) không hợp lệ — cần dạng chuỗi thập phân)m";
constexpr std::string_view gia_tri_answer =
    R"m(item gia_tri_phan_tram có "answer" ({}) sai — {}% của {} PHẢI = {})m";
constexpr std::string_view hai_so_not_positive =
    R"m(item tim_hai_so_tu_ti_so có "gia_tri"/"ti_so_a"/"ti_so_b" ({}/{}/{}) phải > 0)m";
constexpr std::string_view hai_so_equal_parts =
    R"m(item tim_hai_so_tu_ti_so có quan_he="hieu" nhưng "ti_so_a" = "ti_so_b" — hiệu 2 số sẽ = 0, vô nghĩa)m";
constexpr std::string_view hai_so_quan_he =
    R"m(item tim_hai_so_tu_ti_so có "quan_he" ({}) không hợp lệ — chỉ nhận "tong"/"hieu")m";
// The second placeholder is the divisor that was used: the sum of the parts for "tong", their
// difference for "hieu".
constexpr std::string_view hai_so_not_divisible =
    R"m(item tim_hai_so_tu_ti_so có "gia_tri" ({}) không chia hết cho tổng số phần ({}, quan_he={}) — bài toán tổng-tỉ/hiệu-tỉ lớp 5 luôn chia hết, chọn lại số cho khớp)m";
constexpr std::string_view hai_so_hoi =
    R"m(item tim_hai_so_tu_ti_so có "hoi" ({}) không hợp lệ — chỉ nhận "so_be"/"so_lon")m";
constexpr std::string_view hai_so_answer_malformed =
    R"m(item tim_hai_so_tu_ti_so có "answer" ({}) không hợp lệ — cần chuỗi số nguyên)m";
// The last placeholder receives a plain integer and prints without quotes; the percentage messages
// print their expected value through quoted_form instead.
constexpr std::string_view hai_so_answer =
    R"m(item tim_hai_so_tu_ti_so có "answer" ({}) sai — hỏi "{}" PHẢI = {})m";
constexpr std::string_view hai_so_label =
    R"m(item tim_hai_so_tu_ti_so thiếu "{}" (nhãn tên đại lượng, vd "Số thứ nhất"))m";

// Places of a quotient that is not exact.
constexpr std::uint32_t ratio_quotient_places = 2;

// The JSON integers (json_integer) of `names`, read in order; the first one absent or
// not such an integer refuses the item.
template <std::size_t N>
std::expected<std::array<std::int64_t, N>, std::string>
required_integers(const nlohmann::json& item, item_type type,
                  const std::array<std::string_view, N>& names)
{
    std::array<std::int64_t, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto* member = find_member(item, names[i]);
        // json_integer is strict, so 12.0, 1e1 and "8" are refused with the same message as an
        // absent member.
        const auto value = member ? json_integer(*member) : std::nullopt;
        if (!value) {
            // The order of `names` decides which member is reported when several are wrong.
            return refuse(missing_integer, item_type_name(type), names[i]);
        }
        values[i] = *value;
    }
    return values;
}

// numerator ÷ denominator as an exact decimal (2 places when not exact); none on overflow.
std::optional<decimal> quotient(std::optional<std::int64_t> numerator, std::int64_t denominator)
{
    // An empty numerator is an overflow from checked_mul. Passing it on lets callers nest the two
    // calls and test a single result.
    if (!numerator) {
        return std::nullopt;
    }
    // The denominator must not be zero; callers pass either a value already checked to be at least
    // 1 or the constant 100. For example 100 ÷ 3 gives 33.33 and 200 ÷ 3 gives 66.67.
    return decimal::div(decimal::from_i64(*numerator), decimal::from_i64(denominator),
                        ratio_quotient_places);
}

// The two sides in written order, so 3:4 and 4:3 differ. It holds both the computed ratio and the
// one parsed from an answer.
struct ratio {
    std::int64_t first;
    std::int64_t second;
};

// "p:q": split at the first ":", each side trimmed and read as an integer.
std::optional<ratio> parse_ratio(std::string_view text)
{
    // With "3:4:1" the right side becomes "4:1", which is not an integer, so a second colon makes
    // the answer malformed.
    const auto colon = text.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    const auto first = parse_i64(trimmed(text.substr(0, colon)));
    const auto second = parse_i64(trimmed(text.substr(colon + 1)));
    if (!first || !second) {
        return std::nullopt;
    }
    return ratio{*first, *second};
}

} // namespace

// Reduces a:b by the greatest common divisor and demands that the answer is that reduced ratio,
// not just an equal one.
item_result normalize_ti_so(nlohmann::json& item, item_type type)
{
    const auto numbers = required_integers<2>(item, type, {"a", "b"});
    if (!numbers) {
        return std::unexpected(numbers.error());
    }
    const auto [a, b] = *numbers;
    // Must come before the gcd and the divisions, which then work on positive numbers.
    if (a < 1 || b < 1) {
        return refuse(ti_so_not_positive, a, b);
    }
    const auto g = gcd(a, b);
    if (!g) {
        return refuse_too_large(type);
    }
    // For 6 and 8 the divisor is 2, which gives 3:4.
    const ratio lowest{a / *g, b / *g};
    // An absent or non-text answer reads as empty text, has no colon and is refused as malformed.
    const auto answer = text_member(item, "answer");
    const auto given = parse_ratio(answer);
    if (!given) {
        return refuse(ti_so_answer_malformed, quoted_form(answer));
    }
    // The numbers are compared, not the text: " 3 : 4 " passes, while "6:8" fails although it is
    // the same ratio.
    if (given->first != lowest.first || given->second != lowest.second) {
        return refuse(ti_so_answer, quoted_form(answer), a, b, lowest.first, lowest.second);
    }
    // The answer goes on untrimmed, so " 3 : 4 " has to be among the options in that spelling;
    // "3:4" does not match it.
    return require_offered_answer(item, item_type_name(type), answer);
}

item_result normalize_ti_so_phan_tram(nlohmann::json& item, item_type type)
{
    const auto numbers = required_integers<2>(item, type, {"a", "b"});
    if (!numbers) {
        return std::unexpected(numbers.error());
    }
    const auto [a, b] = *numbers;
    // b is the divisor and must be at least 1; a may be 0, which gives "0%".
    if (b < 1 || a < 0) {
        return refuse(phan_tram_range, a, b);
    }
    // Multiplying before dividing keeps the rounding at the last step: 2 of 3 is 200 ÷ 3 = 66.67,
    // whereas rounding 2 ÷ 3 to 0.67 first would give 67.
    const auto percentage = quotient(checked_mul(a, 100), b);
    if (!percentage) {
        return refuse_too_large(type);
    }
    const auto expected = decimal::to_string(*percentage) + "%";
    const auto answer = text_member(item, "answer");
    // The text is not trimmed, so "33.33% " is refused. This test also guarantees at least one
    // character, without which size() - 1 below would wrap around.
    if (!answer.ends_with('%')) {
        return refuse(phan_tram_no_sign, quoted_form(answer));
    }
    const auto given = decimal::parse(answer.substr(0, answer.size() - 1));
    if (!given) {
        return refuse(phan_tram_malformed, quoted_form(answer));
    }
    // Equality is by value, so "12.50%" matches 12.5. An inexact quotient is compared after
    // rounding, which is why "33.33%" is right for 1 of 3.
    if (!decimal::same_value(*given, *percentage)) {
        return refuse(phan_tram_answer, quoted_form(answer), a, b, quoted_form(expected));
    }
    return require_offered_answer(item, item_type_name(type), answer);
}

item_result normalize_gia_tri_phan_tram(nlohmann::json& item, item_type type)
{
    const auto numbers = required_integers<2>(item, type, {"percent", "n"});
    if (!numbers) {
        return std::unexpected(numbers.error());
    }
    const auto [percent, n] = *numbers;
    if (n < 1 || percent < 1) {
        return refuse(gia_tri_not_positive, percent, n);
    }
    // 25% of 18 is 450 ÷ 100 = 4.5. An integer divided by 100 needs at most two decimals, so this
    // quotient never has to be rounded.
    const auto value = quotient(checked_mul(percent, n), 100);
    if (!value) {
        return refuse_too_large(type);
    }
    const auto answer = text_member(item, "answer");
    const auto given = decimal::parse(answer);
    if (!given) {
        return refuse(gia_tri_malformed, quoted_form(answer));
    }
    if (!decimal::same_value(*given, *value)) {
        return refuse(gia_tri_answer, quoted_form(answer), percent, n,
                      quoted_form(decimal::to_string(*value)));
    }
    return require_offered_answer(item, item_type_name(type), answer);
}

// Splits gia_tri into equal parts: the sum or difference of the two numbers divided by the sum or
// difference of their ratio parts gives one part, and each number is its share times that part.
item_result normalize_tim_hai_so_tu_ti_so(nlohmann::json& item, item_type type)
{
    const auto quan_he = text_member(item, "quan_he");
    const auto numbers = required_integers<3>(item, type, {"gia_tri", "ti_so_a", "ti_so_b"});
    if (!numbers) {
        return std::unexpected(numbers.error());
    }
    const auto [gia_tri, part_a, part_b] = *numbers;
    if (gia_tri < 1 || part_a < 1 || part_b < 1) {
        return refuse(hai_so_not_positive, gia_tri, part_a, part_b);
    }
    // Still empty after the branches below only when the sum of the parts overflowed.
    std::optional<std::int64_t> parts;
    if (quan_he == "tong") {
        parts = checked_add(part_a, part_b);
    } else if (quan_he == "hieu") {
        // Equal parts would leave a difference of 0, which the remainder and division below cannot
        // take.
        if (part_a == part_b) {
            return refuse(hai_so_equal_parts);
        }
        // Both parts are positive, so the difference cannot overflow.
        parts = part_a > part_b ? part_a - part_b : part_b - part_a;
    } else {
        return refuse(hai_so_quan_he, quoted_form(quan_he));
    }
    if (!parts) {
        return refuse_too_large(type);
    }
    if (gia_tri % *parts != 0) {
        return refuse(hai_so_not_divisible, gia_tri, *parts, quoted_form(quan_he));
    }
    // A sum of 40 at 3:5 has 8 parts of 5, giving 15 and 25. A difference of 12 at 5:2 has 3 parts
    // of 4, giving 20 and 8.
    const std::int64_t unit = gia_tri / *parts;
    // With "tong" neither product can exceed gia_tri, but with "hieu" it can: at 3:2 there is one
    // part, so the first number is three times gia_tri.
    const auto first = checked_mul(part_a, unit);
    const auto second = checked_mul(part_b, unit);
    if (!first || !second) {
        return refuse_too_large(type);
    }
    const auto hoi = text_member(item, "hoi");
    std::int64_t asked = 0;
    if (hoi == "so_lon") {
        // Chosen by size, whichever of a or b it belongs to.
        asked = std::max(*first, *second);
    } else if (hoi == "so_be") {
        asked = std::min(*first, *second);
    } else {
        return refuse(hai_so_hoi, quoted_form(hoi));
    }
    const auto answer = text_member(item, "answer");
    // Not trimmed, unlike the sides of a ratio, so " 8" is refused as malformed.
    const auto given = parse_i64(answer);
    if (!given) {
        return refuse(hai_so_answer_malformed, quoted_form(answer));
    }
    if (*given != asked) {
        return refuse(hai_so_answer, quoted_form(answer), hoi, asked);
    }
    // A label that is absent, not text or only whitespace is refused, and label_a is reported
    // before label_b.
    for (const std::string_view label : {"label_a", "label_b"}) {
        if (trimmed(text_member(item, label)).empty()) {
            return refuse(hai_so_label, label);
        }
    }
    return require_offered_answer(item, item_type_name(type), answer);
}

} // namespace quillamo::lessons
