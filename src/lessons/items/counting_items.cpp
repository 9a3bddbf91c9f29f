/*
 * Validates the counting, comparing, number-filling and pair-matching items, each through its own
 * function taking a JSON item. These functions share a pattern: read members leniently, write
 * numbers back as integers, recompute what the item claims, and return either success or a refusal
 * text. Small helpers split a prompt, strip its ending or work out what a pair displays; the
 * arithmetic and sign comparison come from the included headers. Items are edited in place while
 * being checked, so one that is refused may already hold some converted values.
 */
#include "lessons/items/counting_items.hpp"

#include "lessons/expression.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/option_lists.hpp"
#include "lessons/items/quantity_comparison.hpp"
#include "lessons/items/readers.hpp"
#include "lessons/items/text_search.hpp"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view tap_count_image_hint =
    R"m(item tap_count thiếu "image_hint" (bắt buộc, dùng làm prompt sinh ảnh))m";
constexpr std::string_view tap_count_shape_hint =
    R"m(item tap_count có "shape_hint" ({}) không hợp lệ để đếm cạnh (chỉ chấp nhận vuong/chu_nhat/tam_giac/tu_giac — hình tròn không có cạnh))m";
constexpr std::string_view tap_count_side_count =
    R"m(item tap_count có "shape_hint" ({}) nhưng "answer" ({}) không khớp số cạnh thật ({}))m";
// The first slot in this and the next three messages is the item's type name, since the rule that
// uses them is told its type at run time.
constexpr std::string_view length_comparison =
    R"m(item {} có "audio" so sánh ĐỘ DÀI (từ khoá {}) nhưng type này chỉ so sánh SỐ LƯỢNG — phải dùng type "so_sanh_do_dai": {})m";
constexpr std::string_view options_not_two =
    R"m(item {} có "options" không hợp lệ (cần ĐÚNG 2 số lượng để so sánh, không được null/thiếu): {})m";
constexpr std::string_view options_too_large =
    R"m(item {} có "options" ({}) vượt quá {} — type này chỉ so sánh SỐ LƯỢNG vật đếm được (có ảnh minh hoạ), số lớn trừu tượng PHẢI dùng "choose_sign")m";
constexpr std::string_view options_equal =
    R"m(item {} có "options" ({}) 2 số lượng bằng nhau — không so sánh được lớn hơn/bé hơn)m";
constexpr std::string_view choose_sign_prompt =
    R"m(item choose_sign có "prompt" sai định dạng (cần đúng "<số, số THẬP PHÂN dấu phẩy, biểu thức +/-, 1 phép x/:, biểu thức nhiều phép/ngoặc, hoặc \"<số> <đơn vị>\" (đơn hoặc GHÉP)> … <như vế trái>", vd "7 … 5", "3,4 … 3,40", "6 + 0 … 6", "5 x 8 … 39", "(45 + 82) + 14 … 45 + (82 + 14)", "1 m … 99 cm", "5 km 8 m … 5080 m", "10 tạ … 900 kg", "3 tấn 5 tạ … 3500 kg", "3 m² … 30 dm²", "2 km² … 200 ha", "3 phút … 185 giây", "1 phút 30 giây … 100 giây", hoặc "2 thế kỉ … 200 năm"): {})m";
// The prompt sits between quotes written in the message itself, so it is passed raw, while the
// answer and the sign are passed already quoted.
constexpr std::string_view choose_sign_answer =
    R"m(item choose_sign có "answer" ({}) sai — "{}" thực ra phải là {})m";
constexpr std::string_view drag_number_prompt =
    R"m(item drag_number có "prompt" ({}) sai định dạng (cần đúng khuôn "<biểu thức +, -, x hoặc :> = ?", vd "12 + 3 = ?", "2 x 6 = ?") hoặc không khớp "answer" ({}))m";
constexpr std::string_view drag_number_audio =
    R"m(item drag_number có "audio" dùng văn phong so sánh ("so với") nhưng type này là điền số vào chỗ trống, không phải so sánh — nếu ý định là so sánh 2 phép tính thì phải dùng type "choose_sign": {})m";
constexpr std::string_view match_pairs_too_few =
    R"m(item match_pairs chỉ có {} cặp — cần ÍT NHẤT 2 cặp để bé có gì đó so sánh/lựa chọn)m";
// The three slots show the values as read, so a missing one is visible in the refusal.
constexpr std::string_view match_pairs_place_values =
    R"m(item match_pairs có "hundreds"/"tens"/"units" ({}/{}/{}) không hợp lệ — phải có ĐỦ cả 3, mỗi số nguyên trong 0-9)m";
