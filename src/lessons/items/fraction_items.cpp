/*
 * Checks fraction items: shaded shapes, rewriting or comparing fractions, and arithmetic on two
 * fractions. Each rule reads its members, works out what the answer has to be and refuses the item
 * with a filled-in message at the first mismatch. Computed fractions are compared with the answer
 * as text, so an equal value written another way is refused. A reduction, common denominator or
 * operation that yields no result turns into the too-large refusal. The shaded-shape rule writes
 * its counts and options back as it goes, while the other two hand the item to a shared answer
 * step once their own checks have passed.
 */
#include "lessons/items/fraction_items.hpp"

#include "base/unicode.hpp"
#include "lessons/checked_math.hpp"
#include "lessons/fraction.hpp"
#include "lessons/items/answer_options.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"
#include "lessons/items/shape_kind.hpp"
#include "lessons/number_text.hpp"

#include <algorithm>
#include <string>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view phan_so_shape =
    R"m(item phan_so có "shape" ({}) không hợp lệ (chỉ nhận "circle"/"rectangle"/"bar"))m";
// The counts are printed as optionals, so this one message serves both for a missing count and for
// one out of range.
constexpr std::string_view phan_so_parts =
    R"m(item phan_so có "total_parts"/"shaded_parts" ({}/{}) không hợp lệ — total_parts cần 2-12, shaded_parts cần từ 1 đến total_parts)m";
constexpr std::string_view phan_so_answer_missing = R"m(item phan_so thiếu "answer" dạng chuỗi)m";
// Shaded and total fill the placeholders twice: once for the fraction shown, once for the accepted
// numeric form.
constexpr std::string_view phan_so_answer =
    R"m(item phan_so có "answer" ({}) không khớp {}/{} — chấp nhận dạng số "{}/{}" hoặc (khi shaded_parts=1) chữ "Một phần <total bằng chữ>")m";
constexpr std::string_view phan_so_options =
    R"m(item phan_so có "options" không chứa đáp án đúng)m";
constexpr std::string_view phan_so_icon_not_bar =
    R"m(item phan_so có "icon_shape" ({}) nhưng "shape" ({}) không phải "bar" — icon_shape chỉ dùng khi shape="bar")m";
constexpr std::string_view phan_so_icon_shape =
    R"m(item phan_so có "icon_shape" ({}) không hợp lệ (chỉ nhận "vuong"/"tron"/"tam_giac"/"chu_nhat"/"tu_giac"))m";
constexpr std::string_view phan_so_icon_and_image =
    R"m(item phan_so không được dùng cùng lúc "icon_shape" và "image_hint" — chỉ chọn 1 trong 2)m";
constexpr std::string_view phan_so_image_not_bar =
    R"m(item phan_so có "image_hint" ({}) nhưng "shape" ({}) không phải "bar" — image_hint chỉ dùng khi shape="bar")m";
constexpr std::string_view bien_doi_a =
    R"m(item bien_doi_phan_so có "a" ({}) không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)m";
constexpr std::string_view rut_gon_already =
    R"m(item bien_doi_phan_so mode="rut_gon" có "a" ({}) ĐÃ tối giản sẵn — rút gọn 1 phân số đã tối giản là vô nghĩa)m";
constexpr std::string_view rut_gon_answer =
    R"m(item bien_doi_phan_so mode="rut_gon" có "answer" ({}) sai — {} rút gọn PHẢI = {})m";
constexpr std::string_view quy_dong_b =
    R"m(item bien_doi_phan_so mode="quy_dong" có "b" ({}) không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)m";
constexpr std::string_view quy_dong_same =
    R"m(item bien_doi_phan_so mode="quy_dong" có "a" ({}) và "b" ({}) ĐÃ cùng mẫu số sẵn — quy đồng là vô nghĩa)m";
constexpr std::string_view quy_dong_answer =
    R"m(item bien_doi_phan_so mode="quy_dong" có "answer" ({}) sai — {} và {} quy đồng PHẢI = {})m";
constexpr std::string_view bang_nhau_b =
    R"m(item bien_doi_phan_so mode="bang_nhau" có "b" ({}) không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)m";
constexpr std::string_view bang_nhau_answer =
    R"m(item bien_doi_phan_so mode="bang_nhau" có "answer" ({}) sai — {} so với {} PHẢI = {})m";
