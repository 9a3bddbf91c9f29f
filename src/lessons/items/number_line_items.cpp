/*
 * Checks and normalizes five item types: a number line, a row of labelled points, a multiplication
 * array, a bar model and a uniform-motion problem. Each rule reads its members from the JSON,
 * tests them in a fixed order and returns the message of the first test that fails. Four rules
 * work out the right answer from the item's own numbers and compare the given one with it; the
 * point diagram can only check that the answer is among the options. Some rules write canonical
 * values before their last check, which works because normalize_item drops the item on an error.
 */
#include "lessons/items/number_line_items.hpp"

#include "lessons/checked_math.hpp"
#include "lessons/decimal.hpp"
#include "lessons/items/answer_options.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/option_lists.hpp"
#include "lessons/items/readers.hpp"

#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view tia_so_range =
    R"m(item tia_so có "range_start" ({})/"range_end" ({})/"missing_value" ({}) không hợp lệ (cần range_end > range_start, chênh lệch ≤12, missing_value nằm trong đoạn đó))m";
// In all these templates the marks are filled from left to right by the arguments of refuse, so
// moving a mark means moving the argument at the call as well.
constexpr std::string_view tia_so_answer =
    R"m(item tia_so có "answer" ({}) phải khớp "missing_value" ({}))m";
constexpr std::string_view so_do_diem_points =
    R"m(item so_do_diem có "points" không hợp lệ (cần 2-4 nhãn điểm không rỗng, mỗi nhãn tối đa 3 ký tự, vd ["A","O","B"]): {})m";
constexpr std::string_view so_do_diem_duplicate_points =
    R"m(item so_do_diem có "points" trùng nhãn: {})m";
constexpr std::string_view so_do_diem_segment_labels =
    R"m(item so_do_diem có "segment_labels" ({} phần tử) phải khớp đúng số khoảng giữa các điểm liền kề ({}) — dùng chuỗi rỗng "" cho khoảng không có nhãn)m";
// The first mark shows the ratios that could be read, the second the number of gaps, so a dropped
// element is visible as a list that is too short.
constexpr std::string_view so_do_diem_segment_ratios =
    R"m(item so_do_diem có "segment_ratios" ({}) không hợp lệ — cần đúng {} số dương, khớp số khoảng giữa các điểm liền kề)m";
constexpr std::string_view so_do_diem_no_options = R"m(item so_do_diem thiếu "options")m";
constexpr std::string_view so_do_diem_answer =
    R"m(item so_do_diem có "answer" ({}) không nằm trong "options" ({}))m";
constexpr std::string_view mul_array_size =
    R"m(item mul_array có "rows" ({})/"cols" ({}) không hợp lệ (cần 2 số nguyên >= 1))m";
constexpr std::string_view mul_array_unknown =
    R"m(item mul_array có "unknown" ({}) không hợp lệ (chỉ nhận "total", "rows" hoặc "cols"))m";
constexpr std::string_view mul_array_answer =
    R"m(item mul_array có "answer" ({}) không khớp giá trị thật của "unknown"={} (cần = {}))m";
constexpr std::string_view mul_array_options =
    R"m(item mul_array có "options" không chứa đáp án đúng)m";
constexpr std::string_view bar_model_model =
    R"m(item bar_model có "model" ({}) không hợp lệ (chỉ nhận "part_whole" hoặc "compare"))m";
constexpr std::string_view bar_model_parts =
    R"m(item bar_model có "part_a" ({})/"part_b" ({}) không hợp lệ (cần 2 số nguyên dương))m";
constexpr std::string_view bar_model_equal_parts =
    R"m(item bar_model model "compare" có part_a = part_b — không so sánh được hơn-kém, cần 2 giá trị khác nhau)m";
constexpr std::string_view bar_model_labels =
    R"m(item bar_model thiếu "part_a_label"/"part_b_label" (bắt buộc, hiện dưới mỗi thanh))m";
constexpr std::string_view bar_model_unknown =
    R"m(item bar_model có "unknown" ({}) không hợp lệ với "model" ({}) — part_whole chỉ nhận whole/part_a/part_b, compare chỉ nhận part_a/part_b/difference)m";
