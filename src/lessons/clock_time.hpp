#pragma once

// Clock time: durations in whole seconds written "H:MM:SS", for the items that
// add, subtract, multiply and divide durations.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillamo::lessons {

// "H:MM:SS" → seconds. Trimmed of Unicode white space; split at ":" into three parts (the
// third takes the rest); each part trimmed and read as optional sign + digits; hours >= 0,
// minutes and seconds 0..59 (one digit allowed). "1:5:09" gives 3909, "+1:00:00" 3600;
// "1:60:00", "-1:00:00", "1:00", "1:00:00:00" give none. None also when the total leaves
// 64 bits.
std::optional<std::int64_t> parse_hms(std::string_view text);

// seconds → "{hours}:{minutes:02}:{seconds:02}" ("1:05:09", "25:00:00", "0:00:59").
// None for a negative duration.
std::optional<std::string> format_hms(std::int64_t seconds);

} // namespace quillamo::lessons