constexpr std::string_view bang_nhau_options =
    R"m(item bien_doi_phan_so mode="bang_nhau" có "options" ({}) không hợp lệ — cần ĐÚNG 2 phần tử ["Bằng nhau","Không bằng nhau"])m";
constexpr std::string_view bien_doi_mode =
    R"m(item bien_doi_phan_so có "mode" ({}) không hợp lệ — chỉ nhận "rut_gon"/"quy_dong"/"bang_nhau")m";
constexpr std::string_view phep_tinh_phan_so_a =
    R"m(item phep_tinh_phan_so có "a" ({}) không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)m";
constexpr std::string_view phep_tinh_phan_so_b =
    R"m(item phep_tinh_phan_so có "b" ({}) không hợp lệ — cần dạng "tử/mẫu", mẫu > 0)m";
constexpr std::string_view phep_tinh_phan_so_negative =
    R"m(item phep_tinh_phan_so có op="-" nhưng "a" ({}) < "b" ({}) — lớp 4 chưa học phân số âm, a PHẢI >= b)m";
constexpr std::string_view phep_tinh_phan_so_divide_by_zero =
    R"m(item phep_tinh_phan_so có op=":" nhưng "b" có tử số = 0 — chia cho 0 vô nghĩa)m";
constexpr std::string_view phep_tinh_phan_so_op =
    R"m(item phep_tinh_phan_so có "op" ({}) không hợp lệ — chỉ nhận "+"/"-"/"x"/":")m";
constexpr std::string_view phep_tinh_phan_so_answer =
    R"m(item phep_tinh_phan_so có "answer" ({}) sai — {} {} {} PHẢI = {} (dạng tối giản))m";

// These labels serve both as the expected answers and as the two required options, so changing one
// changes which items are accepted.
constexpr std::string_view equal_label = "Bằng nhau";
constexpr std::string_view not_equal_label = "Không bằng nhau";

// Guards subtraction: 1/3 counts as less than 1/2, but 2/4 does not, so a difference of zero stays
// allowed.
bool is_less(fraction a, fraction b)
{
    // Both denominators are positive (parse), so the comparison is defined and exact.
    return fraction::cmp(a, b) == std::strong_ordering::less;
}

// "a; b" over the least common multiple m of the two denominators, not reduced first.
std::optional<std::string> common_denominator_text(fraction a, fraction b)
{
    // For 2/4 and 1/6 the multiple is 12, giving numerators 6 and 2. Reducing 2/4 first would give
    // 6 instead and so a different expected answer.
    const auto m = lcm(a.denominator, b.denominator);
    if (!m) {
        return std::nullopt;
    }
    // The division is exact because m is a multiple of both denominators; only the multiplication
    // can overflow.
    const auto first = checked_mul(a.numerator, *m / a.denominator);
    const auto second = checked_mul(b.numerator, *m / b.denominator);
    if (!first || !second) {
        return std::nullopt;
    }
    return fraction::to_string({*first, *m}) + "; " + fraction::to_string({*second, *m});
}

// Requires a fraction that can be reduced and an answer equal to its reduced form, written as
// text.
item_result check_rut_gon(std::string_view a_text, fraction a, std::string_view answer,
                          item_type type)
{
    const auto reduced = fraction::reduce(a.numerator, a.denominator);
    if (!reduced) {
        return refuse_too_large(type);
    }
    // Reduction that changes nothing means there is no task: 3/4 is refused here, while 4/8 goes
    // on with 1/2 as the expected result.
    if (*reduced == a) {
        return refuse(rut_gon_already, quoted_form(a_text));
    }
    const auto expected = fraction::to_string(*reduced);
    if (answer != expected) {
        return refuse(rut_gon_answer, quoted_form(answer), a_text, quoted_form(expected));
    }
    return {};
}

// Requires two fractions with different denominators and an answer giving both over the common
// one, first a and then b, separated by a semicolon and a space.
item_result check_quy_dong(const nlohmann::json& item, std::string_view a_text, fraction a,
                           std::string_view answer, item_type type)
{
    const auto b_text = text_member(item, "b");
    const auto b = fraction::parse(b_text);
    if (!b) {
        return refuse(quy_dong_b, quoted_form(b_text));
    }
    // Only the denominators matter here: 1/6 and 5/6 are refused whatever their numerators, since
    // there is nothing to convert.
    if (a.denominator == b->denominator) {
        return refuse(quy_dong_same, a_text, b_text);
    }
    const auto expected = common_denominator_text(a, *b);
    if (!expected) {
        return refuse_too_large(type);
    }
    if (answer != *expected) {
        return refuse(quy_dong_answer, quoted_form(answer), a_text, b_text, quoted_form(*expected));
    }
    return {};
}

