/*
 * Checks three kinds of geometry exercise by working out the right answer and refusing an item
 * whose stored answer differs. Each normalize function reads the members leniently, validates
 * them, computes the expected answer and stores the cleaned values back into the item. The
 * comparison kind takes its answer from a table of shape properties, while the grid and polygon
 * kinds compute a number and share one last step for answer and options. The first failing check
 * decides the message, so the order of the checks is part of the behaviour.
 */
#include "lessons/items/plane_figure_items.hpp"

#include "lessons/checked_math.hpp"
#include "lessons/items/answer_options.hpp"
#include "lessons/items/message_forms.hpp"
#include "lessons/items/readers.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quillamo::lessons {

namespace {

// The family's messages.
constexpr std::string_view same_shape =
    R"m(item so_sanh_hinh có "shape_a"="shape_b"=({}) — so sánh 1 hình với chính nó là vô nghĩa)m";
// Serves both shapes: the first placeholder takes the member name, shape_a or shape_b. The
// accepted names are spelled out in the text, so they must change together with shape_properties.
constexpr std::string_view so_sanh_hinh_shape_invalid =
    R"m(item so_sanh_hinh có "{}" ({}) không hợp lệ — chỉ nhận tam_giac/vuong/chu_nhat/tu_giac/hinh_binh_hanh/hinh_thoi (hình có khái niệm cạnh/góc rõ ràng))m";
constexpr std::string_view property_invalid =
    R"m(item so_sanh_hinh có "property" ({}) không hợp lệ — chỉ nhận so_canh/canh_bang_nhau/co_goc_vuong/canh_doi_song_song)m";
constexpr std::string_view so_sanh_hinh_options =
    R"m(item so_sanh_hinh có "options" ({}) không hợp lệ — cần ĐÚNG 2 phần tử ["Giống nhau","Khác nhau"])m";
constexpr std::string_view so_sanh_hinh_answer =
    R"m(item so_sanh_hinh có "answer" ({}) sai — so "{}" giữa {} và {} thực ra PHẢI là {})m";
constexpr std::string_view grid_size =
    R"m(item hinh_luoi có "rows" ({})/"cols" ({}) không hợp lệ (cần 2 số nguyên trong [1, 10]))m";
constexpr std::string_view grid_mode =
    R"m(item hinh_luoi có "mode" ({}) không hợp lệ (chỉ nhận "area" hoặc "perimeter"))m";
constexpr std::string_view grid_answer =
    R"m(item hinh_luoi có "answer" ({}) không khớp giá trị thật của rows={}, cols={}, mode={} (cần = {}))m";
constexpr std::string_view polygon_shape =
    R"m(item da_giac_canh có "shape" ({}) không hợp lệ (chỉ nhận tam_giac/tu_giac/chu_nhat/vuong))m";
constexpr std::string_view polygon_sides =
    R"m(item da_giac_canh (shape={}) có "side_lengths" ({}) không hợp lệ (cần ĐÚNG {} số nguyên dương))m";
constexpr std::string_view triangle_inequality =
    R"m(item da_giac_canh (tam_giac) có side_lengths {} KHÔNG dựng được tam giác thật (vi phạm bất đẳng thức tam giác: 1 cạnh phải nhỏ hơn tổng 2 cạnh còn lại))m";
constexpr std::string_view square_sides =
    R"m(item da_giac_canh (vuong) có side_lengths {} không hợp lệ (hình vuông cần cả 4 cạnh bằng nhau))m";
constexpr std::string_view rectangle_sides =
    R"m(item da_giac_canh (chu_nhat) có side_lengths {} không hợp lệ (cần cạnh đối bằng nhau: [0]=[2] và [1]=[3], thứ tự [trên,phải,dưới,trái]))m";
constexpr std::string_view polygon_unit =
    R"m(item da_giac_canh thiếu "unit" (đơn vị đo, vd "cm"))m";
constexpr std::string_view polygon_answer =
    R"m(item da_giac_canh có "answer" ({}) sai — chu vi thật (tổng side_lengths) phải = {})m";

// Compared exactly with the option and answer texts, and also the form in which the answer is
// stored.
constexpr std::string_view same = "Giống nhau";
constexpr std::string_view different = "Khác nhau";

struct shape_property_row {
    std::string_view shape;
    int side_count;
    bool equal_sides;
    bool right_angle;
    bool parallel_opposite_sides;
};

// A flag is true only if it holds for every figure of that name, so chu_nhat has equal_sides false
// even though some rectangles are squares.
constexpr std::array<shape_property_row, 6> shape_properties = {{
    {"tam_giac", 3, false, false, false},
    {"vuong", 4, true, true, true},
    {"chu_nhat", 4, false, true, true},
    {"tu_giac", 4, false, false, false},
    {"hinh_binh_hanh", 4, false, false, true},
    {"hinh_thoi", 4, true, false, true},
}};

// Names outside this list are refused before property_value is called, which has no case for an
// unknown name.
constexpr std::array<std::string_view, 4> property_names = {"so_canh", "canh_bang_nhau",
                                                            "co_goc_vuong", "canh_doi_song_song"};

// Both limits are inclusive and are repeated as [1, 10] in the text of grid_size.
constexpr std::int64_t min_grid_side = 1;
constexpr std::int64_t max_grid_side = 10;

const shape_property_row* properties_of(std::string_view shape)
{
    const auto* found = std::ranges::find(shape_properties, shape, &shape_property_row::shape);
    // The pointer leads into the constexpr table, so it stays valid for the whole run; null means
    // an unknown shape.
    return found == shape_properties.end() ? nullptr : found;
}

// The value of `property` (one of property_names) as a number, for comparing two shapes.
int property_value(const shape_property_row& shape, std::string_view property)
{
    if (property == "so_canh") {
        return shape.side_count;
    }
    if (property == "canh_bang_nhau") {
        return shape.equal_sides ? 1 : 0;
    }
    if (property == "co_goc_vuong") {
        return shape.right_angle ? 1 : 0;
    }
    // Handles canh_doi_song_song, but any other name would land here too, so the caller must check
    // `property` first.
    return shape.parallel_opposite_sides ? 1 : 0;
}

std::vector<std::int64_t> member_i64_list(const nlohmann::json& item, std::string_view name)
{
    const auto* member = find_member(item, name);
    return member ? lenient_i64_list(*member) : std::vector<std::int64_t>{};
}

bool is_grid_side(std::optional<std::int64_t> value)
{
    return value && *value >= min_grid_side && *value <= max_grid_side;
}

// Checks the integer answer against `expected`, then the options; writes both back.
item_result check_integer_answer_and_options(nlohmann::json& item, item_type type,
                                             std::int64_t expected)
{
    // Both callers have already compared the answer with `expected`, so this store only turns
    // forms such as "12" or 14.9 into a plain integer.
    item["answer"] = expected;
    return check_integer_options(item, type, expected);
}

// Each side smaller than the sum of the other two; a sum beyond 64 bits fails too.
bool is_real_triangle(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // For 2, 3, 4 the sums 6, 5 and 7 exceed 3, 4 and 2. For 2, 3, 5 the sum 2 + 3 only equals 5,
    // and the strict comparison rejects that flat triangle.
    const auto a_c = checked_add(a, c);
    const auto b_a = checked_add(b, a);
    const auto c_b = checked_add(c, b);
    return a_c && b_a && c_b && *a_c > b && *b_a > c && *c_b > a;
}

// Indexes `sides` without a bounds check, so the caller must first ensure three entries for
// tam_giac and four for the other shapes. tu_giac matches none of the conditions and passes.
item_result check_polygon_sides(std::string_view shape, const std::vector<std::int64_t>& sides)
{
    if (shape == "tam_giac" && !is_real_triangle(sides[0], sides[1], sides[2])) {
        return refuse(triangle_inequality, integer_list_form(sides));
    }
    // The count includes sides[0] itself: [4, 4, 4, 5] gives 3 and is refused.
    if (shape == "vuong" && std::ranges::count(sides, sides[0]) != 4) {
        return refuse(square_sides, integer_list_form(sides));
    }
    // Only opposite sides are compared, so four equal sides also pass as chu_nhat.
    if (shape == "chu_nhat" && (sides[0] != sides[2] || sides[1] != sides[3])) {
        return refuse(rectangle_sides, integer_list_form(sides));
    }
    return {};
}

// Adds step by step and gives up at the first sum that leaves the 64-bit range. An empty span
// gives 0.
std::optional<std::int64_t> checked_sum(std::span<const std::int64_t> values)
{
    std::int64_t sum = 0;
    for (const auto value : values) {
        const auto next = checked_add(sum, value);
        if (!next) {
            return std::nullopt;
        }
        sum = *next;
    }
    return sum;
}

} // namespace

