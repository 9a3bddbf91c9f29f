/*
 * Validates the items on angles, line relations and circle labels and rewrites them in a normal
 * form, with one public function per item type. Each function reads members from the JSON, stops
 * at the first broken rule with a filled-in message, and otherwise writes the cleaned values back
 * into the same item. The angle and circle items end in a shared check that the answer is among
 * the options, while the two line items work out the right label themselves and demand it. Some
 * values are written before the last check, so a refused item may already be partly changed.
 */
#include "lessons/items/angle_line_items.hpp"

#include "lessons/checked_math.hpp"
#include "lessons/items/answer_options.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/option_lists.hpp"
#include "lessons/items/readers.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view label_invalid =
    R"m(item {} có "{}" ({}) không hợp lệ (cần 1 nhãn không rỗng, tối đa 3 ký tự, vd "O"))m";
// The placeholders of these templates are filled in order by the arguments of the matching refuse
// call, so a change to one needs a change to the other.
constexpr std::string_view goc_rays =
    R"m(item goc có "ray_labels" ({}) không hợp lệ (cần ĐÚNG 2 nhãn khác nhau, không rỗng, tối đa 3 ký tự, vd ["A","B"]))m";
constexpr std::string_view goc_ray_is_vertex =
    R"m(item goc có "ray_labels" ({}) trùng nhãn với "vertex_label" ({}))m";
// Shows the value as it stood in the document, not the rounded one, so the writer can find it.
constexpr std::string_view goc_angle =
    R"m(item goc có "angle_deg" ({}) không hợp lệ — phải là số nguyên trong [1, 180])m";
// Takes the rounded angle, the answer given and the class worked out from the angle, in that
// order.
constexpr std::string_view goc_class =
    R"m(item goc có "angle_deg" ({}°) nhưng "answer" ({}) không khớp phân loại đúng ({}))m";
// Used by more than one item type, so the type name is its argument instead of part of the text.
constexpr std::string_view no_options = R"m(item {} thiếu "options")m";
// The number shown counts the options that could be read as numbers, so it can be smaller than the
// length of the written array.
constexpr std::string_view tap_goc_count =
    R"m(item tap_goc có {} phần tử trong "options" — cần ĐÚNG 2-4 hình góc để bé so sánh/lựa chọn)m";
constexpr std::string_view tap_goc_range =
    R"m(item tap_goc có "options" ({}) chứa giá trị ngoài phạm vi [1, 180] độ)m";
constexpr std::string_view tap_goc_duplicates =
    R"m(item tap_goc có "options" ({}) chứa giá trị độ TRÙNG NHAU — 2 hình giống hệt nhau khiến bé không phân biệt được lựa chọn)m";
constexpr std::string_view relation_invalid =
    R"m(item quan_he_duong_thang có "relation" ({}) không hợp lệ — chỉ nhận "vuong_goc"/"song_song"/"cat_nhau")m";
constexpr std::string_view relation_option_count =
    R"m(item quan_he_duong_thang có {} phần tử trong "options" — cần ĐÚNG 2-3 nhãn để bé lựa chọn)m";
constexpr std::string_view relation_label_missing =
    R"m(item quan_he_duong_thang có "options" ({}) không chứa nhãn đúng ({}) ứng với "relation" ({}))m";
constexpr std::string_view relation_answer =
    R"m(item quan_he_duong_thang có "answer" ({}) sai — "relation"={} thì answer PHẢI = {})m";
constexpr std::string_view givens_invalid =
    R"m(item suy_luan_duong_thang có "given_a_b"/"given_b_c" ({}/{}) không hợp lệ — chỉ nhận "vuong_goc"/"song_song")m";
constexpr std::string_view inference_options =
    R"m(item suy_luan_duong_thang có "options" ({}) không hợp lệ — cần ĐÚNG 2 phần tử ["Vuông góc","Song song"])m";
constexpr std::string_view inference_answer =
    R"m(item suy_luan_duong_thang có "answer" ({}) sai — given_a_b={}, given_b_c={} thì quan hệ a-c PHẢI suy luận ra {} (quy tắc bắc cầu: giống nhau -> song song, khác nhau -> vuông góc))m";
constexpr std::string_view circle_diameter =
    R"m(item duong_tron_nhan có "diameter_points" ({}) không hợp lệ (cần đúng 2 nhãn khác nhau, không rỗng, tối đa 3 ký tự))m";
constexpr std::string_view circle_diameter_is_center =
    R"m(item duong_tron_nhan có "diameter_points" ({}) trùng nhãn với "center_label" ({}))m";
