/*
 * Validates measurement and time items and brings the accepted ones into canonical form. A
 * normalize function reads members from the JSON item, checks them one after another and returns
 * the first failure as a message. Numbers are written back as integers once their own check has
 * passed, so an item refused later may already be partly changed. The dial and thermometer rules
 * end in check_read_value, which compares the answer with the reading and handles the options. The
 * duration rule computes its result in seconds through duration_result and writes nothing back.
 */
#include "lessons/items/measurement_items.hpp"

#include "base/unicode.hpp"
#include "lessons/checked_math.hpp"
#include "lessons/clock_time.hpp"
#include "lessons/items/counting_items.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/option_lists.hpp"
#include "lessons/items/readers.hpp"
#include "lessons/items/text_search.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view xem_gio_hour =
    R"m(item xem_gio có "gio" ({})/"answer" ({}) không hợp lệ (cần cùng 1 số nguyên 1-12))m";
constexpr std::string_view xem_gio_minutes =
    R"m(item xem_gio có "audio" nhắc tới phút nhưng đồng hồ chỉ vẽ được giờ đúng (kim phút cố định): {})m";
constexpr std::string_view xem_gio_many_clocks =
    R"m(item xem_gio có "audio" ngụ ý nhiều đồng hồ để chọn (khớp {}) nhưng engine chỉ vẽ 1 đồng hồ — phải hỏi trực tiếp "Đồng hồ đang chỉ mấy giờ?": {})m";
constexpr std::string_view xem_gio_options =
    R"m(item xem_gio có "options" không chứa đáp án đúng)m";
constexpr std::string_view bars_lengths =
    R"m(item so_sanh_do_dai có "group_a" ({})/"group_b" ({}) không hợp lệ (cần 2 số nguyên chênh nhau ít nhất 3 đơn vị))m";
constexpr std::string_view bars_option_count =
    R"m(item so_sanh_do_dai có "options" phải đúng 2 phần tử (nhãn thanh A, nhãn thanh B): {})m";
constexpr std::string_view bars_option_form =
    R"m(item so_sanh_do_dai có "options" sai định dạng — mỗi phần tử phải đúng khuôn "<đồ vật> màu <color>", CÙNG 1 đồ vật, KHÁC màu, màu chỉ trong {}: {})m";
constexpr std::string_view bars_audio =
    R"m(item so_sanh_do_dai có "audio" không giống câu hỏi so sánh độ dài (thiếu chữ "hơn", có thể bị lẫn nội dung từ item/type khác): {})m";
constexpr std::string_view bars_answer =
    R"m(item so_sanh_do_dai có "answer" ({}) sai — theo group_a={}, group_b={} và audio {}, đáp án đúng phải là {})m";
constexpr std::string_view measure_object =
    R"m(item do_do_dai có "image_hint" ({}) không nằm trong danh sách vật đo được hỗ trợ vẽ: {})m";
constexpr std::string_view measure_unit =
    R"m(item do_do_dai có "prompt" (đơn vị đo) ({}) không nằm trong danh sách đơn vị được hỗ trợ vẽ: {})m";
constexpr std::string_view measure_compares =
    R"m(item do_do_dai có "audio" so sánh 2 vật (từ khoá {}) nhưng type này chỉ đo/ước lượng 1 vật — phải dùng type "so_sanh_do_dai": {})m";
constexpr std::string_view measure_audio =
    R"m(item do_do_dai có "audio" ({}) không nhắc đúng "image_hint" ({}) và/hoặc "prompt" ({}) thực tế của item — bé sẽ nghe câu hỏi không khớp hình vẽ)m";
constexpr std::string_view measure_count =
    R"m(item do_do_dai có "group_a" ({})/"answer" ({}) không hợp lệ (cần cùng 1 số nguyên 3-15))m";
constexpr std::string_view doc_can_value =
    R"m(item doc_can có "kg" ({})/"max_kg" ({}) không hợp lệ (cần max_kg = 10, kg nằm trong [0, 10]))m";
constexpr std::string_view doc_binh_dong_value =
    R"m(item doc_binh_dong có "lit" ({})/"max_lit" ({}) không hợp lệ (cần max_lit = 10, lit nằm trong [0, 10]))m";