constexpr std::string_view match_pairs_place_sum =
    R"m(item match_pairs có "hundreds"/"tens"/"units" ({}/{}/{}) không khớp "number" ({}) — cần = {})m";
constexpr std::string_view match_pairs_label =
    R"m(item match_pairs có "label" rỗng/không hợp lệ: {})m";
constexpr std::string_view match_pairs_sum_label =
    R"m(item match_pairs có "sum_label" ({}) không phải chuỗi cộng hợp lệ hoặc tổng không khớp "number" ({}))m";
constexpr std::string_view match_pairs_same_right =
    R"m(item match_pairs có 2 cặp cùng hiện ra "{}" ở bên phải — bé không thể phân biệt được để nối, mỗi cặp cần 1 giá trị/chuỗi hiển thị RIÊNG BIỆT (vd thêm đơn vị vào "label" bên trái để phân biệt thay vì chỉ đổi số bên phải))m";
constexpr std::string_view match_pairs_not_object =
    R"m(item match_pairs có phần tử thứ {} của "pairs" không phải object ({}) — mỗi cặp PHẢI là 1 object có "image_hint" và "number")m";

// Inclusive: 1000 is still accepted, 1001 is not. The limit is passed into its refusal text, so
// changing it here is enough.
constexpr std::int64_t max_counted_quantity = 1000;

// Splits at every `separator`, keeping empty pieces and their spaces.
std::vector<std::string_view> split_all(std::string_view text, std::string_view separator)
{
    // The pieces are views into the given text and must not outlive it. The separator must not be
    // empty, or the search would never move forward.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (auto at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    // The rest after the last separator is added even when empty, so the number of pieces is one
    // more than the number of separators. Text without a separator comes back whole, as one piece.
    pieces.push_back(text.substr(start));
    return pieces;
}

// The signs of the string elements that hold one; other elements dropped.
nlohmann::json sign_list(const nlohmann::json& options)
{
    // Built as a separate array, because the caller assigns the result over the very options being
    // read.
    auto signs = nlohmann::json::array();
    for (const auto& option : options) {
        if (option.is_string()) {
            if (auto sign = first_comparison_sign(option.get_ref<const std::string&>())) {
                signs.push_back(std::string(*sign));
            }
        }
    }
    return signs;
}

// Changes the caller's view only when the suffix was there; on false it is left as it was.
// Trimming afterwards exposes the next suffix to a second call.
bool ends_with_then_trim(std::string_view& text, std::string_view suffix)
{
    if (!text.ends_with(suffix)) {
        return false;
    }
    text.remove_suffix(suffix.size());
    text = trimmed(text);
    return true;
}

// "12 + 3 = ?" gives "12 + 3"; none unless the text ends in "= ?".
std::optional<std::string_view> calculation_of(std::string_view prompt)
{
    // The order runs from the end of the text inwards: "12 + 3 = ?" loses "?" to become "12 + 3
    // =", then loses "=" to become "12 + 3". The space between the two signs is optional. The
    // prompt is a copy of the view, so the caller's own stays whole.
    if (!ends_with_then_trim(prompt, "?") || !ends_with_then_trim(prompt, "=")) {
        return std::nullopt;
    }
    return prompt;
}

// A missing value is not a digit, so a pair with hundreds but no units fails.
bool is_digit_0_to_9(std::optional<double> value)
{
    return value && *value >= 0 && *value <= 9;
}

// Checks and writes back one pair object's place values, label and sum label.
item_result normalize_pair(nlohmann::json& pair)
{
    write_back_integer(pair, "number");
    const auto hundreds = number_member(pair, "hundreds");
    const auto tens = number_member(pair, "tens");
    const auto units = number_member(pair, "units");
    // The three place values come together or not at all. With hundreds present the other two must
    // be digits as well; without it, a lone tens or units is refused.
    const bool complete =
        hundreds ? is_digit_0_to_9(hundreds) && is_digit_0_to_9(tens) && is_digit_0_to_9(units)
                 : !tens && !units;
    if (!complete) {
        return refuse(match_pairs_place_values, optional_number_form(hundreds),
                      optional_number_form(tens), optional_number_form(units));
    }
    if (hundreds) {
        const std::int64_t h = truncate_to_i64(*hundreds);
        const std::int64_t t = truncate_to_i64(*tens);
        const std::int64_t u = truncate_to_i64(*units);
        // Digits 3, 4 and 5 give 345. With each at most 9 the sum cannot pass 999, so it cannot
        // overflow.
        const std::int64_t sum = h * 100 + t * 10 + u;
        const auto number = integer_member(pair, "number");
        // A missing number equals no sum, so place values without a readable number are refused
        // too.
        if (number != sum) {
            return refuse(match_pairs_place_sum, number_form(*hundreds), number_form(*tens),
                          number_form(*units), optional_integer_form(number), sum);
        }
        pair["hundreds"] = h;
        pair["tens"] = t;
        pair["units"] = u;
    }
    // The label is optional, but one that is found must be a string with something other than
    // spaces in it.
    if (const auto* label = find_member(pair, "label")) {
        if (!label->is_string() || trimmed(label->get_ref<const std::string&>()).empty()) {
            return refuse(match_pairs_label, json_value_form(*label));
        }
    }
    // Also optional. When found, its text is evaluated and must equal the number, as "300 + 40 +
    // 5" does beside 345; either side being unreadable is a refusal.
    if (find_member(pair, "sum_label") != nullptr) {
        const auto text = text_member(pair, "sum_label");
        const auto sum = evaluate_plus_minus(text);
        const auto number = number_member(pair, "number");
        if (!sum || !number || *sum != *number) {
            return refuse(match_pairs_sum_label, quoted_form(text), optional_number_form(number));
        }
    }
    return {};
}