constexpr std::string_view bar_model_answer =
    R"m(item bar_model có "answer" ({}) sai — với part_a={}, part_b={}, unknown={} thì đáp án đúng phải là {})m";
constexpr std::string_view motion_unit =
    R"m(item bai_toan_3_dai_luong có "don_vi" ({}) không hợp lệ — chỉ nhận "km/h"/"m/s"/"m/ph")m";
constexpr std::string_view motion_not_decimal =
    R"m(item bai_toan_3_dai_luong có "{}" ({}) không hợp lệ — cần chuỗi thập phân)m";
constexpr std::string_view motion_not_positive =
    R"m(item bai_toan_3_dai_luong có "{}" phải > 0 (dùng để tính {}))m";
constexpr std::string_view motion_question =
    R"m(item bai_toan_3_dai_luong có "hoi" ({}) không hợp lệ — chỉ nhận "van_toc"/"quang_duong"/"thoi_gian")m";
constexpr std::string_view motion_answer =
    R"m(item bai_toan_3_dai_luong có "answer" ({}) sai — hỏi "{}" PHẢI = {} ({}))m";
constexpr std::string_view motion_options =
    R"m(item bai_toan_3_dai_luong có "options" ({}) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ({}){})m";
// Fills the last mark of motion_options, directly after a closing bracket, hence the leading
// space.
constexpr std::string_view motion_comma_hint =
    R"m( — có vẻ "options" dùng dấu PHẨY trong khi "answer" dùng dấu CHẤM (hoặc ngược lại): "options"/"answer" ĐỀU PHẢI dùng dấu CHẤM nội bộ)m";

// Counts steps, not marks: 10 to 22 is a span of 12 and is accepted, though it shows 13 numbers.
constexpr std::int64_t max_number_line_span = 12;
constexpr std::size_t max_point_label_length = 3;
// Decimal places asked of a division: 100 / 3 gives 33.33, and an answer of 33.3 is then refused.
// Products do not use it.
constexpr std::uint32_t motion_places = 2;

// A speed unit and the units of distance and time it fixes.
struct speed_unit {
    // The text "don_vi" must match exactly; "km/giờ" is not found in the table.
    std::string_view speed;
    std::string_view distance;
    std::string_view time;
};

constexpr std::array<speed_unit, 3> speed_units = {{
    {"km/h", "km", "giờ"},
    {"m/s", "m", "giây"},
    {"m/ph", "m", "phút"},
}};

// Code points of well-formed UTF-8; an ill-formed byte counts as one.
std::size_t code_point_count(std::string_view text)
{
    // U8_NEXT works on unsigned bytes and moves i forward itself, by one whole sequence at a time.
    // The decoded value c is required by the macro but not used. Code points are not always
    // visible letters: a base letter followed by a separate combining mark counts as two.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int64_t>(text.size());
    std::int64_t i = 0;
    std::size_t count = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        ++count;
    }
    return count;
}

// The elements that lenient_f64 reads; others dropped.
std::vector<double> lenient_f64_list(const nlohmann::json& array)
{
    // Dropping an element shortens the result, so a caller that expects a fixed number of values
    // must compare sizes, as normalize_so_do_diem does.
    std::vector<double> out;
    for (const auto& element : array) {
        if (auto number = lenient_f64(element)) {
            out.push_back(*number);
        }
    }
    return out;
}

bool above_zero(decimal d)
{
    return decimal::cmp(d, decimal::from_i64(0)) > 0;
}

// The three quantities of a uniform motion, in the order they are read.
constexpr std::array<std::string_view, 3> motion_quantities = {"quang_duong", "thoi_gian",
                                                               "van_toc"};

// How the asked quantity comes from the two given ones (indexes into
// motion_quantities): their product, or the second divided by the first.
struct motion_rule {
    // Matched against the item's "hoi" text.
    std::string_view asked;
    std::string_view purpose; // shown in the "phải > 0" message
    // For a quotient this is the divisor and second is the dividend; for a product the order only
    // decides which one is checked first.
    std::size_t first;
    std::size_t second;
    bool product;
    // Pointer to the column of speed_unit that holds the unit of the asked quantity, so one table
    // row works for all speed units.
    std::string_view speed_unit::*unit;
};

