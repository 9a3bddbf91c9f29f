#pragma once

// Test support: the clock the store tests start from.

#include <cstdint>

namespace quillamo::learner_data::testing {

inline constexpr std::int64_t hour_ms = 3600 * 1000;
inline constexpr std::int64_t day_ms = 24 * hour_ms;
inline constexpr std::int64_t first_start = 1'797'336'000'000; // 2026-12-15, mid-day

} // namespace quillamo::learner_data::testing
