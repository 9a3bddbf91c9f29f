/*
 * Validates one chart question held in a JSON item and rewrites it in place, so that counts,
 * numeric answers and numeric options become integers. The entry point at the end first turns the
 * categories into labels and counts held side by side, then checks the display, then hands over to
 * the check for the question type. That check recomputes the right answer from the counts, refuses
 * an item whose stored answer differs, and filters the options list if there is one. Refusals
 * travel back as the error text of the result. An item refused late may already be partly
 * rewritten.
 */
#include "lessons/items/chart_items.hpp"

#include "lessons/checked_math.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/option_lists.hpp"
#include "lessons/items/readers.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view category_count =
    R"m(item bieu_do_tranh cần 2-4 "categories" (hiện có {}))m";
constexpr std::string_view category_not_object =
    R"m(item bieu_do_tranh có phần tử "categories" không phải object)m";
constexpr std::string_view category_label =
    R"m(item bieu_do_tranh có "label" thiếu/rỗng trong 1 phần tử "categories")m";
constexpr std::string_view category_repeated_label =
    R"m(item bieu_do_tranh có 2 "categories" trùng "label" ({}))m";
constexpr std::string_view category_bad_count =
    R"m(item bieu_do_tranh có "count" của {} không hợp lệ (cần số nguyên >= 1))m";
constexpr std::string_view category_bad_icon_count =
    R"m(item bieu_do_tranh có "icon_count" của {} không hợp lệ (cần số nguyên 1-15, tối đa 5/hàng x 3 hàng))m";
constexpr std::string_view display_message =
    R"m(item bieu_do_tranh có "display" ({}) không hợp lệ (chỉ nhận "pictogram"/"table"/"bar_chart"/"pie_chart"))m";
constexpr std::string_view pie_chart_message =
    R"m(item bieu_do_tranh có display="pie_chart" nhưng "question_type" ({}) cần giá trị TUYỆT ĐỐI (count/tổng/hiệu) mà hình quạt tròn CHỈ hiện % — bé không thể suy ra số thật từ % nhìn thấy. Với display="pie_chart", CHỈ dùng "compare_max"/"compare_min" (hỏi nhóm tỉ lệ cao/thấp nhất — đúng bất kể tổng thật), đổi "display" sang "table"/"bar_chart" nếu cần hỏi số lượng/tổng/hiệu thật)m";
constexpr std::string_view target_label_message =
    R"m(item bieu_do_tranh có "target_label" ({}) không khớp label nào trong "categories")m";
constexpr std::string_view target_label_2_message =
    R"m(item bieu_do_tranh có "target_label_2" ({}) không khớp label nào trong "categories")m";
constexpr std::string_view same_targets =
    R"m(item bieu_do_tranh có "target_label" và "target_label_2" trùng nhau)m";
// Filled with the number of tied categories, which extreme was asked for, and the shared value, in
// that order.
constexpr std::string_view tie_message =
    R"m(item bieu_do_tranh có {} "categories" cùng giá trị {} ({}) — không xác định được đáp án duy nhất)m";
constexpr std::string_view chart_compare_answer =
    R"m(item bieu_do_tranh có "answer" ({}) không khớp nhóm {} thật ({}))m";
// The slots take the answer as given, the target label, the unreduced count and total, then the
// reduced ratio, for example 2/8 and 1:4.
constexpr std::string_view ratio_answer =
    R"m(item bieu_do_tranh có "answer" ({}) sai — tỉ số số lần {} xuất hiện so với TỔNG số lần thực hiện ({}/{}), rút gọn tối giản PHẢI = "{}")m";
constexpr std::string_view chart_question_type_message =
    R"m(item bieu_do_tranh có "question_type" ({}) không hợp lệ (chỉ nhận "count_category"/"compare_max"/"compare_min"/"total"/"difference"/"ti_le_su_kien"))m";
// Shows the stored answer twice, as the integer read from it and as its text, because
// check_number_answer accepts either reading.
constexpr std::string_view number_answer =
    R"m(item bieu_do_tranh có "answer" ({}/{}) không khớp giá trị thật (cần = {}))m";
constexpr std::string_view chart_options_without_answer =
    R"m(item bieu_do_tranh có "options" không chứa đáp án đúng)m";

// The refusal text names the same four values, so a new display belongs in both places.
constexpr std::array<std::string_view, 4> displays = {"pictogram", "table", "bar_chart",
                                                      "pie_chart"};
// The refusal text spells out the range 2-4 itself, so these bounds and that text must change
// together.
constexpr std::size_t min_categories = 2;
constexpr std::size_t max_categories = 4;
// Limits icon_count, not count: a count of 20 with 15 icons is accepted.
constexpr std::int64_t max_icons = 15;

// The two vectors run in parallel: index i is the same category in both, in the order of the item.
// Once normalize_categories has returned, labels are unique and counts are at least 1, and the
// checks below rely on both.
struct chart_categories {
    std::vector<std::string> labels;
    std::vector<std::int64_t> counts;
};