constexpr std::string_view circle_radius =
    R"m(item duong_tron_nhan có "radius_point" ({}) không hợp lệ (cần 1 nhãn không rỗng, tối đa 3 ký tự))m";
// The last placeholder lists the centre followed by the diameter points, when there are any.
constexpr std::string_view circle_radius_used =
    R"m(item duong_tron_nhan có "radius_point" ({}) trùng nhãn với "center_label"/"diameter_points" ({}))m";

struct relation_label_row {
    std::string_view relation;
    std::string_view label;
};

// Links the relation id of a document to the label a child sees. Options and answers are compared
// with these labels exactly, so a changed spelling or capital here makes existing items fail.
constexpr std::array<relation_label_row, 3> line_relation_labels = {{
    {"vuong_goc", "Vuông góc"},
    {"song_song", "Song song"},
    {"cat_nhau", "Cắt nhau"},
}};

// These four texts serve both to recognise an answer that names a class and as the result of
// angle_class, so the two uses cannot drift apart.
constexpr std::string_view acute = "Góc nhọn";
constexpr std::string_view right_angle = "Góc vuông";
constexpr std::string_view obtuse = "Góc tù";
constexpr std::string_view straight = "Góc bẹt";
constexpr std::array<std::string_view, 4> angle_class_labels = {acute, right_angle, obtuse,
                                                                straight};

constexpr std::int64_t min_degrees = 1;
constexpr std::int64_t right_degrees = 90;
constexpr std::int64_t max_degrees = 180;
// Counted in Unicode scalars, not bytes, so letters with Vietnamese marks are not penalised for
// their longer encoding.
constexpr std::size_t max_label_scalars = 3;

// Unicode scalar values of well-formed UTF-8: every byte but continuation bytes.
std::size_t scalar_count(std::string_view text)
{
    // Continuation bytes have the form 10xxxxxx, which the mask reduces to 0x80. "Đ" is C4 90: C4
    // gives C0 and counts, 90 gives 80 and does not, so the total is 1.
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U; }));
}

bool is_valid_label(std::string_view label)
{
    return !label.empty() && scalar_count(label) <= max_label_scalars;
}

bool are_two_different_labels(const std::vector<std::string>& labels)
{
    // The size test has to come first, since the element accesses after it rely on there being
    // two. The labels arrive trimmed, so "A" and " A " count as the same label.
    return labels.size() == 2 && is_valid_label(labels[0]) && is_valid_label(labels[1]) &&
           labels[0] != labels[1];
}

std::vector<std::string> member_trimmed_string_list(const nlohmann::json& item,
                                                    std::string_view name)
{
    const auto* member = find_member(item, name);
    // A missing member becomes an empty list, which then fails the two-label check, so absent and
    // malformed rays get the same message.
    return member ? trimmed_string_list(*member) : std::vector<std::string>{};
}

// Numeric elements rounded half away from zero; other elements skipped.
std::vector<std::int64_t> rounded_i64_list(const nlohmann::json* array)
{
    std::vector<std::int64_t> out;
    // A missing or non-array member yields an empty list, which tap_goc then reports as 0 options.
    if (array == nullptr || !array->is_array()) {
        return out;
    }
    for (const auto& element : *array) {
        if (auto number = lenient_f64(element)) {
            // Rounding comes before the range and duplicate checks, so 89.6 and 90 both become 90
            // and are refused as duplicates.
            out.push_back(saturating_round_to_i64(*number));
        }
    }
    return out;
}

// Empty when the member gives no number, which callers treat like a wrong value.
std::optional<std::int64_t> rounded_member(const nlohmann::json& item, std::string_view name)
{
    const auto number = number_member(item, name);
    return number ? std::optional(saturating_round_to_i64(*number)) : std::nullopt;
}

bool is_degree(std::int64_t value)
{
    return value >= min_degrees && value <= max_degrees;
}

// Expects degrees within 1 to 180. The two exact angles are taken out first, so the last line only
// has to split the rest at 90: 89 is acute, 91 and 179 are obtuse.
std::string_view angle_class(std::int64_t degrees)
{
    if (degrees == right_degrees) {
        return right_angle;
    }
    if (degrees == max_degrees) {
        return straight;
    }
    return degrees < right_degrees ? acute : obtuse;
}

// The returned view points into the constant table, so it stays valid after the call.
std::optional<std::string_view> relation_label(std::string_view relation)
{
    for (const auto& entry : line_relation_labels) {
        if (entry.relation == relation) {
            return entry.label;
        }
    }
    return std::nullopt;
}