// The numbers are positions in motion_quantities, so reordering that array breaks these rows. Row
// "van_toc" has first 1 and second 0, that is "quang_duong" divided by "thoi_gian": 100 and 8 give
// 12.5.
constexpr std::array<motion_rule, 3> motion_questions = {{
    {"quang_duong", "quãng đường", 2, 1, true, &speed_unit::distance},
    {"thoi_gian", "thời gian", 2, 0, false, &speed_unit::time},
    {"van_toc", "vận tốc", 1, 0, false, &speed_unit::speed},
}};

// The asked quantity; both given ones must be positive.
std::expected<decimal, std::string> motion_value(const motion_rule& question,
                                                 const std::array<decimal, 3>& given)
{
    // Runs before the arithmetic so that the divisor is never zero. first is tested first, so when
    // both are zero the message names the divisor. The value given for the asked quantity is not
    // looked at here, which lets an item carry "0" in its place.
    for (const auto index : {question.first, question.second}) {
        if (!above_zero(given[index])) {
            return refuse(motion_not_positive, motion_quantities[index], question.purpose);
        }
    }
    const auto first = given[question.first];
    const auto second = given[question.second];
    // Mind the swapped order: div takes second as the dividend and first as the divisor.
    const auto value =
        question.product ? decimal::mul(first, second) : decimal::div(second, first, motion_places);
    // The arithmetic yields no value when the result cannot be represented, for example 9000000000
    // times 9000000000.
    if (!value) {
        return refuse_too_large(item_type::bai_toan_3_dai_luong);
    }
    return *value;
}

} // namespace

// Accepts a number line of 1 to 12 steps whose missing number lies on it, both ends included, and
// whose answer equals that number.
item_result normalize_tia_so(nlohmann::json& item, item_type type)
{
    const auto start = integer_member(item, "range_start");
    const auto end = integer_member(item, "range_end");
    const auto missing = integer_member(item, "missing_value");
    // Empty when an end could not be read and also when the subtraction overflows, so one test on
    // span covers both cases.
    const auto span = start && end ? checked_sub(*end, *start) : std::nullopt;
    // The emptiness tests must come first, since the later ones dereference. A span implies that
    // start and end are present.
    if (!span || !missing || *span < 1 || *span > max_number_line_span || *missing < *start ||
        *missing > *end) {
        return refuse(tia_so_range, optional_integer_form(start), optional_integer_form(end),
                      optional_integer_form(missing));
    }
    item["range_start"] = *start;
    item["range_end"] = *end;
    item["missing_value"] = *missing;
    const auto answer = integer_member(item, "answer");
    // An empty optional differs from every number, so an absent or unreadable answer is refused
    // here without a test of its own.
    if (answer != *missing) {
        return refuse(tia_so_answer, optional_integer_form(answer), *missing);
    }
    item["answer"] = *missing;
    return check_integer_options(item, type, *missing);
}

