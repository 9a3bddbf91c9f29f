/*
 * Maps shapes to their text names and back through one table, whose index is the enumerator's
 * value.
 */
#include "lessons/shape_id.hpp"

#include "lessons/name_table.hpp"

#include <array>

namespace quillamo::lessons {

namespace {

// The order must follow shape_id, since both lookups rely on the position.
constexpr std::array<std::string_view, shape_id_count> names = {
    "vuong",
    "tron",
    "tam_giac",
    "chu_nhat",
    "tu_giac",
    "hinh_binh_hanh",
    "hinh_thoi",
    "khoi_lap_phuong",
    "khoi_hop_chu_nhat",
    "khoi_tru",
    "khoi_cau",
    "diem",
    "doan_thang",
    "duong_thang",
    "duong_cong",
    "duong_gap_khuc",
    "ba_diem_thang_hang",
    "ba_diem_khong_thang_hang",
};

} // namespace

std::string_view shape_id_name(shape_id shape)
{
    // The index is not checked, so `shape` must be a real enumerator.
    return names[static_cast<std::size_t>(shape)];
}

std::optional<shape_id> shape_id_from_name(std::string_view name)
{
    return find_name<shape_id>(names, name);
}

} // namespace quillamo::lessons