// The third placeholder takes the name of the member that holds the reading, so one template
// serves `kg`, `lit` and `celsius`.
constexpr std::string_view dial_answer = R"m(item {} có "answer" ({}) phải khớp "{}" ({}))m";
constexpr std::string_view scales_values =
    R"m(item so_sanh_can có "kg_a" ({})/"kg_b" ({})/"max_kg" ({}) không hợp lệ (cần max_kg = 10, kg_a/kg_b nằm trong [0, 10] và khác nhau))m";
constexpr std::string_view scales_options =
    R"m(item so_sanh_can có "options" ({}) không hợp lệ (cần ĐÚNG 2 nhãn: [nhãn cân A, nhãn cân B]))m";
constexpr std::string_view scales_answer =
    R"m(item so_sanh_can có "answer" ({}) không khớp phần tử nào trong "options" ({}))m";
constexpr std::string_view thermometer_range =
    R"m(item nhiet_ke có "min_c" ({})/"max_c" ({}) không hợp lệ (cần max_c > min_c, chênh lệch tối đa 100 độ))m";
constexpr std::string_view thermometer_reading =
    R"m(item nhiet_ke có "celsius" ({}) không nằm trong [{}, {}])m";
constexpr std::string_view duration_a =
    R"m(item so_do_thoi_gian có "a" ({}) không hợp lệ — cần dạng "H:MM:SS" đã chuẩn hoá (0<=phút,giây<=59))m";
constexpr std::string_view duration_op =
    R"m(item so_do_thoi_gian có "op" ({}) không hợp lệ — chỉ nhận "+"/"-"/"x"/":")m";
constexpr std::string_view duration_b_plus =
    R"m(item so_do_thoi_gian có "b" ({}) không hợp lệ — op="+" cần "b" dạng "H:MM:SS")m";
constexpr std::string_view duration_b_minus =
    R"m(item so_do_thoi_gian có "b" ({}) không hợp lệ — op="-" cần "b" dạng "H:MM:SS")m";
constexpr std::string_view duration_negative =
    R"m(item so_do_thoi_gian có op="-" nhưng "a" ({}) < "b" ({}) — lớp 5 chưa học số đo thời gian âm, a PHẢI >= b)m";
constexpr std::string_view duration_b_times =
    R"m(item so_do_thoi_gian có "b" ({}) không hợp lệ — op="x" cần "b" là chuỗi số nguyên (nhân VỚI 1 SỐ, không phải 2 số đo))m";
constexpr std::string_view duration_b_divide =
    R"m(item so_do_thoi_gian có "b" ({}) không hợp lệ — op=":" cần "b" là chuỗi số nguyên (chia CHO 1 SỐ, không phải 2 số đo))m";
constexpr std::string_view duration_b_positive = R"m(item so_do_thoi_gian có "b" ({}) phải > 0)m";
constexpr std::string_view duration_not_divisible =
    R"m(item so_do_thoi_gian có "a" ({}) không CHIA HẾT cho "b" ({}) — bài toán chia số đo thời gian lớp 5 luôn chia hết, chọn lại số cho khớp)m";
constexpr std::string_view duration_answer_form =
    R"m(item so_do_thoi_gian có "answer" ({}) không hợp lệ — cần dạng "H:MM:SS" đã chuẩn hoá (0<=phút,giây<=59), KHÔNG chấp nhận vd "3:75:00" dù giá trị quy đổi đúng — PHẢI rút gọn về dạng chuẩn)m";
constexpr std::string_view duration_answer =
    R"m(item so_do_thoi_gian có "answer" ({}) sai — {} {} {} PHẢI = {})m";
constexpr std::string_view duration_options =
    R"m(item so_do_thoi_gian có "options" ({}) không hợp lệ — cần ít nhất 2 phần tử, PHẢI chứa đáp án đúng ({}))m";

// Vocabulary, searched in this order.
constexpr std::array<std::string_view, 4> multi_clock_phrases = {
    "chọn đồng hồ", "chọn chiếc đồng hồ", "đồng hồ nào", "chiếc đồng hồ nào"};
// parse_coloured_object needs an exact match with one entry. The list is also printed in the
// bars_option_form message in this order, so adding or moving a colour changes that text.
constexpr std::array<std::string_view, 11> length_colours = {
    "đỏ", "cam", "vàng", "xanh lá", "xanh dương", "tím", "hồng", "nâu", "đen", "xám", "trắng"};