// Compares the exact text, so spaces and case matter: "Cam " does not find "Cam".
std::optional<std::size_t> position_of_label(const std::vector<std::string>& labels,
                                             std::string_view text)
{
    const auto at = std::ranges::find(labels, text);
    return at == labels.end() ? std::nullopt
                              : std::optional(static_cast<std::size_t>(at - labels.begin()));
}

// Returns positions rather than a tally, so that check_extreme can both detect a tie and look up
// the label of a single winner.
std::vector<std::size_t> indices_of_value(const std::vector<std::int64_t>& counts,
                                          std::int64_t value)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] == value) {
            out.push_back(i);
        }
    }
    return out;
}

// The sum of the counts; none when it leaves 64 bits.
std::optional<std::int64_t> sum_of(const std::vector<std::int64_t>& counts)
{
    std::optional<std::int64_t> total = 0;
    for (const auto count : counts) {
        // Once a step overflows, the total stays empty; later counts cannot bring it back to a
        // value.
        total = total ? checked_add(*total, count) : std::nullopt;
    }
    return total;
}

// Checks every category and writes back its counts as integers.
std::expected<chart_categories, std::string> normalize_categories(nlohmann::json& item)
{
    auto* categories = item.contains("categories") ? &item["categories"] : nullptr;
    // Anything but an array counts as size 0, so a missing member and an object are both refused
    // by the range check, and the loop below can dereference the pointer.
    const std::size_t size = categories && categories->is_array() ? categories->size() : 0;
    if (size < min_categories || size > max_categories) {
        return refuse(category_count, size);
    }
    chart_categories result;
    for (auto& category : *categories) {
        if (!category.is_object()) {
            return refuse(category_not_object);
        }
        const auto* label = find_member(category, "label");
        // Trimming serves only this blank test; the label is kept with its own spaces.
        if (label == nullptr || !label->is_string() ||
            trimmed(label->get_ref<const std::string&>()).empty()) {
            return refuse(category_label);
        }
        const auto& text = label->get_ref<const std::string&>();
        // Looks only at the categories already read, which is enough to catch the second of two
        // equal labels. Unique labels let a target name exactly one category.
        if (position_of_label(result.labels, text)) {
            return refuse(category_repeated_label, quoted_form(text));
        }
        const auto count = integer_member(category, "count");
        // The lower bound keeps the total positive, which check_ratio needs for its divisions.
        if (!count || *count < 1) {
            return refuse(category_bad_count, quoted_form(text));
        }
        const auto icons = integer_member(category, "icon_count");
        if (!icons || *icons < 1 || *icons > max_icons) {
            return refuse(category_bad_icon_count, quoted_form(text));
        }
        result.labels.push_back(text);
        result.counts.push_back(*count);
        // Replaces a count given as text, such as "3", by the integer 3. Other members of the
        // category stay as they are.
        category["count"] = *count;
        category["icon_count"] = *icons;
    }
    return result;
}

// The count of the category named by `member`; refuses with `message`.
std::expected<std::size_t, std::string> target_position(const nlohmann::json& item,
                                                        const chart_categories& categories,
                                                        std::string_view member,
                                                        std::string_view message)
{
    // A missing member reads as empty text, which matches nothing because blank labels were
    // refused earlier. The result is a position valid in both labels and counts.
    const auto text = text_member(item, member);
    if (const auto at = position_of_label(categories.labels, text)) {
        return *at;
    }
    return refuse(message, quoted_form(text));
}

// Accepts the answer when either its integer reading or its exact decimal text equals the value.
// The text reading matters for very large values, where a numeric reading could round.
item_result check_number_answer(nlohmann::json& item, std::int64_t value)
{
    const auto* answer = find_member(item, "answer");
    const auto number = integer_member(item, "answer");
    const std::optional<std::string_view> text =
        answer && answer->is_string()
            ? std::optional<std::string_view>(answer->get_ref<const std::string&>())
            : std::nullopt;
    // An empty optional differs from any value, so a missing answer, or one that is neither number
    // nor string, is refused here.
    if (number != value && text != std::to_string(value)) {
        return refuse(number_answer, optional_integer_form(number), optional_text_form(text),
                      value);
    }
    // The text view above points into the old answer, so it must not be used after this
    // assignment.
    item["answer"] = value;
    if (const auto* options = find_member(item, "options"); options && options->is_array()) {
        // Entries that cannot be read as integers are dropped before the search: ["5","x","16"]
        // becomes [5,16], which holds 16.
        const auto list = lenient_i64_list(*options);
        if (!holds(list, value)) {
            return refuse(chart_options_without_answer);
        }
        item["options"] = i64_list_value(list);
    }
    return {};
}

// Expects a caller that has already matched the answer against the right text. Options that are
// not strings are dropped, and the right text must be among those left.
item_result check_text_answer(nlohmann::json& item, const std::string& right)
{
    item["answer"] = right;
    if (const auto* options = find_member(item, "options"); options && options->is_array()) {
        const auto list = string_list(*options);
        if (!holds(list, right)) {
            return refuse(chart_options_without_answer);
        }
        item["options"] = string_list_value(list);
    }
    return {};
}

