/*
 * Takes one lesson item as JSON, finds the rule that belongs to its "type" text and lets that rule
 * check and rewrite the item in place. Control runs from the JSON text to an enumeration value,
 * from there through a switch to a function pointer, and then into one of the item families. A
 * type that is absent or not text, a name that is not known and a refusal by the rule all come
 * back as an error string; otherwise the caller gets the rewritten item. Nothing is kept between
 * calls.
 */
#include "lessons/items/normalize_item.hpp"

#include "lessons/items/angle_line_items.hpp"
#include "lessons/items/area_perimeter_items.hpp"
#include "lessons/items/chart_items.hpp"
#include "lessons/items/counting_items.hpp"
#include "lessons/items/decimal_items.hpp"
#include "lessons/items/equation_items.hpp"
#include "lessons/items/fraction_items.hpp"
#include "lessons/items/item_rule.hpp"
#include "lessons/items/measurement_items.hpp"
#include "lessons/items/money_items.hpp"
#include "lessons/items/number_line_items.hpp"
#include "lessons/items/plane_figure_items.hpp"
#include "lessons/items/ratio_items.hpp"
#include "lessons/items/readers.hpp"
#include "lessons/items/shape_text_items.hpp"
#include "lessons/items/solid_items.hpp"

namespace quillamo::lessons {

namespace {

constexpr std::string_view missing_type_message = "item thiếu field type";
// The mark takes the type text as it was read, so the sender sees the exact spelling that was
// refused.
constexpr std::string_view unknown_type_message = "type item không hợp lệ: {}";
// The dispatch table: one line per type. The switch has no default, so the
// compiler names any type left without a line; a value outside the enumeration
// (only a cast can make one) has no rule.
constexpr item_rule rule_for(item_type type)
{
    switch (type) {
    case item_type::tap_count:
        return normalize_tap_count;
    // tap_bigger and tap_smaller share one function; the item_type that normalize_item passes as
    // second argument tells it which of the two it has been given.
    case item_type::tap_bigger:
        return normalize_tap_bigger_smaller;
    case item_type::tap_smaller:
        return normalize_tap_bigger_smaller;
    case item_type::choose_sign:
        return normalize_choose_sign;
    case item_type::drag_number:
        return normalize_drag_number;
    case item_type::drag_group:
        return normalize_drag_group;
    case item_type::match_pairs:
        return normalize_match_pairs;
    case item_type::tap_shape:
        return normalize_tap_shape;
    case item_type::ghep_hinh:
        return normalize_ghep_hinh;
    case item_type::xem_gio:
        return normalize_xem_gio;
    case item_type::tap_text:
        return normalize_tap_text;
    case item_type::so_sanh_do_dai:
        return normalize_so_sanh_do_dai;
    case item_type::do_do_dai:
        return normalize_do_do_dai;
    case item_type::tia_so:
        return normalize_tia_so;
    // As with the tap pair above, doc_can and doc_binh_dong run through the same function and
    // differ there by the type argument.
    case item_type::doc_can:
        return normalize_dial_reading;
    case item_type::doc_binh_dong:
        return normalize_dial_reading;
    case item_type::so_sanh_can:
        return normalize_so_sanh_can;
    case item_type::bar_model:
        return normalize_bar_model;
    case item_type::mul_array:
        return normalize_mul_array;
    case item_type::bieu_do_tranh:
        return normalize_bieu_do_tranh;
    case item_type::phan_so:
        return normalize_phan_so;
    case item_type::bien_doi_phan_so:
        return normalize_bien_doi_phan_so;
    case item_type::phep_tinh_phan_so:
        return normalize_phep_tinh_phan_so;
    case item_type::so_do_diem:
        return normalize_so_do_diem;
    case item_type::duong_tron_nhan:
        return normalize_duong_tron_nhan;
    case item_type::goc:
        return normalize_goc;
    case item_type::tap_goc:
        return normalize_tap_goc;
    case item_type::quan_he_duong_thang:
        return normalize_quan_he_duong_thang;
    case item_type::suy_luan_duong_thang:
        return normalize_suy_luan_duong_thang;
    case item_type::so_sanh_hinh:
        return normalize_so_sanh_hinh;
    case item_type::tim_x:
        return normalize_tim_x;
    case item_type::nhiet_ke:
        return normalize_nhiet_ke;
    case item_type::bieu_thuc:
        return normalize_bieu_thuc;
    case item_type::bieu_thuc_chu:
        return normalize_bieu_thuc_chu;
    case item_type::hinh_luoi:
        return normalize_hinh_luoi;
    case item_type::da_giac_canh:
        return normalize_da_giac_canh;
    case item_type::tien_viet_nam:
        return normalize_tien_viet_nam;
    case item_type::so_thap_phan:
        return normalize_so_thap_phan;
    case item_type::phep_tinh_thap_phan:
        return normalize_phep_tinh_thap_phan;
    case item_type::dien_tich_hinh:
        return normalize_dien_tich_hinh;
    case item_type::ti_so:
        return normalize_ti_so;
    case item_type::ti_so_phan_tram:
        return normalize_ti_so_phan_tram;
    case item_type::gia_tri_phan_tram:
        return normalize_gia_tri_phan_tram;
    case item_type::tim_hai_so_tu_ti_so:
        return normalize_tim_hai_so_tu_ti_so;
    case item_type::dem_khoi_don_vi:
        return normalize_dem_khoi_don_vi;
    case item_type::the_tich_dien_tich_khoi:
        return normalize_the_tich_dien_tich_khoi;
    case item_type::hinh_khai_trien:
        return normalize_hinh_khai_trien;
    case item_type::so_do_thoi_gian:
        return normalize_so_do_thoi_gian;
    case item_type::bai_toan_3_dai_luong:
        return normalize_bai_toan_3_dai_luong;
    }
    return nullptr;
}

} // namespace

std::expected<nlohmann::json, std::string> normalize_item(nlohmann::json item)
{
    // The two conditions need this order: the pointer is null when the member is absent, and a
    // "type" that is a number or null gets the same message as an absent one.
    const auto* type_value = find_member(item, "type");
    if (type_value == nullptr || !type_value->is_string()) {
        return std::unexpected(std::string(missing_type_message));
    }
    // This is a reference into item, not a copy. It is used only before the rule runs, so no
    // change the rule makes to item can disturb it. get_ref throws on a value that is not a
    // string, which the check above rules out.
    const auto& type_text = type_value->get_ref<const std::string&>();
    const auto type = item_type_from_name(type_text);
    // Two failures meet in one null pointer: a name without an enumeration value and a value
    // without a line in the table. A non-null rule therefore implies that type holds a value,
    // which the dereference in the call below relies on.
    const auto rule = type ? rule_for(*type) : nullptr;
    if (rule == nullptr) {
        return refuse(unknown_type_message, type_text);
    }
    // The rule changes item directly and may already have written some members when it refuses.
    // That does no harm, because item is this function's own parameter and only the error string
    // leaves on this path.
    if (auto result = rule(item, *type); !result) {
        return std::unexpected(std::move(result.error()));
    }
    // Members the rule did not write go back just as they came in, unknown ones included.
    return item;
}

} // namespace quillamo::lessons