// Accepts 2 to 4 distinct point labels with one segment label per gap, optional ratios, and an
// answer that is among the text options.
item_result normalize_so_do_diem(nlohmann::json& item, item_type)
{
    const auto* points_member = find_member(item, "points");
    const auto points =
        points_member ? trimmed_string_list(*points_member) : std::vector<std::string>{};
    // Labels arrive trimmed, so " " has length 0 and fails. An empty list passes all_of, which is
    // why the size is tested separately below.
    const bool labels_fit = std::ranges::all_of(points, [](const std::string& p) {
        const auto length = code_point_count(p);
        return length >= 1 && length <= max_point_label_length;
    });
    if (points.size() < 2 || points.size() > 4 || !labels_fit) {
        return refuse(so_do_diem_points, text_list_form(points));
    }
    // The set keeps one copy of equal labels, so a smaller set means a repeat. The labels are
    // already trimmed: "A" and " A" count as the same.
    if (std::unordered_set<std::string>(points.begin(), points.end()).size() != points.size()) {
        return refuse(so_do_diem_duplicate_points, text_list_form(points));
    }
    // Cannot wrap below zero, because at least two points are certain here; three points give two
    // gaps.
    const std::size_t gaps = points.size() - 1;
    std::vector<std::string> segment_labels;
    // A label that is not text becomes an empty one instead of being dropped, so the labels after
    // it keep their gap: [7] becomes [""]. An absent or non-array member leaves the list empty,
    // and that is refused below since there is at least one gap.
    if (const auto* labels = find_member(item, "segment_labels"); labels && labels->is_array()) {
        for (const auto& label : *labels) {
            segment_labels.emplace_back(
                label.is_string() ? trimmed(label.get_ref<const std::string&>()) : "");
        }
    }
    if (segment_labels.size() != gaps) {
        return refuse(so_do_diem_segment_labels, segment_labels.size(), gaps);
    }
    item["points"] = string_list_value(points);
    item["segment_labels"] = string_list_value(segment_labels);
    // The ratios are optional. A null or any other non-array value is neither refused nor changed.
    if (const auto* ratios_member = find_member(item, "segment_ratios");
        ratios_member && ratios_member->is_array()) {
        const auto ratios = lenient_f64_list(*ratios_member);
        // The list must have one ratio per gap after unreadable elements are dropped, and zero
        // fails as well as negative numbers.
        if (ratios.size() != gaps || !std::ranges::all_of(ratios, [](double r) { return r > 0; })) {
            return refuse(so_do_diem_segment_ratios, number_list_form(ratios), gaps);
        }
        item["segment_ratios"] = nlohmann::json(ratios);
    }
    const auto options = string_options(item);
    if (options.empty()) {
        return refuse(so_do_diem_no_options);
    }
    // The answer is compared without trimming, so "5 cm " does not match the option "5 cm".
    const std::string answer(text_member(item, "answer"));
    if (!holds(options, answer)) {
        return refuse(so_do_diem_answer, quoted_form(answer), text_list_form(options));
    }
    item["options"] = string_list_value(options);
    item["answer"] = answer;
    return {};
}

// Accepts an array of at least 1 by 1 whose answer equals the quantity named by "unknown"; options
// may be left out.
item_result normalize_mul_array(nlohmann::json& item, item_type type)
{
    const auto rows = integer_member(item, "rows");
    const auto cols = integer_member(item, "cols");
    if (!rows || !cols || *rows < 1 || *cols < 1) {
        return refuse(mul_array_size, optional_integer_form(rows), optional_integer_form(cols));
    }
    item["rows"] = *rows;
    item["cols"] = *cols;
    const auto unknown = text_member(item, "unknown");
    std::optional<std::int64_t> value;
    if (unknown == "total") {
        // The product is computed only when it is asked for. With rows and cols both 4294967296 it
        // overflows and is refused, yet the same sizes pass when "unknown" is "rows".
        value = checked_mul(*rows, *cols);
        if (!value) {
            return refuse_too_large(type);
        }
    } else if (unknown == "rows") {
        value = *rows;
    } else if (unknown == "cols") {
        value = *cols;
    } else {
        return refuse(mul_array_unknown, quoted_form(unknown));
    }
    const auto answer = integer_member(item, "answer");
    if (answer != *value) {
        return refuse(mul_array_answer, optional_integer_form(answer), quoted_form(unknown),
                      *value);
    }
    item["answer"] = *value;
    // Only an array is checked and rewritten. Options given as one text, such as "4, 5", stay as
    // they are.
    if (const auto* options = find_member(item, "options"); options && options->is_array()) {
        const auto list = lenient_i64_list(*options);
        if (!holds(list, *value)) {
            return refuse(mul_array_options);
        }
        item["options"] = i64_list_value(list);
    }
    return {};
}

