/*
 * Checks geometry answers against measures held as exact decimals. In the comparison mode a
 * callback measures side A, and side B comes either from a given decimal text or from the same
 * callback; the sign between them must match the answer, and the item is rewritten with that sign
 * first among its options. In the value modes the answer is parsed and compared as a number, and
 * the item stays as it is. A failure ends the check with one formatted message.
 */
#include "lessons/items/geometry_measures.hpp"

#include "lessons/items/answer_options.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

namespace quillamo::lessons {

namespace {

// Callers fill two of the three placeholders, the type name and the shape; refuse_measure supplies
// the third from the fault.
constexpr std::string_view figure_a_prefix = R"m(item {} (so_sanh, hình A shape={}) {})m";
constexpr std::string_view figure_b_prefix = R"m(item {} (so_sanh, hình B shape_b={}) {})m";
constexpr std::string_view given_value_invalid =
    R"m(item {} (so_sanh) có "gia_tri_b" ({}) không hợp lệ — cần chuỗi thập phân)m";
constexpr std::string_view comparison_answer =
    R"m(item {} (so_sanh) có "answer" ({}) sai — giá trị hình A ({}) so vế B ({}) PHẢI là {})m";
constexpr std::string_view comparison_options =
    R"m(item {} (so_sanh) có "options" ({}) không hợp lệ — PHẢI đúng 3 phần tử "<"/"="/">")m";
constexpr std::string_view wrong_value =
    R"m(item {} có "answer" ({}) sai — PHẢI = {} (shape={}, mode={}))m";
constexpr std::string_view missing_length_unit =
    R"m(item {} thiếu "unit" (đơn vị đo độ dài, vd "cm"))m";

// Must stay in ascending byte order, because check_comparison_answer compares it with a sorted
// copy of the options. In ASCII "<" comes before "=", and "=" before ">".
constexpr std::array<std::string_view, 3> comparison_signs = {"<", "=", ">"};

std::string_view sign_of(std::strong_ordering order)
{
    if (order == std::strong_ordering::less) {
        return "<";
    }
    return order == std::strong_ordering::equal ? "=" : ">";
}

// `answer` holds the sign of a against b first; `options` are the three signs.
item_result check_comparison_answer(nlohmann::json& item, item_type type, decimal a, decimal b)
{
    const auto sign = sign_of(decimal::cmp(a, b));
    const auto answer = text_member(item, "answer");
    if (first_comparison_sign(answer) != sign) {
        return refuse(comparison_answer, item_type_name(type), quoted_form(answer),
                      decimal::to_string(a), decimal::to_string(b), quoted_form(sign));
    }
    // Written before the options are checked, so an item refused below has already had its answer
    // changed.
    item["answer"] = std::string(sign);
    const auto options = string_options(item);
    // Sorting a copy makes the check independent of order, and comparing whole sequences also
    // catches duplicates: "<", "<", ">" has three elements but differs at the second. `options`
    // keeps the incoming order for the message and the reordering below.
    auto sorted = options;
    std::ranges::sort(sorted);
    if (!std::ranges::equal(sorted, comparison_signs)) {
        return refuse(comparison_options, item_type_name(type), text_list_form(options));
    }
    // With sign "=" and options ">", "=", "<" the result is "=", ">", "<": the two wrong signs
    // keep their relative order.
    std::vector<std::string> canonical = {std::string(sign)};
    std::ranges::copy_if(options, std::back_inserter(canonical),
                         [&](const std::string& option) { return option != sign; });
    item["options"] = string_list_value(canonical);
    return {};
}

} // namespace

measure_result checked_measure(std::optional<decimal> value)
{
    // The error is itself an empty optional, which refuse_measure tells apart from a fault that
    // carries a message.
    if (!value) {
        return std::unexpected(std::nullopt);
    }
    return *value;
}

item_result check_measure_comparison(nlohmann::json& item, item_type type,
                                     std::string_view default_quantity,
                                     const std::optional<std::string>& given_b, measure_of measure)
{
    const auto name = item_type_name(type);
    const auto* quantity_member = find_member(item, "so_sanh_quantity");
    // The view may point into the item's own string, so that member must not be replaced while
    // `quantity` is still needed.
    const std::string_view quantity = quantity_member && quantity_member->is_string()
                                          ? quantity_member->get_ref<const std::string&>()
                                          : default_quantity;
    const auto shape = text_member(item, "shape");
    const auto a = measure(item, "", shape, quantity);
    if (!a) {
        return refuse_measure(type, a.error(), figure_a_prefix, name, quoted_form(shape));
    }
    decimal b;
    // A given text takes precedence: `shape_b` is then not read and figure B is not measured.
    if (given_b) {
        const auto parsed = decimal::parse(*given_b);
        if (!parsed) {
            return refuse(given_value_invalid, name, quoted_form(*given_b));
        }
        b = *parsed;
    } else {
        const auto shape_b = text_member(item, "shape_b");
        const auto figure_b = measure(item, "_b", shape_b, quantity);
        if (!figure_b) {
            return refuse_measure(type, figure_b.error(), figure_b_prefix, name,
                                  quoted_form(shape_b));
        }
        b = *figure_b;
    }
    return check_comparison_answer(item, type, *a, b);
}

item_result check_value_answer(const nlohmann::json& item, item_type type, decimal value,
                               std::string_view unparsable_template)
{
    const auto answer = text_member(item, "answer");
    const auto given = decimal::parse(answer);
    if (!given) {
        return refuse(unparsable_template, quoted_form(answer));
    }
    // Compared as decimals rather than as text, so the spelling of the answer does not matter at
    // this step.
    if (decimal::cmp(*given, value) != std::strong_ordering::equal) {
        return refuse(wrong_value, item_type_name(type), quoted_form(answer),
                      quoted_form(decimal::to_string(value)),
                      quoted_form(text_member(item, "shape")),
                      quoted_form(text_member(item, "mode")));
    }
    return require_offered_answer(item, item_type_name(type), answer);
}

item_result normalize_length_unit(nlohmann::json& item, item_type type)
{
    // Copied into a string of its own, since the assignment below replaces the member the trimmed
    // text came from.
    const std::string unit(trimmed(text_member(item, "unit")));
    if (unit.empty()) {
        return refuse(missing_length_unit, item_type_name(type));
    }
    item["unit"] = unit;
    return {};
}

} // namespace quillamo::lessons