// What the pair's right-hand button shows.
std::string right_hand_text(const nlohmann::json& pair)
{
    // The sum label wins over the number, so a pair holding both is shown as the sum. The
    // comparison for duplicates therefore works on the displayed text, not on the value.
    if (const auto* sum_label = find_member(pair, "sum_label");
        sum_label && sum_label->is_string()) {
        return sum_label->get<std::string>();
    }
    if (auto number = integer_member(pair, "number")) {
        return std::to_string(*number);
    }
    // A pair with neither shows nothing, so two such pairs count as duplicates of each other.
    return {};
}

} // namespace

// The match is on the exact name. Any other name, a circle's included, gives none, which
// normalize_tap_count turns into a refusal.
std::optional<int> shape_side_count(std::string_view shape)
{
    if (shape == "vuong" || shape == "chu_nhat" || shape == "tu_giac" || shape == "hinh_thoi" ||
        shape == "hinh_binh_hanh") {
        return 4;
    }
    if (shape == "tam_giac") {
        return 3;
    }
    return std::nullopt;
}

// An image hint is required in every case, while the answer is checked only when a shape is named.
// The answer is written back before it is read for that check.
item_result normalize_tap_count(nlohmann::json& item, item_type)
{
    write_back_integer(item, "answer");
    const auto* image_hint = find_member(item, "image_hint");
    if (image_hint == nullptr || !image_hint->is_string() ||
        trimmed(image_hint->get_ref<const std::string&>()).empty()) {
        return refuse(tap_count_image_hint);
    }
    const auto* shape_hint = find_member(item, "shape_hint");
    // Without a shape there is nothing to count against, so the answer is accepted as it stands.
    if (shape_hint == nullptr || !shape_hint->is_string()) {
        return {};
    }
    const auto& shape = shape_hint->get_ref<const std::string&>();
    const auto sides = shape_side_count(shape);
    if (!sides) {
        return refuse(tap_count_shape_hint, quoted_form(shape));
    }
    const auto answer = integer_member(item, "answer");
    // For "tam_giac" the answer must be 3; a missing answer matches no side count and is refused.
    if (answer != *sides) {
        return refuse(tap_count_side_count, quoted_form(shape), optional_integer_form(answer),
                      *sides);
    }
    return {};
}

// Checks the wording of the audio first, so an item meant to compare lengths is told to change its
// type before its numbers are examined. A single length word found in the audio is enough to
// refuse it.
item_result normalize_tap_bigger_smaller(nlohmann::json& item, item_type type)
{
    const auto name = item_type_name(type);
    const auto audio = text_member(item, "audio");
    for (const auto word : length_comparison_words) {
        if (contains(audio, word)) {
            return refuse(length_comparison, name, quoted_form(word), quoted_form(audio));
        }
    }
    write_back_integer(item, "answer");
    const auto* options_member = find_member(item, "options");
    const auto options =
        options_member ? lenient_i64_list(*options_member) : std::vector<std::int64_t>{};
    // Counts the entries left after unreadable ones were dropped: ["3","x","5"] has two and
    // passes, ["3","x"] has one and does not. The index accesses below depend on this test.
    if (options.size() != 2) {
        return refuse(options_not_two, name, integer_list_form(options));
    }
    if (options[0] > max_counted_quantity || options[1] > max_counted_quantity) {
        return refuse(options_too_large, name, integer_list_form(options), max_counted_quantity);
    }
    // With 4 and 4 neither quantity is the bigger or the smaller one.
    if (options[0] == options[1]) {
        return refuse(options_equal, name, integer_list_form(options));
    }
    const auto answer = integer_member(item, "answer");
    // A missing answer equals neither quantity, so it is refused here as well.
    if (answer != options[0] && answer != options[1]) {
        return refuse(answer_not_in_options, name, optional_integer_form(answer),
                      integer_list_form(options));
    }
    // Stored only after the checks have passed, and without the entries that were dropped.
    item["options"] = i64_list_value(options);
    return {};
}

