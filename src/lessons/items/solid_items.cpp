/*
 * Checks three kinds of solid-geometry exercise held as JSON: counting unit cubes, computing or
 * comparing a volume or surface area, and matching a net to its solid. Each normalizer runs its
 * checks in a fixed order and returns at the first failure, so that order decides which message a
 * faulty item gets. Expected results are worked out from the item's own members or from a small
 * table, then held against its answer. In the decimal formulas a step without a result leaves an
 * empty optional, which passes through the remaining steps to checked_measure.
 */
#include "lessons/items/solid_items.hpp"

#include "base/unicode.hpp"
#include "lessons/items/answer_options.hpp"
#include "lessons/items/geometry_measures.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"
#include "lessons/items/text_search.hpp"
#include "lessons/number_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace quillamo::lessons {

namespace {

// The family's messages. A measure message is wrapped in an item prefix.
constexpr std::string_view missing_dimension = R"m(item dem_khoi_don_vi thiếu "{}" (số nguyên))m";
constexpr std::string_view dimensions_out_of_range =
    R"m(item dem_khoi_don_vi có "a"/"b"/"c" ({}/{}/{}) không hợp lệ — mỗi chiều PHẢI trong khoảng 1..{} (lớn hơn sẽ vẽ lưới quá rối/tràn khung))m";
constexpr std::string_view cube_count_unparsable =
    R"m(item dem_khoi_don_vi có "answer" ({}) không hợp lệ — cần chuỗi số nguyên)m";
constexpr std::string_view cube_count_wrong =
    R"m(item dem_khoi_don_vi có "answer" ({}) sai — {}×{}×{} PHẢI = {})m";
constexpr std::string_view no_lid =
    R"m(item the_tich_dien_tich_khoi có "audio" nhắc tới {} nhưng type này CHỈ tính ĐÚNG 4 mặt bên ("dien_tich_xung_quanh") hoặc ĐỦ 6 mặt ("dien_tich_toan_phan") — hộp thiếu 1 mặt (5 mặt) không khớp công thức nào cả, TUYỆT ĐỐI KHÔNG dùng type này cho tình huống hộp/thùng không nắp/không đáy, đổi đề bài sang hộp ĐẦY ĐỦ 6 mặt (bỏ chữ {}): {})m";
constexpr std::string_view measure_unparsable =
    R"m(thiếu hoặc sai "{}" ({}) — cần chuỗi thập phân, vd "4")m";
constexpr std::string_view measure_not_positive = R"m("{}" ({}) phải > 0)m";
constexpr std::string_view solid_shape_invalid =
    R"m("shape" ({}) không hợp lệ — chỉ nhận "hop_chu_nhat"/"lap_phuong")m";
constexpr std::string_view solid_quantity_invalid =
    R"m("mode" ({}) không hợp lệ — chỉ nhận "the_tich"/"dien_tich_xung_quanh"/"dien_tich_toan_phan")m";
constexpr std::string_view solid_value_prefix =
    R"m(item the_tich_dien_tich_khoi (shape={}, mode={}) {})m";
constexpr std::string_view solid_answer_unparsable =
    R"m(item the_tich_dien_tich_khoi có "answer" ({}) không hợp lệ — cần chuỗi thập phân)m";
constexpr std::string_view net_shape_invalid =
    R"m(item hinh_khai_trien có "net_shape" ({}) không hợp lệ — chỉ nhận "lap_phuong"/"hop_chu_nhat"/"hinh_tru")m";
constexpr std::string_view net_answer_wrong =
    R"m(item hinh_khai_trien có "answer" ({}) sai — hình khai triển net_shape={} gấp lại PHẢI ra "{}")m";
constexpr std::string_view net_option_invalid =
    R"m(item hinh_khai_trien có "options" chứa giá trị không hợp lệ ({}) — chỉ nhận khoi_lap_phuong/khoi_hop_chu_nhat/khoi_tru)m";
constexpr std::string_view net_options_alike =
    R"m(item hinh_khai_trien có "options" ({}) toàn giá trị GIỐNG HỆT NHAU — bé không có lựa chọn thật nào để phân biệt)m";

// With each side in 1..6 the product is at most 216, so the cube count cannot overflow once the
// range check has passed.
constexpr std::int64_t max_cubes_per_side = 6;

// Phrases of a box without lid or bottom, searched in this order.
constexpr std::array<std::string_view, 4> no_lid_phrases = {"không nắp", "không có nắp",
                                                            "không đáy", "không có đáy"};

// Both columns are searched: by net to find the expected answer, by solid to vet the options.
struct net_solid_row {
    std::string_view net;
    std::string_view solid;
};

// The names also stand in the texts of net_shape_invalid and net_option_invalid, so a new row
// needs both messages extended.
constexpr std::array<net_solid_row, 3> solid_for_net = {{
    {"lap_phuong", "khoi_lap_phuong"},
    {"hop_chu_nhat", "khoi_hop_chu_nhat"},
    {"hinh_tru", "khoi_tru"},
}};

// Matches the net name exactly; a name outside the table, such as "hinh_cau", gives nullopt.
std::optional<std::string_view> net_solid(std::string_view net)
{
    const auto* found = std::ranges::find(solid_for_net, net, &net_solid_row::net);
    return found == solid_for_net.end() ? std::nullopt : std::optional(found->solid);
}

bool is_solid_id(std::string_view id)
{
    return std::ranges::find(solid_for_net, id, &net_solid_row::solid) != solid_for_net.end();
}

// A measure given as a decimal text (a JSON number is refused) greater than 0.
measure_result positive_decimal_member(const nlohmann::json& item, std::string_view name,
                                       std::string_view suffix)
{
    // The suffix selects the solid: "canh" with "_b" reads "canh_b". An unparsable value is
    // reported under this full name, a value of zero or less under the bare name.
    const std::string full_name = std::string(name) + std::string(suffix);
    const auto text = text_member(item, full_name);
    const auto value = decimal::parse(text);
    if (!value) {
        return measure_fault(measure_unparsable, full_name, quoted_form(text));
    }
    // The sign of the mantissa is the sign of the value whatever its scale, so "0.0" is refused
    // just like "-3".
    if (value->mantissa <= 0) {
        return measure_fault(measure_not_positive, name, quoted_form(text));
    }
    return *value;
}

// An empty operand makes the result empty, so a formula can be nested without testing each
// product; plus follows the same rule.
std::optional<decimal> times(std::optional<decimal> a, std::optional<decimal> b)
{
    return a && b ? decimal::mul(*a, *b) : std::nullopt;
}

std::optional<decimal> plus(std::optional<decimal> a, std::optional<decimal> b)
{
    return a && b ? decimal::add(*a, *b) : std::nullopt;
}

// Reads only the edge and derives everything from one face. Edge 3 gives a face of 9, lateral area
// 36, total area 54 and volume 27. A bad edge is reported before an unknown quantity.
measure_result cube_quantity(const nlohmann::json& item, std::string_view s,
                             std::string_view quantity)
{
    const auto edge = positive_decimal_member(item, "canh", s);
    if (!edge) {
        return edge;
    }
    // This may already be empty for a huge edge; the products below carry that on to
    // checked_measure.
    const auto face = times(*edge, *edge);
    if (quantity == "dien_tich_xung_quanh") {
        return checked_measure(times(decimal::from_i64(4), face));
    }
    if (quantity == "dien_tich_toan_phan") {
        return checked_measure(times(decimal::from_i64(6), face));
    }
    if (quantity == "the_tich") {
        return checked_measure(times(face, *edge));
    }
    return measure_fault(solid_quantity_invalid, quoted_form(quantity));
}

// Reads the three dimensions in the order dai, rong, cao and stops at the first bad one. The
// member "canh" plays no part here.
measure_result cuboid_quantity(const nlohmann::json& item, std::string_view s,
                               std::string_view quantity)
{
    const auto length = positive_decimal_member(item, "dai", s);
    if (!length) {
        return length;
    }
    const auto width = positive_decimal_member(item, "rong", s);
    if (!width) {
        return width;
    }
    const auto height = positive_decimal_member(item, "cao", s);
    if (!height) {
        return height;
    }
    const auto two = decimal::from_i64(2);
    // Base perimeter times height: for 4, 3 and 2 this is (4 + 3) × 2 × 2 = 28. If it overflows,
    // the volume below is unaffected, because it does not use this value.
    const auto lateral = times(times(plus(*length, *width), two), *height);
    if (quantity == "dien_tich_xung_quanh") {
        return checked_measure(lateral);
    }
    if (quantity == "dien_tich_toan_phan") {
        // Adds the top and bottom to the four sides: 28 + 2 × 4 × 3 = 52.
        return checked_measure(plus(lateral, times(times(two, *length), *width)));
    }
    if (quantity == "the_tich") {
        return checked_measure(times(times(*length, *width), *height));
    }
    return measure_fault(solid_quantity_invalid, quoted_form(quantity));
}

// Picks the formula set by shape, so an unknown shape is reported ahead of any bad dimension or
// quantity. It is also handed to check_measure_comparison as a callback, which ties its signature
// to what that function expects.
measure_result solid_quantity(const nlohmann::json& item, std::string_view s,
                              std::string_view shape, std::string_view quantity)
{
    if (shape == "lap_phuong") {
        return cube_quantity(item, s, quantity);
    }
    if (shape == "hop_chu_nhat") {
        return cuboid_quantity(item, s, quantity);
    }
    return measure_fault(solid_shape_invalid, quoted_form(shape));
}

} // namespace