item_result normalize_so_sanh_hinh(nlohmann::json& item, item_type)
{
    // Owned copies, because the same members of `item` are assigned further down.
    const std::string a(text_member(item, "shape_a"));
    const std::string b(text_member(item, "shape_b"));
    // Comes before the table lookup, so an unknown shape compared with itself gets this message
    // and not the one about invalid names.
    if (a == b) {
        return refuse(same_shape, quoted_form(a));
    }
    const auto* properties_a = properties_of(a);
    if (properties_a == nullptr) {
        return refuse(so_sanh_hinh_shape_invalid, "shape_a", quoted_form(a));
    }
    const auto* properties_b = properties_of(b);
    if (properties_b == nullptr) {
        return refuse(so_sanh_hinh_shape_invalid, "shape_b", quoted_form(b));
    }
    const std::string property(text_member(item, "property"));
    if (std::ranges::find(property_names, property) == property_names.end()) {
        return refuse(property_invalid, quoted_form(property));
    }
    // Two shapes that both lack a property count as the same: tam_giac and tu_giac are both 0 for
    // canh_doi_song_song.
    const auto expected =
        property_value(*properties_a, property) == property_value(*properties_b, property)
            ? same
            : different;
    const auto options = string_options(item);
    // Size 2 together with both texts present means exactly one of each, in either order; a
    // duplicated text fails one of the lookups.
    if (options.size() != 2 || !holds(options, same) || !holds(options, different)) {
        return refuse(so_sanh_hinh_options, text_list_form(options));
    }
    const auto answer = text_member(item, "answer");
    if (answer != expected) {
        return refuse(so_sanh_hinh_answer, quoted_form(answer), property, quoted_form(a),
                      quoted_form(b), quoted_form(expected));
    }
    // Nothing is assigned before this point, so a refused comparison leaves the item as it was.
    item["shape_a"] = a;
    item["shape_b"] = b;
    item["property"] = property;
    item["options"] = string_list_value(options);
    item["answer"] = std::string(expected);
    return {};
}