// These turn the question towards the smaller bar. An audio that has "hơn" but none of these is
// taken to ask for the larger one.
constexpr std::array<std::string_view, 3> shorter_words = {"ngắn hơn", "bé hơn", "thấp hơn"};
// Entries here and in nonstandard_units must be lower case: normalize_do_do_dai looks them up in
// the lowered audio, where an entry with a capital would not be found.
constexpr std::array<std::string_view, 20> measurable_objects = {
    "bút chì",     "thước kẻ",  "bút sáp màu",  "quyển vở",     "quyển sách",
    "hộp bút",     "sợi dây",   "dải ruy băng", "cái lược",     "bàn chải đánh răng",
    "cái thìa",    "chiếc đũa", "ống hút",      "cây kem que",  "cây kẹo mút",
    "cái kẹp tóc", "cây nến",   "quả chuối",    "cây xúc xích", "cây chổi"};
constexpr std::array<std::string_view, 4> nonstandard_units = {"ghim giấy", "gang tay", "bước chân",
                                                               "que tính"};

// The limits below are also spelled out in the message texts above, so changing a number here
// means changing the wording there.
constexpr std::int64_t min_bar_difference = 3;
constexpr std::int64_t min_measured_units = 3;
constexpr std::int64_t max_measured_units = 15;
constexpr std::int64_t dial_maximum = 10;
// Limits the distance between the two ends, not the temperatures themselves: -10 to 90 is just
// within it.
constexpr std::int64_t max_thermometer_span = 100;

bool on_dial(std::int64_t value)
{
    return value >= 0 && value <= dial_maximum;
}

// The answer must be the value read off the drawing (the member `name`); the
// options must hold it. Both are written back as integers.
item_result check_read_value(nlohmann::json& item, item_type type, std::string_view name,
                             std::int64_t value)
{
    // An answer that cannot be read is an empty optional, which compares unequal to every integer,
    // so it takes the same refusal as a wrong number.
    const auto answer = integer_member(item, "answer");
    if (answer != value) {
        return refuse(dial_answer, item_type_name(type), optional_integer_form(answer), name,
                      value);
    }
    item["answer"] = value;
    return check_integer_options(item, type, value);
}

