#pragma once

// Which item types a lesson of grade 4 or 5 may use, by its topic and lesson
// numbers. The lists of grades 1 to 3 are written into their templates.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillamo::generation {

inline constexpr std::string_view grade4_base_types =
    "tap_count, tap_bigger, tap_smaller, choose_sign, drag_number, drag_group, match_pairs, "
    "tap_text";
inline constexpr std::string_view grade5_base_types =
    "tap_count, tap_bigger, tap_smaller, choose_sign, drag_number, drag_group, match_pairs, "
    "tap_text, tia_so, bieu_thuc, tim_x";
inline constexpr std::string_view grade4_review_types_a =
    "bar_model, bieu_thuc, bieu_thuc_chu, goc, tap_goc, quan_he_duong_thang, "
    "suy_luan_duong_thang, so_sanh_hinh, tap_shape, ghep_hinh, tia_so, tim_x, da_giac_canh, "
    "hinh_luoi, doc_can, doc_binh_dong, nhiet_ke, so_do_diem, duong_tron_nhan, xem_gio, "
    "so_sanh_can";
inline constexpr std::string_view grade4_review_types_b =
    "bar_model, bieu_thuc, bieu_thuc_chu, goc, tap_goc, quan_he_duong_thang, "
    "suy_luan_duong_thang, so_sanh_hinh, tap_shape, ghep_hinh, tia_so, tim_x, da_giac_canh, "
    "hinh_luoi, doc_can, doc_binh_dong, nhiet_ke, so_do_diem, duong_tron_nhan, xem_gio, "
    "so_sanh_can, bieu_do_tranh, phan_so, bien_doi_phan_so, phep_tinh_phan_so, tien_viet_nam";
inline constexpr std::string_view grade5_review_types =
    "bar_model, bieu_thuc, bieu_thuc_chu, goc, tap_goc, quan_he_duong_thang, "
    "suy_luan_duong_thang, so_sanh_hinh, tap_shape, ghep_hinh, tia_so, tim_x, da_giac_canh, "
    "hinh_luoi, doc_can, doc_binh_dong, nhiet_ke, so_do_diem, duong_tron_nhan, xem_gio, "
    "so_sanh_can, bieu_do_tranh, phan_so, bien_doi_phan_so, phep_tinh_phan_so, tien_viet_nam, "
    "so_thap_phan, phep_tinh_thap_phan, dien_tich_hinh";
inline constexpr std::string_view grade5_final_review_types =
    "phan_so, bien_doi_phan_so, phep_tinh_phan_so, so_thap_phan, phep_tinh_thap_phan, ti_so, "
    "ti_so_phan_tram, gia_tri_phan_tram, tim_hai_so_tu_ti_so, tap_shape, da_giac_canh, hinh_luoi, "
    "dien_tich_hinh, the_tich_dien_tich_khoi, hinh_khai_trien, dem_khoi_don_vi, so_do_thoi_gian, "
    "bai_toan_3_dai_luong, bieu_do_tranh";

// An optional "+" then one or more ASCII digits and nothing else, up to
// 4294967295; anything else (empty, a sign alone, "-", spaces, letters, a
// further ".", overflow) gives 0.
std::uint32_t read_u32_or_zero(std::string_view text);

struct lesson_number_pair {
    std::uint32_t topic = 0;
    std::uint32_t lesson = 0;
};

// The numbers of an id such as "g4-7.3": the text after the 3-byte grade
// prefix split once at the first ".". An id shorter than the prefix gives 0, 0.
lesson_number_pair lesson_numbers(std::string_view lesson_id);

// The base list of grade 4 or 5, ", ", then the list of the topic (and
// lesson) as it stands: a type in both appears twice. Empty for other grades.
std::string allowed_type_list(int grade, lesson_number_pair numbers);

} // namespace quillamo::generation
