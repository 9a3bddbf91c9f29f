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
constexpr std::string_view unknown_type_message = "type item không hợp lệ: {}";
// The dispatch table: one line per type. The switch has no default, so the
// compiler names any type left without a line; a value outside the enumeration
// (only a cast can make one) has no rule.
constexpr ItemRule rule_for(ItemType type)
{
    switch (type) {
    case ItemType::tap_count:
        return normalize_tap_count;
    case ItemType::tap_bigger:
        return normalize_tap_bigger_smaller;
    case ItemType::tap_smaller:
        return normalize_tap_bigger_smaller;
    case ItemType::choose_sign:
        return normalize_choose_sign;
    case ItemType::drag_number:
        return normalize_drag_number;
    case ItemType::drag_group:
        return normalize_drag_group;
    case ItemType::match_pairs:
        return normalize_match_pairs;
    case ItemType::tap_shape:
        return normalize_tap_shape;
    case ItemType::ghep_hinh:
        return normalize_ghep_hinh;
    case ItemType::xem_gio:
        return normalize_xem_gio;
    case ItemType::tap_text:
        return normalize_tap_text;
    case ItemType::so_sanh_do_dai:
        return normalize_so_sanh_do_dai;
    case ItemType::do_do_dai:
        return normalize_do_do_dai;
    case ItemType::tia_so:
        return normalize_tia_so;
    case ItemType::doc_can:
        return normalize_dial_reading;
    case ItemType::doc_binh_dong:
        return normalize_dial_reading;
    case ItemType::so_sanh_can:
        return normalize_so_sanh_can;
    case ItemType::bar_model:
        return normalize_bar_model;
    case ItemType::mul_array:
        return normalize_mul_array;
    case ItemType::bieu_do_tranh:
        return normalize_bieu_do_tranh;
    case ItemType::phan_so:
        return normalize_phan_so;
    case ItemType::bien_doi_phan_so:
        return normalize_bien_doi_phan_so;
    case ItemType::phep_tinh_phan_so:
        return normalize_phep_tinh_phan_so;
    case ItemType::so_do_diem:
        return normalize_so_do_diem;
    case ItemType::duong_tron_nhan:
        return normalize_duong_tron_nhan;
    case ItemType::goc:
        return normalize_goc;
    case ItemType::tap_goc:
        return normalize_tap_goc;
    case ItemType::quan_he_duong_thang:
        return normalize_quan_he_duong_thang;
    case ItemType::suy_luan_duong_thang:
        return normalize_suy_luan_duong_thang;
    case ItemType::so_sanh_hinh:
        return normalize_so_sanh_hinh;
    case ItemType::tim_x:
        return normalize_tim_x;
    case ItemType::nhiet_ke:
        return normalize_nhiet_ke;
    case ItemType::bieu_thuc:
        return normalize_bieu_thuc;
    case ItemType::bieu_thuc_chu:
        return normalize_bieu_thuc_chu;
    case ItemType::hinh_luoi:
        return normalize_hinh_luoi;
    case ItemType::da_giac_canh:
        return normalize_da_giac_canh;
    case ItemType::tien_viet_nam:
        return normalize_tien_viet_nam;
    case ItemType::so_thap_phan:
        return normalize_so_thap_phan;
    case ItemType::phep_tinh_thap_phan:
        return normalize_phep_tinh_thap_phan;
    case ItemType::dien_tich_hinh:
        return normalize_dien_tich_hinh;
    case ItemType::ti_so:
        return normalize_ti_so;
    case ItemType::ti_so_phan_tram:
        return normalize_ti_so_phan_tram;
    case ItemType::gia_tri_phan_tram:
        return normalize_gia_tri_phan_tram;
    case ItemType::tim_hai_so_tu_ti_so:
        return normalize_tim_hai_so_tu_ti_so;
    case ItemType::dem_khoi_don_vi:
        return normalize_dem_khoi_don_vi;
    case ItemType::the_tich_dien_tich_khoi:
        return normalize_the_tich_dien_tich_khoi;
    case ItemType::hinh_khai_trien:
        return normalize_hinh_khai_trien;
    case ItemType::so_do_thoi_gian:
        return normalize_so_do_thoi_gian;
    case ItemType::bai_toan_3_dai_luong:
        return normalize_bai_toan_3_dai_luong;
    }
    return nullptr;
}

} // namespace

std::expected<nlohmann::json, std::string> normalize_item(nlohmann::json item)
{
    const auto* type_value = find_member(item, "type");
    if (type_value == nullptr || !type_value->is_string()) {
        return std::unexpected(std::string(missing_type_message));
    }
    const auto& type_text = type_value->get_ref<const std::string&>();
    const auto type = item_type_from_name(type_text);
    const auto rule = type ? rule_for(*type) : nullptr;
    if (rule == nullptr) {
        return refuse(unknown_type_message, type_text);
    }
    if (auto result = rule(item, *type); !result) {
        return std::unexpected(std::move(result.error()));
    }
    return item;
}

} // namespace quillamo::lessons
