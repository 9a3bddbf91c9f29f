#pragma once

// The grade 4 and 5 table of which item types a lesson may use, read from
// prompts/topic_types.json (embedded as topic_types_text()):
//   {"shared_lists": {"<name>": ["type", ...], ...},
//    "grades": {"4": {"base": ["type", ...],
//                     "rows": [{"topic": 7, "lesson": [1, 2], "types": [...]}, ...]}}}
// "topic" and "lesson" are a number or [first, last] ([first, null]: no upper
// bound); an absent one matches every number, 0 included. "types" is a list
// or the name of a shared list.

#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillamo::generation {

struct topic_types_row {
    std::uint32_t first_topic = 0;
    std::uint32_t last_topic = 0;
    std::uint32_t first_lesson = 0;
    std::uint32_t last_lesson = 0;
    // Joined with ", ".
    std::string types;
};

struct grade_topic_types {
    std::string base;
    // The first row that matches wins.
    std::vector<topic_types_row> rows;
};

using topic_types_table = std::map<int, grade_topic_types>;

// The table, or what is wrong with the text and where.
std::expected<topic_types_table, std::string> read_topic_types(std::string_view text);

// The embedded table, read once; empty if it does not read (a unit test
// reads it, so that fails before a release).
const topic_types_table& embedded_topic_types();

} // namespace quillamo::generation