item_result normalize_dem_khoi_don_vi(nlohmann::json& item, item_type)
{
    std::array<std::int64_t, 3> sides{};
    constexpr std::array<std::string_view, 3> names = {"a", "b", "c"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // An absent member and one that json_integer rejects, such as "3" or 3.0, end in the same
        // message.
        const auto* member = find_member(item, names[i]);
        const auto side = member ? json_integer(*member) : std::nullopt;
        if (!side) {
            return refuse(missing_dimension, names[i]);
        }
        sides[i] = *side;
    }
    const auto [a, b, c] = sides;
    // Runs only after all three sides are read, because the message prints them together. It has
    // to stay ahead of the multiplication, which could overflow on unchecked 64-bit sides.
    if (!std::ranges::all_of(sides, [](auto s) { return s >= 1 && s <= max_cubes_per_side; })) {
        return refuse(dimensions_out_of_range, a, b, c, max_cubes_per_side);
    }
    const auto expected = a * b * c;
    const auto answer = text_member(item, "answer");
    // The answer must be an integer text: "+24" is accepted, while " 24", "24.0" and the JSON
    // number 24 are not.
    const auto given = parse_i64(answer);
    if (!given) {
        return refuse(cube_count_unparsable, quoted_form(answer));
    }
    if (*given != expected) {
        return refuse(cube_count_wrong, quoted_form(answer), a, b, c, expected);
    }
    // The options are matched against the answer as written, not against the computed count, so
    // "+24" has to be offered as "+24".
    return require_offered_answer(item, "dem_khoi_don_vi", answer);
}