// Accepts two positive parts with labels and an answer equal to the part, the sum or the
// difference that "unknown" names. Labels are tested before "unknown", so an item with faults in
// both reports the labels.
item_result normalize_bar_model(nlohmann::json& item, item_type type)
{
    const auto model = text_member(item, "model");
    if (model != "part_whole" && model != "compare") {
        return refuse(bar_model_model, quoted_form(model));
    }
    const auto part_a = integer_member(item, "part_a");
    const auto part_b = integer_member(item, "part_b");
    if (!part_a || !part_b || *part_a <= 0 || *part_b <= 0) {
        return refuse(bar_model_parts, optional_integer_form(part_a),
                      optional_integer_form(part_b));
    }
    // Equal parts are refused for "compare" even when the unknown is one of the parts;
    // "part_whole" allows them, as in 4 + 4 = 8.
    if (model == "compare" && *part_a == *part_b) {
        return refuse(bar_model_equal_parts);
    }
    // Trimming serves only this test; the labels stay in the item with their spaces.
    if (trimmed(text_member(item, "part_a_label")).empty() ||
        trimmed(text_member(item, "part_b_label")).empty()) {
        return refuse(bar_model_labels);
    }
    const auto unknown = text_member(item, "unknown");
    std::optional<std::int64_t> value;
    // The parts may be asked for in both models, while "whole" and "difference" belong to one
    // model each, so "whole" under "compare" falls through to the refusal.
    if (unknown == "part_a") {
        value = *part_a;
    } else if (unknown == "part_b") {
        value = *part_b;
    } else if (model == "part_whole" && unknown == "whole") {
        value = checked_add(*part_a, *part_b);
        if (!value) {
            return refuse_too_large(type);
        }
    } else if (model == "compare" && unknown == "difference") {
        // Both parts are positive, so the difference cannot overflow.
        value = *part_a > *part_b ? *part_a - *part_b : *part_b - *part_a;
    } else {
        return refuse(bar_model_unknown, quoted_form(unknown), quoted_form(model));
    }
    const auto answer = integer_member(item, "answer");
    if (answer != *value) {
        return refuse(bar_model_answer, optional_integer_form(answer), *part_a, *part_b,
                      quoted_form(unknown), *value);
    }
    item["part_a"] = *part_a;
    item["part_b"] = *part_b;
    item["answer"] = *value;
    return check_integer_options(item, type, *value);
}

// Checks a motion problem without writing anything back, so its decimal texts keep their spelling.
// The unit is tested first, then the three quantities, the question, the answer and the options.
item_result normalize_bai_toan_3_dai_luong(nlohmann::json& item, item_type)
{
    const auto question = text_member(item, "hoi");
    const auto unit_text = text_member(item, "don_vi");
    const auto unit = std::ranges::find(speed_units, unit_text, &speed_unit::speed);
    if (unit == speed_units.end()) {
        return refuse(motion_unit, quoted_form(unit_text));
    }
    // All three quantities must parse, the asked one too, although its value plays no part in the
    // result. The order is that of motion_quantities, on which the index fields of motion_rule
    // depend.
    std::array<decimal, 3> given{};
    for (std::size_t i = 0; i < motion_quantities.size(); ++i) {
        const auto text = text_member(item, motion_quantities[i]);
        const auto value = decimal::parse(text);
        if (!value) {
            return refuse(motion_not_decimal, motion_quantities[i], quoted_form(text));
        }
        given[i] = *value;
    }
    const auto asked = std::ranges::find(motion_questions, question, &motion_rule::asked);
    if (asked == motion_questions.end()) {
        return refuse(motion_question, quoted_form(question));
    }
    const auto value = motion_value(*asked, given);
    if (!value) {
        return std::unexpected(value.error());
    }
    const std::string answer(text_member(item, "answer"));
    const auto answer_value = decimal::parse(answer);
    if (!answer_value) {
        return refuse(motion_not_decimal, "answer", quoted_form(answer));
    }
    // Compares by value, not by text: "12.50" matches 12.5 and "25" matches 25.0.
    if (decimal::cmp(*answer_value, *value) != 0) {
        // The pointer to member picks the unit to show: "m/ph" with "thoi_gian" gives "phút".
        return refuse(motion_answer, quoted_form(answer), question,
                      quoted_form(decimal::to_string(*value)), (*unit).*(asked->unit));
    }
    const auto options = string_options(item);
    // Unlike the comparison above, this looks the answer up as text among the options, so "12,5"
    // does not stand for "12.5".
    if (options.size() < 2 || !holds(options, answer)) {
        return refuse(motion_options, text_list_form(options), quoted_form(answer),
                      offered_but_for_separator(options, answer) ? motion_comma_hint
                                                                 : std::string_view{});
    }
    return {};
}

} // namespace quillamo::lessons