// Works out the right sign from the two sides of the prompt, then compares it with the one in the
// answer. The answer may hold other text around its sign, since only the first sign found in it
// counts.
item_result normalize_choose_sign(nlohmann::json& item, item_type)
{
    const auto prompt = text_member(item, "prompt");
    // The single character "…" takes precedence; three plain dots are tried only when it is
    // absent. "7 … 5" gives "7 " and " 5", with the spaces still attached.
    const auto sides = split_all(prompt, contains(prompt, "…") ? "…" : "...");
    // No separator gives one piece and two separators give three. Both end in the same refusal as
    // sides that cannot be compared.
    const auto sign = sides.size() == 2 ? comparison_sign(sides[0], sides[1]) : std::nullopt;
    if (!sign) {
        return refuse(choose_sign_prompt, quoted_form(prompt));
    }
    const auto answer = text_member(item, "answer");
    if (first_comparison_sign(answer) != *sign) {
        return refuse(choose_sign_answer, quoted_form(answer), prompt, quoted_form(*sign));
    }
    // Leaves the bare sign, dropping whatever surrounded it.
    item["answer"] = std::string(*sign);
    if (auto* options = find_member(item, "options"); options != nullptr && options->is_array()) {
        *options = sign_list(*options);
    }
    return {};
}

// Recomputes the calculation in the prompt and requires the answer to equal it: "12 + 3 = ?" needs
// 15. The prompt is judged before the audio, so an item with both faults is refused for the
// prompt.
item_result normalize_drag_number(nlohmann::json& item, item_type)
{
    // Must precede the test below, which accepts only an answer stored as a JSON integer.
    write_back_integer(item, "answer");
    if (auto* options = find_member(item, "options"); options != nullptr && options->is_array()) {
        *options = i64_list_value(lenient_i64_list(*options));
    }
    // The outer spaces have to go first, because the ending is looked for at the very end of the
    // text.
    const auto prompt = trimmed(text_member(item, "prompt"));
    const auto calculation = calculation_of(prompt);
    const auto result = calculation ? evaluate_binary_operation(*calculation) : std::nullopt;
    const auto* answer = find_member(item, "answer");
    // One message covers a prompt that cannot be evaluated, an answer that is missing or not an
    // integer, and a result that differs.
    if (!result || answer == nullptr || !answer->is_number_integer() ||
        lenient_i64(*answer) != truncate_to_i64(*result)) {
        return refuse(drag_number_prompt, quoted_form(prompt),
                      optional_integer_form(integer_member(item, "answer")));
    }
    const auto audio = text_member(item, "audio");
    if (contains(audio, "so với")) {
        return refuse(drag_number_audio, quoted_form(audio));
    }
    return {};
}

// Converts the answer where possible and refuses nothing.
item_result normalize_drag_group(nlohmann::json& item, item_type)
{
    write_back_integer(item, "answer");
    return {};
}

// Works in two passes: the first checks and converts each pair alone, the second compares what the
// pairs display. An item without an array of pairs is accepted untouched.
item_result normalize_match_pairs(nlohmann::json& item, item_type)
{
    auto* pairs = find_member(item, "pairs");
    if (pairs == nullptr || !pairs->is_array()) {
        return {};
    }
    if (pairs->size() < 2) {
        return refuse(match_pairs_too_few, pairs->size());
    }
    for (std::size_t i = 0; i < pairs->size(); ++i) {
        auto& pair = (*pairs)[i];
        if (!pair.is_object()) {
            // Positions in the message count from 1, the index from 0.
            return refuse(match_pairs_not_object, i + 1, json_value_form(pair));
        }
        if (auto checked = normalize_pair(pair); !checked) {
            return checked;
        }
    }
    // Starts only after every pair has passed, so the texts compared here come from checked sums
    // and converted numbers. "2 + 3" and "5" are different texts and may stand side by side; 5 and
    // 5 may not.
    std::unordered_set<std::string> shown;
    for (const auto& pair : *pairs) {
        auto text = right_hand_text(pair);
        // The set refuses a text it already holds, which marks the second of two equal pairs. It
        // stores a copy, so the text is still available for the message.
        if (!shown.insert(text).second) {
            return refuse(match_pairs_same_right, text);
        }
    }
    return {};
}

} // namespace quillamo::lessons
