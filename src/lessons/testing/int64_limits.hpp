#pragma once

// Test support: the ends of the 64-bit range the number readers guard.

#include <cstdint>
#include <limits>

namespace quillamo::lessons::testing {

inline constexpr std::int64_t i64_max = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t i64_min = std::numeric_limits<std::int64_t>::min();

} // namespace quillamo::lessons::testing
