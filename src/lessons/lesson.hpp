#pragma once

// The lesson document: a few typed steps, each with its exercises. The
// validator works on the JSON value itself (lesson_validator.hpp); these types
// name the members for code that reads a validated document.

#include "lessons/item_contract.hpp"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::lessons {

// Step kinds (`loai`). Any kind but the explore step is played and validated
// as a question step.
inline constexpr std::string_view warm_up_step = "khoi_dong";
inline constexpr std::string_view explore_step = "kham_pha";
inline constexpr std::string_view guided_step = "cung_lam";
inline constexpr std::string_view practice_step = "luyen_tap";
inline constexpr std::string_view test_step = "kiem_tra";
inline constexpr std::array<std::string_view, 5> step_kinds = {
    warm_up_step, explore_step, guided_step, practice_step, test_step};

// `noi_dung` of an explore step.
struct step_content {
    std::string audio;      // the narrated explanation
    std::string visual;     // scene description: prompt of the generated picture
    std::string giai_thich; // explanation in the explore screen's markdown-lite
};

// One exercise: its `type` and the whole item object (members by type).
struct lesson_item {
    item_type type;
    nlohmann::json members;
};

struct lesson_step {
    std::string loai;
    std::optional<std::string> muc_tieu;
    std::optional<std::string> cpa;
    std::optional<step_content> noi_dung; // required for kham_pha
    std::optional<std::int64_t> so_cau;   // descriptive
    std::optional<double> dat_toi_thieu;  // descriptive
    std::vector<lesson_item> items;       // non-empty except in kham_pha
};

// `yeu_cau_mo_khoa`: descriptive; unlocking uses the curriculum data.
struct unlock_rule {
    double diem_dat_toi_thieu = 0;
    std::optional<std::string> bai_tien_quyet;
};

// `phan_thuong`: descriptive.
struct reward {
    std::int64_t sao_toi_da = 0;
    std::string quy_tac;
};

struct lesson {
    std::string lesson_id;
    std::int64_t chu_de = 0;
    std::string ten_bai;
    std::optional<std::string> mach_kien_thuc;
    std::vector<std::string> muc_tieu;
    std::vector<std::string> tu_vung_moi;
    std::optional<unlock_rule> yeu_cau_mo_khoa;
    std::optional<reward> phan_thuong;
    std::vector<lesson_step> cac_buoc;
};

} // namespace quillamo::lessons
