/*
 * Validates a tien_viet_nam item and rewrites it in place in normalized form. The entry point
 * picks the question type, normalizes group_a and stores it back, then hands over to the total
 * check or the compare check, which test the answer and options against sums computed from the
 * bills. The first failed check returns its message and ends the work, so a refused item may
 * already hold rewritten groups. The order of checks therefore decides which message an item with
 * several errors gets.
 */
#include "lessons/items/money_items.hpp"

#include "lessons/items/message_forms.hpp"
#include "lessons/items/option_lists.hpp"
#include "lessons/items/readers.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view money_question_type_message =
    R"m(item tien_viet_nam có "question_type" ({}) không hợp lệ (chỉ nhận "total" hoặc "compare"))m";
// In the group messages the first placeholder takes the bare member name, so "{}.bills" reads as
// "group_a.bills" or "group_b.bills".
constexpr std::string_view group_not_object =
    R"m(item tien_viet_nam thiếu/sai kiểu "{}" (cần object))m";
constexpr std::string_view group_without_bills = R"m(item tien_viet_nam có "{}" thiếu "bills")m";
constexpr std::string_view bill_count_message =
    R"m(item tien_viet_nam có "{}.bills" cần 1-4 mệnh giá (hiện có {}))m";
constexpr std::string_view bill_not_object =
    R"m(item tien_viet_nam có phần tử "{}.bills" không phải object)m";
constexpr std::string_view bad_denomination =
    R"m(item tien_viet_nam có "{}.bills" chứa mệnh giá không hợp lệ (chỉ nhận {}))m";
constexpr std::string_view repeated_denomination =
    R"m(item tien_viet_nam có "{}.bills" trùng mệnh giá {})m";
constexpr std::string_view bad_note_count =
    R"m(item tien_viet_nam có "{}.bills" (mệnh giá {}) có "count" không hợp lệ (cần 1-6))m";
constexpr std::string_view total_with_group_b =
    R"m(item tien_viet_nam question_type="total" không được có "group_b" (chỉ dùng 1 nhóm))m";
// The answer is filled in its optional form, "Some(1000)" or "None", while the total is a plain
// number.
constexpr std::string_view total_answer =
    R"m(item tien_viet_nam có "answer" ({}) không khớp tổng số tiền thật của group_a ({}))m";
constexpr std::string_view money_options_without_answer =
    R"m(item tien_viet_nam có "options" ({}) không chứa đáp án đúng ({}))m";
constexpr std::string_view compare_without_label_a =
    R"m(item tien_viet_nam question_type="compare" thiếu "group_a.label")m";
constexpr std::string_view compare_without_label_b =
    R"m(item tien_viet_nam question_type="compare" thiếu "group_b.label")m";
constexpr std::string_view compare_same_labels =
    R"m(item tien_viet_nam có group_a.label và group_b.label trùng nhau ({}))m";
constexpr std::string_view compare_same_totals =
    R"m(item tien_viet_nam question_type="compare" có group_a và group_b BẰNG NHAU về số tiền ({}) — không so sánh hơn-kém được, cần 2 giá trị khác nhau)m";
constexpr std::string_view money_compare_answer =
    R"m(item tien_viet_nam có "answer" ({}) không khớp nhóm có số tiền lớn hơn thật (group_a={}, group_b={}, đúng phải là {}))m";

// The banknotes in circulation, in đồng; this order is shown in the message.
constexpr std::array<std::int64_t, 10> banknote_denominations = {
    500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000};
// This limit and the next are also spelled out in the message texts as "1-4" and "1-6"; change
// them together.
constexpr std::size_t max_denominations_per_group = 4;
constexpr std::int64_t max_notes_per_denomination = 6;

// The result of checking one group. It owns copies of everything it holds, because the caller
// overwrites the group inside the item with the rebuilt value.
struct money_group {
    nlohmann::json rebuilt;
    // At most 4 × 6 × 500000 đồng, far inside 64 bits.
    std::int64_t total = 0;
    // Empty when the label is missing or blank. A total question accepts that, a compare question
    // refuses it.
    std::optional<std::string> label;
};

