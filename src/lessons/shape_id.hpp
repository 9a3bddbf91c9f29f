#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillamo::lessons {

// The figures the item kit draws: flat shapes, solids, then points and lines.
enum class shape_id {
    vuong,
    tron,
    tam_giac,
    chu_nhat,
    tu_giac,
    hinh_binh_hanh,
    hinh_thoi,
    khoi_lap_phuong,
    khoi_hop_chu_nhat,
    khoi_tru,
    khoi_cau,
    diem,
    doan_thang,
    duong_thang,
    duong_cong,
    duong_gap_khuc,
    ba_diem_thang_hang,
    ba_diem_khong_thang_hang,
};

inline constexpr std::size_t shape_id_count = 18;

std::string_view shape_id_name(shape_id shape);

// Exact, case-sensitive match.
std::optional<shape_id> shape_id_from_name(std::string_view name);

} // namespace quillamo::lessons
