#include "generation/strict_json.hpp"

#include <fmt/format.h>

#include "ai/vertex_exchange.hpp"

namespace quillamo::generation {

namespace {

struct text_position {
    std::size_t line = 1;
    std::size_t column = 0;
};

// Where `json_text` (known to be valid JSON) first opens a level deeper than
// `limit`, if it does.
std::optional<text_position> first_opening_beyond(std::string_view json_text, std::size_t limit)
{
    text_position at;
    std::size_t depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (const char c : json_text) {
        ++at.column;
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            in_string = true;
            break;
        case '[':
        case '{':
            if (++depth > limit) {
                return at;
            }
            break;
        case ']':
        case '}':
            --depth;
            break;
        case '\n':
            ++at.line;
            at.column = 0;
            break;
        default:
            break;
        }
    }
    return std::nullopt;
}

} // namespace

std::expected<nlohmann::json, std::string> parse_strict_json(std::string_view text)
{
    auto value = ai::parse_json_text(text);
    if (!value) {
        return value;
    }
    if (const auto at = first_opening_beyond(text, max_json_depth)) {
        return std::unexpected(fmt::format("parse error at line {}, column {}: nesting deeper "
                                           "than {} levels",
                                           at->line, at->column, max_json_depth));
    }
    return value;
}

std::expected<nlohmann::json, std::string> parse_answer_json(std::string_view text,
                                                             std::string_view what)
{
    auto value = parse_strict_json(text);
    if (!value) {
        return std::unexpected(fmt::format("{}: {}\n---\n{}", what, value.error(), text));
    }
    return value;
}

} // namespace quillamo::generation
