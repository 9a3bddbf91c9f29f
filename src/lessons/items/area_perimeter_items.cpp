/*
 * Works out the area or circumference of a triangle, trapezium or circle from decimal members of a
 * JSON item and holds the item's answer against it. The mode picks the path: value modes compute
 * figure A and check the answer by value, while "so_sanh" hands plane_quantity to a shared
 * comparison that applies it to A and, if no value for B is given, to figure B. The figures share
 * one set of functions, told apart by a member suffix, "" or "_b". Arithmetic is done on exact
 * decimals whose steps yield nothing on overflow, and that empty result is carried to the end,
 * where the item is refused. The unit is checked last.
 */
#include "lessons/items/area_perimeter_items.hpp"

#include "lessons/items/geometry_measures.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace quillamo::lessons {

namespace {

// The family's messages. A measure message names its member with the
// figure's suffix ("" for A, "_b" for B) and is wrapped in an item prefix.
constexpr std::string_view missing_base = R"m(thiếu hoặc sai "day{}" (chuỗi thập phân, vd "5.2"))m";
// Name and suffix are filled in separately, so "cao" with "_b" reads "cao_b".
constexpr std::string_view missing_measure = R"m(thiếu hoặc sai "{}{}" (chuỗi thập phân))m";
constexpr std::string_view triangle_not_positive = R"m("day{}"/"cao{}" phải > 0)m";
constexpr std::string_view trapezium_not_positive = R"m("day_lon{}"/"day_be{}"/"cao{}" phải > 0)m";
constexpr std::string_view trapezium_bases =
    R"m("day_lon{}" không lớn hơn "day_be{}" — đáy lớn PHẢI > đáy bé)m";
constexpr std::string_view circle_both_measures =
    R"m("ban_kinh{}" VÀ "duong_kinh{}" đều là số THẬT (>0) — chỉ ĐÚNG 1 trong 2 được là số thật, cái còn lại PHẢI đặt "0")m";
constexpr std::string_view circle_no_measure =
    R"m(thiếu "ban_kinh{}"/"duong_kinh{}" — PHẢI cung cấp ĐÚNG 1 trong 2 là số THẬT (>0), cái còn lại đặt "0")m";
constexpr std::string_view figure_shape_invalid =
    R"m("shape{}" ({}) không hợp lệ — chỉ nhận tam_giac/hinh_thang/hinh_tron)m";
// Used by comparisons, where either figure can be at fault; the chu_vi value mode has its own
// message for the same rule.
constexpr std::string_view circumference_not_circle =
    R"m("so_sanh_quantity"="chu_vi" nhưng shape{}={} — CHỈ hinh_tron mới có chu vi trong type này)m";
constexpr std::string_view quantity_invalid =
    R"m("so_sanh_quantity" ({}) không hợp lệ — chỉ nhận "dien_tich"/"chu_vi")m";
constexpr std::string_view circumference_mode_not_circle =
    R"m(item dien_tich_hinh có shape={} nhưng mode="chu_vi" — CHỈ "hinh_tron" mới có chu vi trong type này (tam_giac/hinh_thang LUÔN phải mode="dien_tich"; chu vi tam giác/tứ giác dùng type "da_giac_canh" riêng))m";
constexpr std::string_view shape_prefix = R"m(item dien_tich_hinh ({}) {})m";
constexpr std::string_view polygon_mode_invalid =
    R"m(item dien_tich_hinh ({}) có "mode" ({}) không hợp lệ — chỉ nhận "dien_tich")m";
constexpr std::string_view circle_mode_invalid =
    R"m(item dien_tich_hinh (hinh_tron) có "mode" ({}) không hợp lệ — chỉ nhận "dien_tich"/"chu_vi"/"so_sanh")m";
constexpr std::string_view shape_invalid =
    R"m(item dien_tich_hinh có "shape" ({}) không hợp lệ — chỉ nhận tam_giac/hinh_thang/hinh_tron)m";
constexpr std::string_view answer_unparsable =
    R"m(item dien_tich_hinh có "answer" ({}) không hợp lệ — cần dạng chuỗi thập phân)m";

// The school value of pi.
constexpr decimal pi{314, 2};
constexpr decimal decimal_two{2, 0};
// Places of a halved diameter, and of a product with pi.
constexpr std::uint32_t radius_places = 4;
constexpr std::uint32_t pi_places = 2;
// Not a cap on the result: 2.5 × 1.5 = 3.75 is halved to 1.875, which the tests expect with all
// three places.
constexpr std::uint32_t area_places = 2;

// The sign sits in the mantissa, so the number of places does not matter; zero is not positive.
bool is_positive(decimal d)
{
    return d.mantissa > 0;
}

// A JSON number as JSON writes it, a string trimmed (none when empty); else none.
std::optional<std::string> optional_number_text(const nlohmann::json* member)
{
    if (member == nullptr) {
        return std::nullopt;
    }
    // A number is turned back into text so that 5 and "5" go through the same decimal parser.
    if (member->is_number()) {
        return member->dump();
    }
    if (member->is_string()) {
        const auto text = trimmed(member->get_ref<const std::string&>());
        return text.empty() ? std::nullopt : std::optional<std::string>(text);
    }
    return std::nullopt;
}

// Missing, blank, wrongly typed and unparsable members all come back as none, so callers report
// them with one "missing or wrong" message.
std::optional<decimal> decimal_member(const nlohmann::json& item, std::string_view name,
                                      std::string_view suffix)
{
    const auto text =
        optional_number_text(find_member(item, std::string(name) + std::string(suffix)));
    return text ? decimal::parse(*text) : std::nullopt;
}

// d × h ÷ 2 or (p + q) × h ÷ 2.
measure_result half_product(std::optional<decimal> base, decimal height)
{
    // The base is optional so that a trapezium can pass the sum of its bases straight in. If that
    // sum or the product overflows, nothing is multiplied or divided further and checked_measure
    // gets an empty value.
    const auto product = base ? decimal::mul(*base, height) : std::nullopt;
    return checked_measure(product ? decimal::div(*product, decimal_two, area_places)
                                   : std::nullopt);
}

measure_result triangle_area(const nlohmann::json& item, std::string_view s)
{
    const auto base = decimal_member(item, "day", s);
    if (!base) {
        return measure_fault(missing_base, s);
    }
    const auto height = decimal_member(item, "cao", s);
    if (!height) {
        return measure_fault(missing_measure, "cao", s);
    }
    // Runs once both measures are known to parse, so "-1" or "0" is reported as not positive and
    // not as missing. The suffix is passed once for each member the message names.
    if (!is_positive(*base) || !is_positive(*height)) {
        return measure_fault(triangle_not_positive, s, s);
    }
    return half_product(base, *height);
}

measure_result trapezium_area(const nlohmann::json& item, std::string_view s)
{
    const auto long_base = decimal_member(item, "day_lon", s);
    if (!long_base) {
        return measure_fault(missing_measure, "day_lon", s);
    }
    const auto short_base = decimal_member(item, "day_be", s);
    if (!short_base) {
        return measure_fault(missing_measure, "day_be", s);
    }
    const auto height = decimal_member(item, "cao", s);
    if (!height) {
        return measure_fault(missing_measure, "cao", s);
    }
    if (!is_positive(*long_base) || !is_positive(*short_base) || !is_positive(*height)) {
        return measure_fault(trapezium_not_positive, s, s, s);
    }
    // Equal bases are refused as well, since only strictly greater passes.
    if (decimal::cmp(*long_base, *short_base) != std::strong_ordering::greater) {
        return measure_fault(trapezium_bases, s, s);
    }
    // With bases 6 and 4 and height 3 this is 10 × 3 ÷ 2 = 15.
    return half_product(decimal::add(*long_base, *short_base), *height);
}

// Zero, negative, missing and unparsable all count as not given. Circles rely on this, as items
// put "0" in the measure they do not use.
std::optional<decimal> given_positive(const nlohmann::json& item, std::string_view name,
                                      std::string_view s)
{
    const auto value = decimal_member(item, name, s);
    return value && is_positive(*value) ? value : std::nullopt;
}

// When circle_measure succeeds, exactly one of the two is set; the callers dereference the other
// one on the strength of that.
struct circle_size {
    std::optional<decimal> radius;
    std::optional<decimal> diameter;
};

// Exactly one of the radius and the diameter, given as a positive value.
std::expected<circle_size, std::optional<std::string>> circle_measure(const nlohmann::json& item,
                                                                      std::string_view s)
{
    circle_size circle{given_positive(item, "ban_kinh", s), given_positive(item, "duong_kinh", s)};
    // Refused even if the two agree, such as radius 1 with diameter 2.
    if (circle.radius && circle.diameter) {
        return measure_fault(circle_both_measures, s, s);
    }
    if (!circle.radius && !circle.diameter) {
        return measure_fault(circle_no_measure, s, s);
    }
    return circle;
}

// length × 3.14 rounded half away from zero to 2 places (exact when length is whole).
measure_result times_pi(std::optional<decimal> length)
{
    const auto product = length ? decimal::mul(*length, pi) : std::nullopt;
    return checked_measure(product ? std::optional(decimal::round(*product, pi_places))
                                   : std::nullopt);
}

measure_result circle_area(const nlohmann::json& item, std::string_view s)
{
    const auto circle = circle_measure(item, s);
    if (!circle) {
        return std::unexpected(circle.error());
    }
    // A diameter is halved first: 5 gives 2.5, squared 6.25, times 3.14 is 19.625, rounded to
    // 19.63. Rounding to two places waits until after the product with pi, so the square keeps its
    // precision.
    const auto radius = circle->radius
                            ? circle->radius
                            : decimal::div(*circle->diameter, decimal_two, radius_places);
    return times_pi(radius ? decimal::mul(*radius, *radius) : std::nullopt);
}

measure_result circle_circumference(const nlohmann::json& item, std::string_view s)
{
    const auto circle = circle_measure(item, s);
    if (!circle) {
        return std::unexpected(circle.error());
    }
    // A given diameter is used as it is, and a radius is doubled, which avoids any division: 1.25
    // gives 2.5 and then 7.85.
    return times_pi(circle->diameter ? circle->diameter
                                     : decimal::mul(*circle->radius, decimal_two));
}

measure_result plane_area(const nlohmann::json& item, std::string_view s, std::string_view shape)
{
    if (shape == "tam_giac") {
        return triangle_area(item, s);
    }
    if (shape == "hinh_thang") {
        return trapezium_area(item, s);
    }
    if (shape == "hinh_tron") {
        return circle_area(item, s);
    }
    // Reached only from comparisons, because asked_value has already refused unknown shapes. The
    // suffix in the message tells whether "shape" or "shape_b" is wrong.
    return measure_fault(figure_shape_invalid, s, quoted_form(shape));
}

// The signature is the one check_measure_comparison calls back with, so the parameters must stay
// in this order.
measure_result plane_quantity(const nlohmann::json& item, std::string_view s,
                              std::string_view shape, std::string_view quantity)
{
    if (quantity == "dien_tich") {
        return plane_area(item, s, shape);
    }
    if (quantity == "chu_vi") {
        // Tested before any measure is read, so a triangle with bad sides still hears about the
        // circumference first.
        if (shape != "hinh_tron") {
            return measure_fault(circumference_not_circle, s, quoted_form(shape));
        }
        return circle_circumference(item, s);
    }
    return measure_fault(quantity_invalid, quoted_form(quantity));
}

// The area or circumference that the value modes ask for.
std::expected<decimal, std::string> asked_value(const nlohmann::json& item, item_type type,
                                                std::string_view shape, std::string_view mode)
{
    // Comes before the shape is validated, so an unknown shape with mode "chu_vi" gets this
    // message and not shape_invalid.
    if (mode == "chu_vi" && shape != "hinh_tron") {
        return refuse(circumference_mode_not_circle, quoted_form(shape));
    }
    if (shape == "hinh_tron") {
        if (mode != "dien_tich" && mode != "chu_vi") {
            return refuse(circle_mode_invalid, quoted_form(mode));
        }
    } else if (shape == "tam_giac" || shape == "hinh_thang") {
        if (mode != "dien_tich") {
            return refuse(polygon_mode_invalid, shape, quoted_form(mode));
        }
    } else {
        return refuse(shape_invalid, quoted_form(shape));
    }
    // The empty suffix selects figure A's members. Shape and mode are known to fit each other
    // here, so "chu_vi" can only mean a circle.
    const auto value =
        mode == "chu_vi" ? circle_circumference(item, "") : plane_area(item, "", shape);
    if (!value) {
        return refuse_measure(type, value.error(), shape_prefix, shape);
    }
    return *value;
}

} // namespace

item_result normalize_dien_tich_hinh(nlohmann::json& item, item_type type)
{
    const std::string shape(text_member(item, "shape"));
    const std::string mode(text_member(item, "mode"));
    if (mode == "so_sanh") {
        // A null or blank gia_tri_b becomes none, and figure B is then measured instead. Text that
        // is no number, such as "bảy", is passed on and refused by the comparison.
        const auto given_b = optional_number_text(find_member(item, "gia_tri_b"));
        // "dien_tich" is the quantity compared when the item names none.
        if (auto checked =
                check_measure_comparison(item, type, "dien_tich", given_b, plane_quantity);
            !checked) {
            return checked;
        }
    } else {
        const auto value = asked_value(item, type, shape, mode);
        if (!value) {
            return std::unexpected(value.error());
        }
        if (auto checked = check_value_answer(item, type, *value, answer_unparsable); !checked) {
            return checked;
        }
    }
    // Runs for every mode, but only once the answer has passed, so a missing unit is reported only
    // for an item that is otherwise right.
    return normalize_length_unit(item, type);
}

} // namespace quillamo::lessons