// Optional sign and ASCII digits, within 64 bits, after trimming.
std::optional<std::int64_t> strict_integer(std::string_view text)
{
    text = trimmed(text);
    // Two views are kept: `digits` without the sign for the character test, and `text` with it for
    // the conversion.
    auto digits = text;
    if (digits.starts_with('+') || digits.starts_with('-')) {
        digits.remove_prefix(1);
    }
    // One sign at most has been removed, so "+-2" still has a "-" here and fails, and a lone sign
    // leaves nothing and fails as empty.
    if (digits.empty() ||
        !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    // from_chars takes a leading "-" but not a "+".
    const auto number = text.starts_with('+') ? digits : text;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits alone do not guarantee a fit: 99999999999999999999 makes from_chars report an
    // out-of-range error, and the result is none instead of a clamped number.
    if (error != std::errc{} || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return value;
}

// The result of the duration operation, in seconds.
std::expected<std::int64_t, std::string> duration_result(std::string_view op,
                                                         std::string_view a_text, std::int64_t a,
                                                         std::string_view b_text)
{
    // The operator decides what `b` is: a duration for "+" and "-", a plain integer for the rest.
    // The operator itself is not checked here; normalize_so_do_thoi_gian has done that, so
    // whatever gets past the "x" branch is ":".
    if (op == "+" || op == "-") {
        const auto b = parse_hms(b_text);
        if (!b) {
            return refuse(op == "+" ? duration_b_plus : duration_b_minus, quoted_form(b_text));
        }
        if (op == "-") {
            // Both durations are non-negative, so the difference cannot overflow.
            if (a < *b) {
                return refuse(duration_negative, a_text, b_text);
            }
            return a - *b;
        }
        const auto sum = checked_add(a, *b);
        // The explicit std::expected gives the conditional a common type, because refuse_too_large
        // returns a std::unexpected.
        return sum ? std::expected<std::int64_t, std::string>(*sum)
                   : refuse_too_large(item_type::so_do_thoi_gian);
    }
    const auto n = strict_integer(b_text);
    if (!n) {
        return refuse(op == "x" ? duration_b_times : duration_b_divide, quoted_form(b_text));
    }
    // Must come before the remainder below: a zero divisor would be undefined behaviour, and a
    // negative factor would give a negative duration.
    if (*n <= 0) {
        return refuse(duration_b_positive, *n);
    }
    if (op == "x") {
        const auto product = checked_mul(a, *n);
        return product ? std::expected<std::int64_t, std::string>(*product)
                       : refuse_too_large(item_type::so_do_thoi_gian);
    }
    // 1:10:00 is 4200 seconds, and divided by 4 gives 1050, which is 0:17:30. 0:00:10 divided by 3
    // leaves a remainder of 1 and is refused rather than rounded.
    if (a % *n != 0) {
        return refuse(duration_not_divisible, a_text, *n);
    }
    return a / *n;
}

} // namespace

std::optional<coloured_object> parse_coloured_object(std::string_view text)
{
    // The spaces belong to the separator, so "màu" counts only as a word of its own with text on
    // both sides.
    constexpr std::string_view separator = " màu ";
    const auto at = text.find(separator);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // Trimming tolerates extra spaces after the separator, but what remains must be a complete
    // list entry; "đỏ tươi" is not cut down to "đỏ".
    const auto colour = trimmed(text.substr(at + separator.size()));
    if (!holds(length_colours, colour)) {
        return std::nullopt;
    }
    // Both parts are copied into strings, so the result does not depend on the lifetime of `text`.
    return coloured_object{std::string(trimmed(text.substr(0, at))), std::string(colour)};
}

item_result normalize_xem_gio(nlohmann::json& item, item_type)
{
    const auto hour = integer_member(item, "gio");
    const auto answer = integer_member(item, "answer");
    // The test for a missing hour comes first because the others dereference it. A missing answer
    // fails the last comparison, so `hour` and `answer` are both usable from here on.
    if (!hour || *hour < 1 || *hour > 12 || answer != *hour) {
        return refuse(xem_gio_hour, optional_integer_form(hour), optional_integer_form(answer));
    }
    item["gio"] = *hour;
    item["answer"] = *hour;
    const auto audio = text_member(item, "audio");
    // The audio is searched as written, without the lowering that normalize_do_do_dai applies.
    if (contains(audio, "phút")) {
        return refuse(xem_gio_minutes, quoted_form(audio));
    }
    if (const auto phrase = first_word_in(audio, multi_clock_phrases)) {
        return refuse(xem_gio_many_clocks, quoted_form(*phrase), quoted_form(audio));
    }
    const auto* options = find_member(item, "options");
    // This type does not insist on options: an item without the member, or with something other
    // than an array there, is accepted and the member is left alone.
    if (options == nullptr || !options->is_array()) {
        return {};
    }
    // Elements that do not read as integers are dropped, and the shortened list is written back:
    // "2", "3", "x" becomes 2, 3.
    const auto list = lenient_i64_list(*options);
    if (!holds(list, *hour)) {
        return refuse(xem_gio_options);
    }
    item["options"] = i64_list_value(list);
    return {};
}

item_result normalize_so_sanh_do_dai(nlohmann::json& item, item_type)
{
    const auto a = integer_member(item, "group_a");
    const auto b = integer_member(item, "group_b");
    // An empty optional is passed along both steps, so a missing number, a difference beyond 64
    // bits and too small a distance share one refusal. 9 and 5 give 4 and pass, 0 and -3 give 3
    // and just pass, 8 and 6 give 2 and fail.
    const auto difference = a && b ? checked_sub(*a, *b) : std::nullopt;
    const auto distance = difference ? checked_abs(*difference) : std::nullopt;
    if (!distance || *distance < min_bar_difference) {
        return refuse(bars_lengths, optional_integer_form(a), optional_integer_form(b));
    }
    item["group_a"] = *a;
    item["group_b"] = *b;
    const auto options = trimmed_string_options(item);
    if (options.size() != 2) {
        return refuse(bars_option_count, text_list_form(options));
    }
    // Position matters: the first label belongs to the bar of `group_a`, the second to that of
    // `group_b`.
    const auto first = parse_coloured_object(options[0]);
    const auto second = parse_coloured_object(options[1]);
    // With the same object in both labels, the colour is what tells the bars apart, so equal
    // colours would leave no distinct answer.
    if (!first || !second || first->object != second->object || first->colour == second->colour) {
        return refuse(bars_option_form, text_list_form(as_texts(length_colours)),
                      text_list_form(options));
    }
    const auto audio = text_member(item, "audio");
    // Has to precede the choice of direction, which reads an audio without a "shorter" word as
    // asking for the longer bar.
    if (!contains(audio, "hơn")) {
        return refuse(bars_audio, quoted_form(audio));
    }
    const bool shorter = first_word_in(audio, shorter_words).has_value();
    // The lengths differ by at least 3 here, so a tie cannot occur. With 9 and 5, "dài hơn"
    // selects the first label and "ngắn hơn" the second.
    const bool first_is_right = shorter ? *a < *b : *a > *b;
    // Refers to the local list, not to the item, so it stays valid while the members are
    // overwritten below.
    const auto& right = options[first_is_right ? 0 : 1];
    // The labels were trimmed when read, so the answer is trimmed too; otherwise a stray space
    // would make a right answer fail.
    const auto answer = trimmed(text_member(item, "answer"));
    if (answer != right) {
        return refuse(bars_answer, quoted_form(answer), *a, *b, quoted_form(audio),
                      quoted_form(right));
    }
    item["answer"] = right;
    item["options"] = string_list_value(options);
    return {};
}

item_result normalize_do_do_dai(nlohmann::json& item, item_type)
{
    // The trimmed texts serve the checks and messages; neither `image_hint` nor `prompt` is
    // written back, so an accepted item keeps its outer spaces.
    const auto object = trimmed(text_member(item, "image_hint"));
    const auto unit = trimmed(text_member(item, "prompt"));
    if (!holds(measurable_objects, object)) {
        return refuse(measure_object, quoted_form(object),
                      text_list_form(as_texts(measurable_objects)));
    }
    if (!holds(nonstandard_units, unit)) {
        return refuse(measure_unit, quoted_form(unit), text_list_form(as_texts(nonstandard_units)));
    }
    const auto audio = text_member(item, "audio");
    // Lets "Bút chì" at the start of a sentence match the listed "bút chì". The messages quote the
    // audio as it was written.
    const auto lowered = to_lower_unicode(audio);
    // Needed besides the check below, since a comparing question such as "Bút chì Dài hơn mấy que
    // tính?" also names the object and the unit and would pass there.
    if (const auto word = first_word_in(lowered, length_comparison_words)) {
        return refuse(measure_compares, quoted_form(*word), quoted_form(audio));
    }
    if (!contains(lowered, object) || !contains(lowered, unit)) {
        return refuse(measure_audio, quoted_form(audio), quoted_form(object), quoted_form(unit));
    }
    const auto count = integer_member(item, "group_a");
    const auto answer = integer_member(item, "answer");
    // Both ends count, so 3 and 15 pass while 2 and 16 do not. The answer must repeat the count.
    if (!count || *count < min_measured_units || *count > max_measured_units || answer != *count) {
        return refuse(measure_count, optional_integer_form(count), optional_integer_form(answer));
    }
    item["group_a"] = *count;
    item["answer"] = *count;
    return {};
}

item_result normalize_dial_reading(nlohmann::json& item, item_type type)
{
    // A type other than doc_can is handled as doc_binh_dong, so routing a further type here would
    // make it read the `lit` members.
    const bool scale = type == item_type::doc_can;
    const std::string_view value_name = scale ? "kg" : "lit";
    const std::string_view maximum_name = scale ? "max_kg" : "max_lit";
    const auto value = integer_member(item, value_name);
    const auto maximum = integer_member(item, maximum_name);
    if (!value || !maximum || *maximum != dial_maximum || !on_dial(*value)) {
        return refuse(scale ? doc_can_value : doc_binh_dong_value, optional_integer_form(value),
                      optional_integer_form(maximum));
    }
    item[std::string(value_name)] = *value;
    // The member is known to equal this value already; the write turns forms such as "10" or 10.0
    // into an integer.
    item[std::string(maximum_name)] = dial_maximum;
    return check_read_value(item, type, value_name, *value);
}

item_result normalize_so_sanh_can(nlohmann::json& item, item_type)
{
    const auto a = integer_member(item, "kg_a");
    const auto b = integer_member(item, "kg_b");
    const auto maximum = integer_member(item, "max_kg");
    // The three presence tests stand first because the rest dereference the numbers. Equal weights
    // are refused, as there would be nothing to compare.
    if (!a || !b || !maximum || *maximum != dial_maximum || !on_dial(*a) || !on_dial(*b) ||
        *a == *b) {
        return refuse(scales_values, optional_integer_form(a), optional_integer_form(b),
                      optional_integer_form(maximum));
    }
    item["kg_a"] = *a;
    item["kg_b"] = *b;
    item["max_kg"] = dial_maximum;
    // Unlike the labels of so_sanh_do_dai, these are not trimmed, so spaces are part of a label.
    // Elements that are not strings drop out before the count is taken.
    const auto options = string_options(item);
    if (options.size() != 2) {
        return refuse(scales_options, text_list_form(options));
    }
    item["options"] = string_list_value(options);
    const auto answer = text_member(item, "answer");
    // The answer has to repeat one of the labels character by character, outer spaces included.
    if (answer != options[0] && answer != options[1]) {
        return refuse(scales_answer, quoted_form(answer), text_list_form(options));
    }
    return {};
}

item_result normalize_nhiet_ke(nlohmann::json& item, item_type type)
{
    const auto low = integer_member(item, "min_c");
    const auto high = integer_member(item, "max_c");
    // A plain subtraction of extreme bounds could overflow; here that yields no span and is
    // refused. A span also exists only when both bounds were read, which makes the later
    // dereferences valid.
    const auto span = low && high ? checked_sub(*high, *low) : std::nullopt;
    if (!span || *span < 1 || *span > max_thermometer_span) {
        return refuse(thermometer_range, optional_integer_form(low), optional_integer_form(high));
    }
    item["min_c"] = *low;
    item["max_c"] = *high;
    const auto reading = integer_member(item, "celsius");
    // Both ends of the scale are valid readings: on a scale from 0 to 40, 40 passes and 41 is
    // refused.
    if (!reading || *reading < *low || *reading > *high) {
        return refuse(thermometer_reading, optional_integer_form(reading), *low, *high);
    }
    item["celsius"] = *reading;
    return check_read_value(item, type, "celsius", *reading);
}

item_result normalize_so_do_thoi_gian(nlohmann::json& item, item_type)
{
    const auto op = text_member(item, "op");
    const auto a_text = text_member(item, "a");
    const auto b_text = text_member(item, "b");
    // Gives the duration in seconds. It is checked before the operator, so an item wrong in both
    // is refused for `a`.
    const auto a = parse_hms(a_text);
    if (!a) {
        return refuse(duration_a, quoted_form(a_text));
    }
    // Must run before duration_result, which would treat an unknown operator as a division. The
    // letter "x" is required; the sign "×" is a different character and is refused.
    if (op != "+" && op != "-" && op != "x" && op != ":") {
        return refuse(duration_op, quoted_form(op));
    }
    const auto result = duration_result(op, a_text, *a, b_text);
    if (!result) {
        return std::unexpected(result.error());
    }
    const auto answer = text_member(item, "answer");
    // The form is checked apart from the value: "3:75:00" amounts to the same time as "4:15:00"
    // but is refused for its 75 minutes.
    const auto answer_value = parse_hms(answer);
    if (!answer_value) {
        return refuse(duration_answer_form, quoted_form(answer));
    }
    if (*answer_value != *result) {
        return refuse(duration_answer, quoted_form(answer), a_text, op, b_text,
                      quoted_form(format_hms(*result).value_or("")));
    }
    const auto options = string_options(item);
    // The options are searched as text, not as durations, so " 2:00:00" with a leading space does
    // not count as "2:00:00". The second element is required so that there is a choice.
    if (options.size() < 2 || !holds(options, answer)) {
        return refuse(duration_options, text_list_form(options), quoted_form(answer));
    }
    return {};
}

} // namespace quillamo::lessons