// "cat_nhau" is left out because knowing that two lines merely cross does not settle how the outer
// two relate. Both ids accepted here must also have a row in line_relation_labels.
bool is_given_relation(std::string_view relation)
{
    return relation == "vuong_goc" || relation == "song_song";
}

// The trimmed text of a label member, or the label message.
std::expected<std::string, std::string> label_member(const nlohmann::json& item, item_type type,
                                                     std::string_view name)
{
    // The label is kept as a string of its own, so it remains usable when the caller overwrites
    // the member it came from.
    std::string label(trimmed(text_member(item, name)));
    if (!is_valid_label(label)) {
        return refuse(label_invalid, item_type_name(type), name, quoted_form(label));
    }
    return label;
}

// The options as strings (non-empty) and an answer among them; written back.
item_result normalize_text_choice(nlohmann::json& item, item_type type)
{
    const auto options = string_options(item);
    if (options.empty()) {
        return refuse(no_options, item_type_name(type));
    }
    // Copied out of the item because the same member is assigned again below.
    std::string answer(text_member(item, "answer"));
    if (!holds(options, answer)) {
        return refuse(answer_not_in_options, item_type_name(type), quoted_form(answer),
                      text_list_form(options));
    }
    // Nothing is written until both checks have passed, so a refusal here leaves options and
    // answer as they were.
    item["options"] = string_list_value(options);
    item["answer"] = std::move(answer);
    return {};
}

item_result check_angle_deg(nlohmann::json& item)
{
    const auto* member = find_member(item, "angle_deg");
    // The angle is optional: without it there is nothing to compare and the item goes on to the
    // options check.
    if (member == nullptr) {
        return {};
    }
    const auto degrees = rounded_member(item, "angle_deg");
    if (!degrees || !is_degree(*degrees)) {
        return refuse(goc_angle, json_value_form(*member));
    }
    // Stores the rounded integer, so "120.2" becomes 120. The class below is taken from this value
    // and not from the written one: 90.4 counts as a right angle.
    item["angle_deg"] = *degrees;
    const auto answer = text_member(item, "answer");
    // Only an answer that names one of the four classes is held against the angle. Any other
    // answer, for example the name of the angle, passes here and is left to the options check.
    if (std::ranges::find(angle_class_labels, answer) != angle_class_labels.end()) {
        const auto expected = angle_class(*degrees);
        if (answer != expected) {
            return refuse(goc_class, *degrees, quoted_form(answer), quoted_form(expected));
        }
    }
    return {};
}

} // namespace

item_result normalize_goc(nlohmann::json& item, item_type type)
{
    const auto vertex = label_member(item, type, "vertex_label");
    if (!vertex) {
        return std::unexpected(vertex.error());
    }
    const auto rays = member_trimmed_string_list(item, "ray_labels");
    if (!are_two_different_labels(rays)) {
        return refuse(goc_rays, text_list_form(rays));
    }
    // A ray named like the vertex would make two points of the drawing share one label, so the
    // vertex has to be read before the rays can be accepted.
    if (holds(rays, *vertex)) {
        return refuse(goc_ray_is_vertex, text_list_form(rays), quoted_form(*vertex));
    }
    item["vertex_label"] = *vertex;
    item["ray_labels"] = string_list_value(rays);
    // Runs before the options check, so an item with both a wrong class and an unlisted answer
    // reports the class.
    if (auto checked = check_angle_deg(item); !checked) {
        return checked;
    }
    return normalize_text_choice(item, type);
}

item_result normalize_tap_goc(nlohmann::json& item, item_type)
{
    const auto degrees = rounded_i64_list(find_member(item, "options"));
    if (degrees.size() < 2 || degrees.size() > 4) {
        return refuse(tap_goc_count, degrees.size());
    }
    // The whole list is refused for one value out of range; nothing is dropped or clamped.
    if (!std::ranges::all_of(degrees, is_degree)) {
        return refuse(tap_goc_range, integer_list_form(degrees));
    }
    // Sorting brings equal values next to each other: 120, 60, 120 becomes 60, 120, 120. It works
    // on a copy because the written order is still needed for the messages and for the options
    // stored below.
    auto distinct = degrees;
    std::ranges::sort(distinct);
    if (std::ranges::adjacent_find(distinct) != distinct.end()) {
        return refuse(tap_goc_duplicates, integer_list_form(degrees));
    }
    // The answer is rounded the same way as the options, so "90" matches an option 90 whichever of
    // them was text.
    const auto answer = rounded_member(item, "answer");
    if (!answer || std::ranges::find(degrees, *answer) == degrees.end()) {
        return refuse(answer_not_in_options, "tap_goc", optional_integer_form(answer),
                      integer_list_form(degrees));
    }
    // Options and answer are both stored as integers, even if the document had them as text or
    // decimals.
    item["options"] = i64_list_value(degrees);
    item["answer"] = *answer;
    return {};
}