// Compares by value, so 1/2 and 2/4 are equal. It takes no item type because it has no overflow to
// report.
item_result check_bang_nhau(const nlohmann::json& item, std::string_view a_text, fraction a,
                            std::string_view answer)
{
    const auto b_text = text_member(item, "b");
    const auto b = fraction::parse(b_text);
    if (!b) {
        return refuse(bang_nhau_b, quoted_form(b_text));
    }
    const bool equal = fraction::cmp(a, *b) == std::strong_ordering::equal;
    const auto expected = equal ? equal_label : not_equal_label;
    if (answer != expected) {
        return refuse(bang_nhau_answer, quoted_form(answer), a_text, b_text, quoted_form(expected));
    }
    const auto options = string_options(item);
    const auto has = [&](std::string_view label) {
        return std::ranges::find(options, label) != options.end();
    };
    // With exactly two entries and both labels present, duplicates and extra choices are ruled
    // out, while the order of the two stays free.
    if (options.size() != 2 || !has(equal_label) || !has(not_equal_label)) {
        return refuse(bang_nhau_options, text_list_form(options));
    }
    return {};
}

} // namespace

// Accepts the fraction in figures or, for one shaded part, in words. The total must be at least 2,
// because it is used to index the word table; normalize_phan_so checks the range of 2 to 12 before
// it calls this.
bool phan_so_answer_matches(std::string_view answer, std::int64_t shaded, std::int64_t total)
{
    const auto text = trimmed(answer);
    if (const auto slash = text.find('/'); slash != std::string_view::npos) {
        const auto numerator = parse_i64(trimmed(text.substr(0, slash)));
        const auto denominator = parse_i64(trimmed(text.substr(slash + 1)));
        if (numerator && denominator) {
            // Both numbers must agree as they stand, so 1/2 does not match two shaded parts out of
            // four. Spaces around either number are ignored.
            return *numerator == shaded && *denominator == total;
        }
    }
    // A text that has a slash but no two readable numbers also ends up here and is tried as words.
    if (shaded != 1) {
        return false;
    }
    // The table starts with the word for 2, so a total of 3 reads entry 1. Its words have to be
    // lower case, because the answer is lowered before the comparison.
    const auto word = denominator_words[static_cast<std::size_t>(total - 2)];
    return to_lower_unicode(text) == std::string("một phần ").append(word);
}

// Checks shape, counts, answer, options and decoration in that order. The counts are stored as
// integers before the answer is examined, so an item refused later may already have been changed.
item_result normalize_phan_so(nlohmann::json& item, item_type)
{
    const std::string shape(text_member(item, "shape"));
    if (shape != "circle" && shape != "rectangle" && shape != "bar") {
        return refuse(phan_so_shape, quoted_form(shape));
    }
    const auto total = integer_member(item, "total_parts");
    const auto shaded = integer_member(item, "shaded_parts");
    // The tests for missing values come first, so the counts are dereferenced only when present. A
    // fully shaded shape, such as 4 of 4, is allowed.
    if (!total || !shaded || *total < 2 || *total > 12 || *shaded < 1 || *shaded > *total) {
        return refuse(phan_so_parts, optional_integer_form(total), optional_integer_form(shaded));
    }
    item["total_parts"] = *total;
    item["shaded_parts"] = *shaded;
    const auto* answer_value = find_member(item, "answer");
    // A JSON number is not accepted as an answer here, even though the counts are read through a
    // numeric reader.
    if (answer_value == nullptr || !answer_value->is_string()) {
        return refuse(phan_so_answer_missing);
    }
    const std::string answer = answer_value->get<std::string>();
    if (!phan_so_answer_matches(answer, *shaded, *total)) {
        return refuse(phan_so_answer, quoted_form(answer), *shaded, *total, *shaded, *total);
    }
    if (const auto* options = find_member(item, "options"); options && options->is_array()) {
        const auto texts = string_list(*options);
        // The answer must occur in the list letter for letter; the trimming and lower-casing used
        // for matching do not apply here.
        if (std::ranges::find(texts, answer) == texts.end()) {
            return refuse(phan_so_options);
        }
        item["options"] = string_list_value(texts);
    }
    // Both pointers are taken after the last write to the item, so no assignment can leave them
    // dangling.
    const auto* icon_shape = find_member(item, "icon_shape");
    const auto* image_hint = find_member(item, "image_hint");
    const bool has_image_hint = image_hint != nullptr && image_hint->is_string();
    // The order decides the message: an icon on another shape is reported before an unknown icon
    // name, and the clash with image_hint comes last. An icon_shape that is not a string is passed
    // over.
    if (icon_shape != nullptr && icon_shape->is_string()) {
        const auto& icon = icon_shape->get_ref<const std::string&>();
        if (shape != "bar") {
            return refuse(phan_so_icon_not_bar, quoted_form(icon), quoted_form(shape));
        }
        if (shape_kind(icon) != shape_family::flat) {
            return refuse(phan_so_icon_shape, quoted_form(icon));
        }
        if (has_image_hint) {
            return refuse(phan_so_icon_and_image);
        }
    }
    // An icon has already been tied to "bar" above, so this catches an image_hint that stands
    // alone on another shape.
    if (has_image_hint && shape != "bar") {
        return refuse(phan_so_image_not_bar, quoted_form(image_hint->get_ref<const std::string&>()),
                      quoted_form(shape));
    }
    return {};
}

