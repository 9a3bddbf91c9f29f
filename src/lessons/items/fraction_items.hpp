#pragma once

// Fraction items: phan_so (name the shaded part of a figure), bien_doi_phan_so
// (simplify, common denominator, equality) and phep_tinh_phan_so (the four
// operations on two fractions).

#include "lessons/items/item_rule.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace quillamo::lessons {

// The word naming one part of t equal parts, after "một phần ", for t in 2..12.
inline constexpr std::array<std::string_view, 11> denominator_words = {
    "hai", "ba", "tư", "năm", "sáu", "bảy", "tám", "chín", "mười", "mười một", "mười hai"};

// Whether `answer` names `shaded` of `total` parts: "shaded/total" exactly (not an
// equal fraction), or for one part "một phần <word>" in any letter case. `total` is in 2..12.
bool phan_so_answer_matches(std::string_view answer, std::int64_t shaded, std::int64_t total);

item_result normalize_phan_so(nlohmann::json& item, item_type type);
item_result normalize_bien_doi_phan_so(nlohmann::json& item, item_type type);
item_result normalize_phep_tinh_phan_so(nlohmann::json& item, item_type type);

} // namespace quillamo::lessons