item_result normalize_the_tich_dien_tich_khoi(nlohmann::json& item, item_type type)
{
    // Lowercasing lets "KHÔNG NẮP" match the lowercase phrase table. The refusal quotes this
    // lowercased text, not the original spelling.
    const auto audio = to_lower_unicode(text_member(item, "audio"));
    // Comes before shape and mode are looked at, so a lidless box is refused in every mode,
    // comparisons included.
    if (const auto phrase = first_word_in(audio, no_lid_phrases)) {
        return refuse(no_lid, quoted_form(*phrase), quoted_form(*phrase), quoted_form(audio));
    }
    const std::string shape(text_member(item, "shape"));
    const std::string mode(text_member(item, "mode"));
    if (mode == "so_sanh") {
        // An empty text, which is also what a JSON number yields, means that no value was given
        // and solid B is measured instead. Blanks alone still count as given and are refused as
        // unparsable.
        const auto given_b = text_member(item, "gia_tri_b");
        if (auto checked = check_measure_comparison(
                item, type, "the_tich",
                given_b.empty() ? std::nullopt : std::optional<std::string>(given_b),
                solid_quantity);
            !checked) {
            return checked;
        }
    } else {
        // Outside comparisons the mode itself names the quantity, and the empty suffix reads the
        // plain member names.
        const auto value = solid_quantity(item, "", shape, mode);
        if (!value) {
            return refuse_measure(type, value.error(), solid_value_prefix, quoted_form(shape),
                                  quoted_form(mode));
        }
        if (auto checked = check_value_answer(item, type, *value, solid_answer_unparsable);
            !checked) {
            return checked;
        }
    }
    // Both branches end here, so a wrong answer is reported before a bad unit. On success the unit
    // is stored trimmed, " cm " becoming "cm".
    return normalize_length_unit(item, type);
}

item_result normalize_hinh_khai_trien(nlohmann::json& item, item_type)
{
    const auto net = text_member(item, "net_shape");
    const auto solid = net_solid(net);
    if (!solid) {
        return refuse(net_shape_invalid, quoted_form(net));
    }
    const auto answer = text_member(item, "answer");
    if (answer != *solid) {
        return refuse(net_answer_wrong, quoted_form(answer), quoted_form(net), *solid);
    }
    const auto options = string_options(item);
    // Checked before the answer is looked for among the options, so an unknown id is the fault
    // reported even when the answer is not offered either.
    if (const auto bad = std::ranges::find_if_not(options, is_solid_id); bad != options.end()) {
        return refuse(net_option_invalid, quoted_form(*bad));
    }
    if (auto offered = require_offered_answer(item, "hinh_khai_trien", answer); !offered) {
        return offered;
    }
    // Two equal entries satisfy the previous check, so distinct values are counted here: two times
    // "khoi_tru" gives a set of size 1. Repeats are tolerated as long as two different solids
    // remain.
    if (std::set<std::string>(options.begin(), options.end()).size() < 2) {
        return refuse(net_options_alike, text_list_form(options));
    }
    return {};
}

} // namespace quillamo::lessons
