#include "generation/lesson_types.hpp"

#include <limits>

namespace quillamo::generation {

namespace {

constexpr std::uint32_t any = std::numeric_limits<std::uint32_t>::max();

// One row per topic (range) and lesson (range); the first row that matches
// wins, so a topic's particular lessons come before its catch-all row, and
// each grade ends with the row for every other topic (0 included).
struct topic_types_row {
    int grade;
    std::uint32_t first_topic;
    std::uint32_t last_topic;
    std::uint32_t first_lesson;
    std::uint32_t last_lesson;
    std::string_view types;
};

constexpr topic_types_row topic_types[] = {
    {4, 1, 1, 0, any, "tia_so, bar_model, bieu_thuc, bieu_thuc_chu, xem_gio, so_sanh_can"},
    {4, 2, 2, 0, any, "goc, tap_goc"},
    {4, 3, 3, 0, any, "tia_so, bieu_thuc, so_do_diem"},
    {4, 4, 4, 0, any, "bieu_thuc, da_giac_canh, hinh_luoi, doc_can, doc_binh_dong, nhiet_ke"},
    {4, 5, 5, 0, any, "bar_model, bieu_thuc, tim_x"},
    {4, 6, 6, 0, any,
     "bieu_thuc, ghep_hinh, goc, quan_he_duong_thang, so_sanh_hinh, suy_luan_duong_thang, "
     "tap_shape"},
    {4, 7, 7, 1, 1, "tia_so"},
    {4, 7, 7, 2, 2, "bieu_thuc, tim_x"},
    {4, 7, 7, 3, 3,
     "goc, tap_goc, quan_he_duong_thang, suy_luan_duong_thang, so_sanh_hinh, tap_shape, "
     "ghep_hinh"},
    {4, 7, 7, 4, 4, "da_giac_canh, hinh_luoi, doc_can, doc_binh_dong, nhiet_ke"},
    {4, 7, 7, 0, any, grade4_review_types_a},
    {4, 8, 8, 0, any, "bieu_thuc, tim_x"},
    {4, 9, 9, 0, any, "bieu_do_tranh"},
    {4, 10, 12, 0, any, "phan_so, bien_doi_phan_so, phep_tinh_phan_so"},
    {4, 13, 13, 1, 1, "tia_so"},
    {4, 13, 13, 2, 2, "bieu_thuc, tim_x"},
    {4, 13, 13, 3, 3, "phan_so, bien_doi_phan_so"},
    {4, 13, 13, 4, 4, "phep_tinh_phan_so"},
    {4, 13, 13, 5, 5,
     "goc, tap_goc, quan_he_duong_thang, suy_luan_duong_thang, so_sanh_hinh, tap_shape, "
     "ghep_hinh, da_giac_canh, hinh_luoi, doc_can, doc_binh_dong, nhiet_ke"},
    {4, 13, 13, 6, 6, "bieu_do_tranh"},
    {4, 0, any, 0, any, grade4_review_types_b},

    {5, 1, 1, 0, any, "phan_so, bien_doi_phan_so, phep_tinh_phan_so"},
    {5, 2, 2, 0, any, "so_thap_phan, phep_tinh_thap_phan"},
    {5, 3, 3, 0, any, "hinh_luoi, da_giac_canh"},
    {5, 4, 4, 0, any, "so_thap_phan, phep_tinh_thap_phan"},
    {5, 5, 5, 0, any,
     "so_thap_phan, phep_tinh_thap_phan, dien_tich_hinh, da_giac_canh, hinh_luoi, tap_shape"},
    {5, 6, 6, 1, 2, "so_thap_phan, phep_tinh_thap_phan"},
    {5, 6, 6, 3, 3, "tap_shape, ghep_hinh, da_giac_canh"},
    {5, 6, 6, 4, 4, "da_giac_canh, hinh_luoi, dien_tich_hinh"},
    {5, 6, 6, 5, 5, "hinh_luoi"},
    {5, 6, 6, 0, any, grade5_review_types},
    {5, 7, 7, 1, 1, "ti_so, ti_so_phan_tram"},
    {5, 7, 7, 2, 2, "tim_x"},
    {5, 7, 7, 3, 4, "tim_hai_so_tu_ti_so"},
    {5, 7, 7, 5, 5, "ti_so_phan_tram"},
    {5, 7, 7, 6, 6, "gia_tri_phan_tram"},
    {5, 7, 7, 0, any, "ti_so, ti_so_phan_tram, gia_tri_phan_tram, tim_hai_so_tu_ti_so"},
    {5, 8, 8, 2, 3, "tim_x"},
    {5, 8, 8, 0, any, "dem_khoi_don_vi"},
    {5, 9, 9, 1, 1, "hinh_khai_trien"},
    {5, 9, 9, 7, 7, "the_tich_dien_tich_khoi, hinh_khai_trien"},
    {5, 9, 9, 0, any, "the_tich_dien_tich_khoi"},
    {5, 10, 10, 1, 1, "tap_text"},
    {5, 10, 10, 2, 3, "so_do_thoi_gian"},
    {5, 10, 10, 4, 6, "bai_toan_3_dai_luong"},
    {5, 10, 10, 0, any, "so_do_thoi_gian, bai_toan_3_dai_luong"},
    {5, 11, 11, 0, any, "bieu_do_tranh"},
    {5, 12, 12, 1, 1, "phan_so, bien_doi_phan_so, so_thap_phan"},
    {5, 12, 12, 2, 2, "phep_tinh_phan_so, phep_tinh_thap_phan"},
    {5, 12, 12, 3, 3, "ti_so, ti_so_phan_tram, gia_tri_phan_tram, tim_hai_so_tu_ti_so"},
    {5, 12, 12, 4, 4,
     "tap_shape, da_giac_canh, hinh_luoi, dien_tich_hinh, the_tich_dien_tich_khoi, "
     "hinh_khai_trien, dem_khoi_don_vi"},
    {5, 12, 12, 5, 5, "hinh_luoi"},
    {5, 12, 12, 6, 6, "so_do_thoi_gian, bai_toan_3_dai_luong"},
    {5, 12, 12, 7, 7, "bieu_do_tranh"},
    {5, 12, 12, 0, any, grade5_final_review_types},
    {5, 0, any, 0, any, grade5_review_types},
};

constexpr std::size_t grade_prefix_length = 3; // "g4-"

} // namespace

std::uint32_t read_u32_or_zero(std::string_view text)
{
    if (text.starts_with('+')) {
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return 0;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return 0;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > std::numeric_limits<std::uint32_t>::max()) {
            return 0;
        }
    }
    return static_cast<std::uint32_t>(value);
}

lesson_number_pair lesson_numbers(std::string_view lesson_id)
{
    if (lesson_id.size() < grade_prefix_length) {
        return {};
    }
    const std::string_view rest = lesson_id.substr(grade_prefix_length);
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos) {
        return {read_u32_or_zero(rest), 0};
    }
    return {read_u32_or_zero(rest.substr(0, dot)), read_u32_or_zero(rest.substr(dot + 1))};
}

std::string allowed_type_list(int grade, lesson_number_pair numbers)
{
    const std::string_view base = grade == 4 ? grade4_base_types : grade5_base_types;
    for (const auto& row : topic_types) {
        if (row.grade == grade && numbers.topic >= row.first_topic &&
            numbers.topic <= row.last_topic && numbers.lesson >= row.first_lesson &&
            numbers.lesson <= row.last_lesson) {
            return std::string(base) + ", " + std::string(row.types);
        }
    }
    return {};
}

} // namespace quillamo::generation