// Checks one group of banknotes and rebuilds it with only `bills` (each bill
// only `count` and `denomination`) and its trimmed `label`.
std::expected<money_group, std::string> normalize_money_group(const nlohmann::json* group,
                                                              std::string_view name)
{
    if (group == nullptr || !group->is_object()) {
        return refuse(group_not_object, name);
    }
    const auto* bills = find_member(*group, "bills");
    if (bills == nullptr || !bills->is_array()) {
        return refuse(group_without_bills, name);
    }
    if (bills->empty() || bills->size() > max_denominations_per_group) {
        return refuse(bill_count_message, name, bills->size());
    }
    money_group result;
    // Starting from a fresh object drops unknown members, since only checked values are added
    // below.
    result.rebuilt = {{"bills", nlohmann::json::array()}};
    std::vector<std::int64_t> seen;
    for (const auto& bill : *bills) {
        if (!bill.is_object()) {
            return refuse(bill_not_object, name);
        }
        const auto denomination = integer_member(bill, "denomination");
        if (!denomination || !holds(banknote_denominations, *denomination)) {
            return refuse(bad_denomination, name, integer_list_form(banknote_denominations));
        }
        // Compared after conversion to integers, so 1000 and "1000" count as the same
        // denomination. The check comes before the push_back, or each bill would match itself.
        if (holds(seen, *denomination)) {
            return refuse(repeated_denomination, name, *denomination);
        }
        seen.push_back(*denomination);
        const auto count = integer_member(bill, "count");
        if (!count || *count < 1 || *count > max_notes_per_denomination) {
            return refuse(bad_note_count, name, *denomination);
        }
        result.rebuilt["bills"].push_back({{"count", *count}, {"denomination", *denomination}});
        // Both factors have been range-checked by now. As denominations can't repeat, the largest
        // sum is 6 × (500000 + 200000 + 100000 + 50000) = 5100000.
        result.total += *denomination * *count;
    }
    if (const auto label = trimmed(text_member(*group, "label")); !label.empty()) {
        result.label = std::string(label);
        result.rebuilt["label"] = *result.label;
    }
    return result;
}

item_result check_total(nlohmann::json& item, const money_group& group_a)
{
    // Tests presence, not content: a group_b that is null is refused as well.
    if (find_member(item, "group_b") != nullptr) {
        return refuse(total_with_group_b);
    }
    const auto answer = integer_member(item, "answer");
    // An empty optional differs from every number, so a missing answer is refused here too.
    if (answer != group_a.total) {
        return refuse(total_answer, optional_integer_form(answer), group_a.total);
    }
    // Stores the answer as a number even if it came as text, so "25000" becomes 25000.
    item["answer"] = group_a.total;
    return check_integer_options(item, item_type::tien_viet_nam, group_a.total);
}

// Expects group_a already normalized, and normalizes group_b itself. Missing labels, equal labels
// and equal totals are ruled out in turn before the answer is looked at, because the answer is the
// label of the richer group and must name exactly one.
item_result check_money_compare(nlohmann::json& item, const money_group& group_a)
{
    auto group_b = normalize_money_group(find_member(item, "group_b"), "group_b");
    if (!group_b) {
        return std::unexpected(std::move(group_b.error()));
    }
    item["group_b"] = group_b->rebuilt;
    if (!group_a.label) {
        return refuse(compare_without_label_a);
    }
    if (!group_b->label) {
        return refuse(compare_without_label_b);
    }
    if (*group_a.label == *group_b->label) {
        return refuse(compare_same_labels, quoted_form(*group_a.label));
    }
    if (group_a.total == group_b->total) {
        return refuse(compare_same_totals, group_a.total);
    }
    // With ties excluded above, the else branch means group_b has strictly more. The reference
    // points to a label owned by a group, not by the item, so it stays valid when the answer is
    // overwritten.
    const std::string& richer = group_a.total > group_b->total ? *group_a.label : *group_b->label;
    const auto answer = text_member(item, "answer");
    if (answer != richer) {
        return refuse(money_compare_answer, quoted_form(answer), group_a.total, group_b->total,
                      quoted_form(richer));
    }
    item["answer"] = richer;
    const auto options = string_options(item);
    if (!holds(options, richer)) {
        return refuse(money_options_without_answer, text_list_form(options), quoted_form(richer));
    }
    // Writes back just the list that was checked, so entries left out by string_options disappear
    // from the item.
    item["options"] = string_list_value(options);
    return {};
}

} // namespace

item_result normalize_tien_viet_nam(nlohmann::json& item, item_type)
{
    const auto question = text_member(item, "question_type");
    // The match is exact and case-sensitive: "Total" is refused.
    if (question != "total" && question != "compare") {
        return refuse(money_question_type_message, quoted_form(question));
    }
    auto group_a = normalize_money_group(find_member(item, "group_a"), "group_a");
    if (!group_a) {
        // The group result and item_result carry different value types, so the error is moved into
        // a new unexpected.
        return std::unexpected(std::move(group_a.error()));
    }
    item["group_a"] = group_a->rebuilt;
    return question == "total" ? check_total(item, *group_a) : check_money_compare(item, *group_a);
}

} // namespace quillamo::lessons