// Parses a first, since all three modes need it, and then lets the mode's own check judge the
// answer. An unreadable a is therefore reported before an unknown mode.
item_result normalize_bien_doi_phan_so(nlohmann::json& item, item_type type)
{
    const auto mode = text_member(item, "mode");
    const auto a_text = text_member(item, "a");
    const auto a = fraction::parse(a_text);
    if (!a) {
        return refuse(bien_doi_a, quoted_form(a_text));
    }
    const std::string answer(text_member(item, "answer"));
    item_result checked;
    if (mode == "rut_gon") {
        checked = check_rut_gon(a_text, *a, answer, type);
    } else if (mode == "quy_dong") {
        checked = check_quy_dong(item, a_text, *a, answer, type);
    } else if (mode == "bang_nhau") {
        checked = check_bang_nhau(item, a_text, *a, answer);
    } else {
        return refuse(bien_doi_mode, quoted_form(mode));
    }
    // The shared answer step runs only after the mode's check has passed, so the more specific
    // message wins.
    if (!checked) {
        return checked;
    }
    return require_offered_answer(item, item_type_name(type), answer);
}

// Computes a op b and compares the result as text with the answer. Both operands are parsed before
// the operator is looked at, so a bad fraction is reported before a bad op.
item_result normalize_phep_tinh_phan_so(nlohmann::json& item, item_type type)
{
    const auto op = text_member(item, "op");
    const auto a_text = text_member(item, "a");
    const auto b_text = text_member(item, "b");
    const auto a = fraction::parse(a_text);
    if (!a) {
        return refuse(phep_tinh_phan_so_a, quoted_form(a_text));
    }
    const auto b = fraction::parse(b_text);
    if (!b) {
        return refuse(phep_tinh_phan_so_b, quoted_form(b_text));
    }
    const auto answer = text_member(item, "answer");
    std::optional<fraction> result;
    if (op == "+") {
        result = fraction::add(*a, *b);
    } else if (op == "-") {
        // Tested before subtracting, because a negative difference is a refusal of its own here
        // and not a result to compare.
        if (is_less(*a, *b)) {
            return refuse(phep_tinh_phan_so_negative, a_text, b_text);
        }
        result = fraction::sub(*a, *b);
    } else if (op == ":") {
        // A zero numerator makes b zero whatever its denominator, as in 0/5. It is caught before
        // the division because an empty result is reported below as a value that is too large.
        if (b->numerator == 0) {
            return refuse(phep_tinh_phan_so_divide_by_zero);
        }
        result = fraction::div(*a, *b);
    } else if (op == "x") {
        result = fraction::mul(*a, *b);
    } else {
        return refuse(phep_tinh_phan_so_op, quoted_form(op));
    }
    if (!result) {
        return refuse_too_large(type);
    }
    const auto expected = fraction::to_string(*result);
    if (answer != expected) {
        return refuse(phep_tinh_phan_so_answer, quoted_form(answer), a_text, op, b_text,
                      quoted_form(expected));
    }
    return require_offered_answer(item, item_type_name(type), answer);
}

} // namespace quillamo::lessons
