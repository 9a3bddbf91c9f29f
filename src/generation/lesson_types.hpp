#pragma once

// Which item types a lesson of grade 4 or 5 may use, by its topic and lesson
// numbers (prompts/topic_types.json). The lists of grades 1 to 3 are written
// into their templates.

#include <cstdint>
#include <string>
#include <string_view>

namespace quillamo::generation {

// An optional "+" then one or more ASCII digits and nothing else, up to
// 4294967295; anything else (empty, a sign alone, "-", spaces, letters, a
// further ".", overflow) gives 0.
std::uint32_t read_u32_or_zero(std::string_view text);

struct lesson_number_pair {
    std::uint32_t topic = 0;
    std::uint32_t lesson = 0;
};

// The numbers of an id such as "g4-7.3": the text after the 3-byte grade
// prefix split once at the first ".". An id shorter than the prefix gives 0, 0.
lesson_number_pair lesson_numbers(std::string_view lesson_id);

// The base list of grade 4 or 5, ", ", then the list of the topic (and
// lesson) as it stands: a type in both appears twice. Empty for other grades.
std::string allowed_type_list(int grade, lesson_number_pair numbers);

} // namespace quillamo::generation
