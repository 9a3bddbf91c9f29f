/*
 * Turns a lesson id into topic and lesson numbers, then uses them to pick item types from the
 * embedded table of the given grade. Nothing here reports an error: text that is not a plain
 * number becomes 0, and a grade or number pair without a row gives an empty string.
 */
#include "generation/lesson_types.hpp"

#include <limits>

#include "generation/topic_types.hpp"

namespace quillamo::generation {

namespace {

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
        // Tested after each digit, so the next multiplication starts below 2^32 and cannot wrap 64
        // bits.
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
    // "g4-7.3.1" gives topic 7 and lesson 0, since "3.1" is not all digits.
    return {read_u32_or_zero(rest.substr(0, dot)), read_u32_or_zero(rest.substr(dot + 1))};
}

std::string allowed_type_list(int grade, lesson_number_pair numbers)
{
    const auto& table = embedded_topic_types();
    const auto found = table.find(grade);
    if (found == table.end()) {
        return {};
    }
    // The first matching row wins; both ends of its ranges are included.
    for (const auto& row : found->second.rows) {
        if (numbers.topic >= row.first_topic && numbers.topic <= row.last_topic &&
            numbers.lesson >= row.first_lesson && numbers.lesson <= row.last_lesson) {
            return found->second.base + ", " + row.types;
        }
    }
    return {};
}

} // namespace quillamo::generation