// Keeps a missing or non-string answer apart from an empty one, so a refusal can show None. The
// view points into the item, so callers finish with it before check_text_answer overwrites the
// answer.
std::optional<std::string_view> answer_text(const nlohmann::json& item)
{
    const auto* answer = find_member(item, "answer");
    if (answer == nullptr || !answer->is_string()) {
        return std::nullopt;
    }
    return answer->get_ref<const std::string&>();
}

// The counts must not be empty for the minimum or maximum to exist; the lower bound on categories
// ensures that.
item_result check_extreme(nlohmann::json& item, const chart_categories& categories, bool largest)
{
    const auto& counts = categories.counts;
    const auto extreme = largest ? std::ranges::max(counts) : std::ranges::min(counts);
    const auto at = indices_of_value(counts, extreme);
    // Only a tie at the asked extreme matters. Counts 5, 8, 8 are refused for the largest, since
    // two positions match, but would pass for the smallest.
    if (at.size() != 1) {
        return refuse(tie_message, at.size(), largest ? "lớn nhất" : "nhỏ nhất", extreme);
    }
    const auto& right = categories.labels[at.front()];
    const auto answer = answer_text(item);
    if (answer != right) {
        return refuse(chart_compare_answer, optional_text_form(answer),
                      largest ? "nhiều nhất" : "ít nhất", quoted_form(right));
    }
    return check_text_answer(item, right);
}

// The answer must be the fully reduced text of count to total, not count to the other categories.
// The type is needed only to word the overflow refusal.
item_result check_ratio(nlohmann::json& item, const chart_categories& categories, item_type type)
{
    const auto target = target_position(item, categories, "target_label", target_label_message);
    if (!target) {
        return std::unexpected(target.error());
    }
    const auto sum = sum_of(categories.counts);
    if (!sum) {
        return refuse_too_large(type);
    }
    const auto total = *sum;
    const auto count = categories.counts[*target];
    // Counts 2 and 6 give a total of 8; for the first, the divisor is 2 and the right text "1:4".
    // An answer of "2:8" is refused although it is the same ratio.
    const auto divisor = std::gcd(count, total);
    const auto right = fmt::format("{}:{}", count / divisor, total / divisor);
    const auto answer = answer_text(item);
    if (answer != right) {
        return refuse(ratio_answer, optional_text_form(answer),
                      quoted_form(text_member(item, "target_label")), count, total, right);
    }
    return check_text_answer(item, right);
}

// The order of the two targets does not matter: counts 8 and 5 give 3 either way.
item_result check_difference(nlohmann::json& item, const chart_categories& categories)
{
    const auto first = target_position(item, categories, "target_label", target_label_message);
    if (!first) {
        return std::unexpected(first.error());
    }
    const auto second = target_position(item, categories, "target_label_2", target_label_2_message);
    if (!second) {
        return std::unexpected(second.error());
    }
    // Compares positions, not counts, so two different categories with equal counts are still
    // allowed and give 0.
    if (*first == *second) {
        return refuse(same_targets);
    }
    // Both counts are at least 1, so their difference cannot overflow.
    const auto a = categories.counts[*first];
    const auto b = categories.counts[*second];
    return check_number_answer(item, a > b ? a - b : b - a);
}

} // namespace

// Categories come first because the later checks work on their normalized counts. The display is
// checked before the question type, so an unknown question on a pie chart gets the pie chart
// message.
item_result normalize_bieu_do_tranh(nlohmann::json& item, item_type type)
{
    const auto categories = normalize_categories(item);
    if (!categories) {
        return std::unexpected(categories.error());
    }
    const auto display = text_member(item, "display");
    // Empty text stands for a display that is missing or null, and passes.
    if (!display.empty() && !holds(displays, display)) {
        return refuse(display_message, quoted_form(display));
    }
    const auto question = text_member(item, "question_type");
    // A pie chart shows percentages only, so it can tell which group is largest or smallest but
    // not any absolute number.
    if (display == "pie_chart" && question != "compare_max" && question != "compare_min") {
        return refuse(pie_chart_message, quoted_form(question));
    }
    if (question == "total") {
        // The sum is taken only where a question needs it, so counts too large to add up do not
        // block a comparison or a difference.
        const auto total = sum_of(categories->counts);
        return total ? check_number_answer(item, *total) : refuse_too_large(type);
    }
    if (question == "count_category") {
        const auto target =
            target_position(item, *categories, "target_label", target_label_message);
        if (!target) {
            return std::unexpected(target.error());
        }
        return check_number_answer(item, categories->counts[*target]);
    }
    if (question == "difference") {
        return check_difference(item, *categories);
    }
    if (question == "compare_max" || question == "compare_min") {
        return check_extreme(item, *categories, question == "compare_max");
    }
    if (question == "ti_le_su_kien") {
        return check_ratio(item, *categories, type);
    }
    // Also reached when the question type is missing, which reads as empty text.
    return refuse(chart_question_type_message, quoted_form(question));
}

} // namespace quillamo::lessons
