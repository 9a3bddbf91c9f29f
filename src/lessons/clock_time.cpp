/*
 * Converts between "H:MM:SS" text and whole seconds. Reading splits the text, parses the three
 * parts and checks their ranges before it multiplies; printing divides the total up again, with
 * hours left unbounded.
 */
#include "lessons/clock_time.hpp"

#include "base/unicode.hpp"
#include "lessons/checked_math.hpp"
#include "lessons/number_text.hpp"

#include <array>

#include <fmt/format.h>

namespace quillamo::lessons {

std::optional<std::int64_t> parse_hms(std::string_view text)
{
    std::string_view rest = trim_unicode_whitespace(text);
    std::array<std::string_view, 3> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // A fourth field stays in the last part: "1:00:00:00" leaves "00:00" here, which is no
        // number.
        if (i + 1 == parts.size()) {
            parts[i] = rest;
            break;
        }
        const std::size_t colon = rest.find(':');
        if (colon == std::string_view::npos) {
            return std::nullopt; // fewer than three parts
        }
        parts[i] = rest.substr(0, colon);
        rest.remove_prefix(colon + 1);
    }
    std::array<std::int64_t, 3> values{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto v = parse_i64(trim_unicode_whitespace(parts[i]));
        if (!v) {
            return std::nullopt;
        }
        values[i] = *v;
    }
    const auto [hours, minutes, seconds] = values;
    if (hours < 0 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
        return std::nullopt;
    }
    // Minutes and seconds add at most 3599, so only this product and the final sum can overflow.
    // 2562047788015215 hours pass here, then 30:08 fails at the sum.
    const auto hour_seconds = checked_mul(hours, 3600);
    if (!hour_seconds) {
        return std::nullopt;
    }
    return checked_add(*hour_seconds, minutes * 60 + seconds);
}

std::optional<std::string> format_hms(std::int64_t seconds)
{
    if (seconds < 0) {
        return std::nullopt;
    }
    return fmt::format("{}:{:02}:{:02}", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

} // namespace quillamo::lessons
