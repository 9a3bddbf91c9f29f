/*
 * Wraps ai::parse_json_text so that a failure carries the caller's wording, the parser's own
 * message and the refused text, while a parsed value passes through unchanged.
 */
#include "generation/strict_json.hpp"

#include <fmt/format.h>

#include "ai/vertex_exchange.hpp"
#include "base/quoted_text.hpp"

namespace quillamo::generation {

std::expected<nlohmann::json, std::string> parse_answer_json(std::string_view text,
                                                             std::string_view what)
{
    auto value = ai::parse_json_text(text);
    if (!value) {
        return std::unexpected(
            fmt::format("{}: {}\n---\n{}", what, value.error(), quoted_text(text)));
    }
    return value;
}

} // namespace quillamo::generation
