#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillamo::lessons {

// The kinds of exercise, in response-schema order.
enum class item_type {
    tap_count,
    tap_bigger,
    tap_smaller,
    choose_sign,
    drag_number,
    drag_group,
    match_pairs,
    tap_shape,
    ghep_hinh,
    xem_gio,
    tap_text,
    so_sanh_do_dai,
    do_do_dai,
    tia_so,
    doc_can,
    doc_binh_dong,
    so_sanh_can,
    bar_model,
    mul_array,
    bieu_do_tranh,
    phan_so,
    bien_doi_phan_so,
    phep_tinh_phan_so,
    so_do_diem,
    duong_tron_nhan,
    goc,
    tap_goc,
    quan_he_duong_thang,
    suy_luan_duong_thang,
    so_sanh_hinh,
    tim_x,
    nhiet_ke,
    bieu_thuc,
    bieu_thuc_chu,
    hinh_luoi,
    da_giac_canh,
    tien_viet_nam,
    so_thap_phan,
    phep_tinh_thap_phan,
    dien_tich_hinh,
    ti_so,
    ti_so_phan_tram,
    gia_tri_phan_tram,
    tim_hai_so_tu_ti_so,
    dem_khoi_don_vi,
    the_tich_dien_tich_khoi,
    hinh_khai_trien,
    so_do_thoi_gian,
    bai_toan_3_dai_luong,
};

inline constexpr std::size_t item_type_count = 49;

// The document's name of the type, e.g. "tap_count".
std::string_view item_type_name(item_type type);

// Exact, case-sensitive match of a document's `type` text.
std::optional<item_type> item_type_from_name(std::string_view name);

} // namespace quillamo::lessons