item_result normalize_quan_he_duong_thang(nlohmann::json& item, item_type)
{
    const std::string relation(text_member(item, "relation"));
    // The relation alone fixes the right label; the options and the answer are then tested against
    // it. For "song_song" both must contain or equal "Song song".
    const auto label = relation_label(relation);
    if (!label) {
        return refuse(relation_invalid, quoted_form(relation));
    }
    const auto options = string_options(item);
    if (options.size() < 2 || options.size() > 3) {
        return refuse(relation_option_count, options.size());
    }
    // Checked before the answer, so a list that lacks the right label is reported as such and not
    // as a wrong answer.
    if (!holds(options, *label)) {
        return refuse(relation_label_missing, text_list_form(options), quoted_form(*label),
                      quoted_form(relation));
    }
    const auto answer = text_member(item, "answer");
    if (answer != *label) {
        return refuse(relation_answer, quoted_form(answer), quoted_form(relation),
                      quoted_form(*label));
    }
    item["relation"] = relation;
    item["options"] = string_list_value(options);
    item["answer"] = std::string(*label);
    return {};
}

item_result normalize_suy_luan_duong_thang(nlohmann::json& item, item_type)
{
    const std::string a_b(text_member(item, "given_a_b"));
    const std::string b_c(text_member(item, "given_b_c"));
    if (!is_given_relation(a_b) || !is_given_relation(b_c)) {
        return refuse(givens_invalid, quoted_form(a_b), quoted_form(b_c));
    }
    // Two equal givens make a and c parallel, two different ones make them perpendicular: a
    // parallel to b and b perpendicular to c gives "Vuông góc". The dereference relies on both ids
    // being in the label table.
    const auto expected = *relation_label(a_b == b_c ? "song_song" : "vuong_goc");
    const auto options = string_options(item);
    // Exactly two options with both labels present means the list is that pair and nothing else;
    // either order is accepted.
    if (options.size() != 2 || !holds(options, "Vuông góc") || !holds(options, "Song song")) {
        return refuse(inference_options, text_list_form(options));
    }
    const auto answer = text_member(item, "answer");
    if (answer != expected) {
        return refuse(inference_answer, quoted_form(answer), quoted_form(a_b), quoted_form(b_c),
                      quoted_form(expected));
    }
    item["given_a_b"] = a_b;
    item["given_b_c"] = b_c;
    item["options"] = string_list_value(options);
    item["answer"] = std::string(expected);
    return {};
}

item_result normalize_duong_tron_nhan(nlohmann::json& item, item_type type)
{
    const auto center = label_member(item, type, "center_label");
    if (!center) {
        return std::unexpected(center.error());
    }
    // Collects the labels already taken, so the radius point can be compared with the centre and,
    // if given, both ends of the diameter.
    std::vector<std::string> used = {*center};
    // The diameter is optional. A missing member or one that is not an array skips this block and
    // is left in the item as it stands.
    if (const auto* diameter = find_member(item, "diameter_points");
        diameter && diameter->is_array()) {
        const auto points = trimmed_string_list(*diameter);
        if (!are_two_different_labels(points)) {
            return refuse(circle_diameter, text_list_form(points));
        }
        if (holds(points, *center)) {
            return refuse(circle_diameter_is_center, text_list_form(points), quoted_form(*center));
        }
        // Must come before the radius check: with centre O and diameter A, B, the radius point "A"
        // is refused and "M" is accepted.
        used.insert(used.end(), points.begin(), points.end());
        item["diameter_points"] = string_list_value(points);
    }
    // Likewise optional: a value that is not a string is passed over, but an empty string enters
    // the block and is refused as a label.
    if (const auto* radius = find_member(item, "radius_point"); radius && radius->is_string()) {
        const std::string point(trimmed(radius->get_ref<const std::string&>()));
        if (!is_valid_label(point)) {
            return refuse(circle_radius, quoted_form(point));
        }
        if (holds(used, point)) {
            return refuse(circle_radius_used, quoted_form(point), text_list_form(used));
        }
        item["radius_point"] = point;
    }
    item["center_label"] = *center;
    // The answer is checked only for being among the options; it is not compared with the circle's
    // labels.
    return normalize_text_choice(item, type);
}

} // namespace quillamo::lessons