item_result normalize_hinh_luoi(nlohmann::json& item, item_type type)
{
    const auto rows = integer_member(item, "rows");
    const auto cols = integer_member(item, "cols");
    // A member that could not be read is an empty optional and fails here too, which makes the
    // dereferences below valid.
    if (!is_grid_side(cols) || !is_grid_side(rows)) {
        return refuse(grid_size, optional_integer_form(rows), optional_integer_form(cols));
    }
    item["rows"] = *rows;
    item["cols"] = *cols;
    const std::string mode(text_member(item, "mode"));
    // With sides of at most 10, the area stays within 100 and the perimeter within 40, so plain
    // arithmetic cannot overflow.
    std::int64_t expected = 0;
    if (mode == "area") {
        expected = *rows * *cols;
    } else if (mode == "perimeter") {
        expected = 2 * (*rows + *cols);
    } else {
        return refuse(grid_mode, quoted_form(mode));
    }
    const auto answer = integer_member(item, "answer");
    // An empty optional never equals a number, so a missing or unreadable answer is refused here
    // as well.
    if (answer != expected) {
        return refuse(grid_answer, optional_integer_form(answer), *rows, *cols, quoted_form(mode),
                      expected);
    }
    return check_integer_answer_and_options(item, type, expected);
}

item_result normalize_da_giac_canh(nlohmann::json& item, item_type type)
{
    const std::string shape(text_member(item, "shape"));
    if (shape != "vuong" && shape != "tu_giac" && shape != "tam_giac" && shape != "chu_nhat") {
        return refuse(polygon_shape, quoted_form(shape));
    }
    const auto sides = member_i64_list(item, "side_lengths");
    // The shape is already one of the four accepted names, so everything but tam_giac has four
    // sides.
    const std::size_t count = shape == "tam_giac" ? 3 : 4;
    // Must precede check_polygon_sides, which relies on the count. An entry dropped by the lenient
    // reader shortens the list and is caught here.
    if (sides.size() != count || !std::ranges::all_of(sides, [](auto s) { return s > 0; })) {
        return refuse(polygon_sides, quoted_form(shape), integer_list_form(sides), count);
    }
    if (auto checked = check_polygon_sides(shape, sides); !checked) {
        return checked;
    }
    item["shape"] = shape;
    item["side_lengths"] = i64_list_value(sides);
    // Trimmed before the test, so a unit made only of spaces counts as missing.
    const std::string unit(trimmed(text_member(item, "unit")));
    if (unit.empty()) {
        return refuse(polygon_unit);
    }
    item["unit"] = unit;
    // Every side is positive, so a partial sum that overflows means the full perimeter does too.
    const auto perimeter = checked_sum(sides);
    if (!perimeter) {
        return refuse_too_large(type);
    }
    const auto answer = integer_member(item, "answer");
    if (answer != *perimeter) {
        return refuse(polygon_answer, optional_integer_form(answer), *perimeter);
    }
    return check_integer_answer_and_options(item, type, *perimeter);
}

} // namespace quillamo::lessons
